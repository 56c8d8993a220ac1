#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <functional>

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

    // What has to stay on screen: a box of the world, the window's aspect and the
    // band of the window (in normalised device units, -1 bottom to 1 top) that the
    // HUD leaves free. A tall window then backs the camera off until the box's
    // width fits, where a wide one keeps the distance it has.
    struct Framing {
        glm::vec3 min{0.0f}, max{0.0f};
        float aspect = 9.0f / 16.0f;
        float bandBottom = -1.0f, bandTop = 1.0f;
        float sideMargin = 0.04f; // of the half width, kept clear at each side
    };
    // Asked every frame; false (or no function) frames as before: the distance alone.
    std::function<bool(Framing&)> framing;
    // Per second: how fast the view widens or narrows as the box changes.
    float framingSharpness = 3.0f;

    // The least distance (before zoom) at which the whole box projects inside the
    // band, seen from a focus at the box's centre; the rig's own distance at least.
    float FitDistance(const Framing& f) const;
    float fittedDistance() const { return fitted_; }

    void LateUpdate() override;

private:
    void Place();
    glm::vec3 Forward() const;
    float EyeDistance() const;
    // The focus nearest `wanted` from which the box stays inside the band.
    glm::vec3 Clamp(const Framing& f, glm::vec3 wanted) const;

    Ref<GameObject> target_;
    glm::vec3 focus_{0.0f};
    bool hasFocus_ = false;
    float zoom_ = 1.0f;
    float zoomFrom_ = 1.0f;
    float zoomTo_ = 1.0f;
    float zoomElapsed_ = 0.0f;
    float zoomDuration_ = 0.0f;
    float fitted_ = 0.0f; // eased fit distance; 0 while nothing is framed
};

} // namespace fw
