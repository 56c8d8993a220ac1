/*
 * Keeps a list of the enabled cameras and builds the matrices that carry a world point to window
 * pixels. A camera joins the list when enabled and leaves it when disabled or destroyed, so main
 * does not hand out a freed one.
 */
#include "engine/view/Camera.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace fw {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
void Forget(Camera* c) {
    std::erase(Enabled(), c);
}
} // namespace

Camera::Camera() = default;
Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    // Removing it first keeps each camera in the list once and moves a re-enabled one to the back,
    // where main looks.
    Forget(this);
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::main() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

glm::mat4 Camera::View() const {
    const Transform& t = transform();
    glm::quat q = t.rotation();
    glm::vec3 eye = t.position();
    glm::vec3 r = q * glm::vec3(1, 0, 0), u = q * glm::vec3(0, 1, 0), f = q * glm::vec3(0, 0, 1);
    // Eye space looks down -z with +x to the right; the object's right stays on the
    // right, so the matrix mirrors and front faces turn clockwise on screen.
    glm::mat4 v(1.0f);
    v[0] = glm::vec4(r.x, u.x, -f.x, 0.0f);
    v[1] = glm::vec4(r.y, u.y, -f.y, 0.0f);
    v[2] = glm::vec4(r.z, u.z, -f.z, 0.0f);
    v[3] = glm::vec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1.0f);
    return v;
}

glm::mat4 Camera::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

std::optional<glm::vec2> Camera::WorldToWindow(const glm::vec3& world, glm::vec2 windowSize) const {
    glm::vec4 clip = ViewProjection(windowSize.x / windowSize.y) * glm::vec4(world, 1.0f);
    // w is the depth in front of the eye; at zero the division fails, and below it the point would
    // come out mirrored.
    if (clip.w <= 1e-6f)
        return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Window y grows downwards, so it is flipped: (0.5, 0.5) in a 1000 x 2000 window lands at
    // (750, 500).
    return glm::vec2((ndc.x + 1.0f) * 0.5f * windowSize.x, (1.0f - ndc.y) * 0.5f * windowSize.y);
}

} // namespace fw
