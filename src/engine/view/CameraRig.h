#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace fw {

class GameObject;

// Keeps its object (the one with the Camera) behind and above a target at a
// fixed pitch, easing after it, and zooms by scaling the distance. It runs in
// LateUpdate so it sees where the target ended the frame, and in unscaled time
// so the slow motion of a death fall or a kill camera does not make it lag.
class CameraRig : public Component {
public:
    float pitch = 55.0f;    // degrees below the horizon
    float yaw = 0.0f;       // heading the camera faces; 0 looks along +z
    float distance = 22.0f; // from the focus point at zoom 1
    glm::vec3 focusOffset{0.0f, 1.0f, 0.0f};
    float followSharpness = 8.0f; // per second; 0 snaps every frame

    // A new target is cut to on the next frame, as a camera switch is; with
    // `ease` the focus glides over from where it is, as a kill camera's does.
    void SetTarget(GameObject* target, bool ease = false);
    GameObject* target() const { return target_.Get(); }

    float zoom() const { return zoom_; }
    // Multiplies the distance; over `seconds` of unscaled time, at once for 0.
    void ZoomTo(float zoom, float seconds = 0.0f);
    bool zooming() const { return zoomElapsed_ < zoomDuration_; }

    // Puts the camera where it is headed without easing, as after a teleport.
    void Snap();
    glm::vec3 focus() const { return focus_; }
    // The camera position for a focus point, at the current zoom.
    glm::vec3 PositionFor(glm::vec3 focus) const;

    void LateUpdate() override;

private:
    void Place();

    Ref<GameObject> target_;
    glm::vec3 focus_{0.0f};
    bool hasFocus_ = false;
    float zoom_ = 1.0f;
    float zoomFrom_ = 1.0f;
    float zoomTo_ = 1.0f;
    float zoomElapsed_ = 0.0f;
    float zoomDuration_ = 0.0f;
};

} // namespace fw
