#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>

namespace fw {

// The eye the world is drawn from: its object's position and rotation, looking
// along the object's forward (+z) with +x to the right on screen, as every
// layout of the game is written. No GL here, so play code and headless tests
// place and query it the same way the window does.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 40.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300.0f;

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return Projection(aspect) * View(); }
    // Window pixels with the origin at the top left; nullopt behind the camera.
    std::optional<glm::vec2> WorldToWindow(const glm::vec3& world, glm::vec2 windowSize) const;

    // The camera enabled most recently and still enabled, or null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace fw
