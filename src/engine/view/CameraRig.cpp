#include "engine/view/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace fw {

void CameraRig::SetTarget(GameObject* target, bool ease) {
    target_.Reset(target);
    if (!ease)
        hasFocus_ = false;
}

void CameraRig::ZoomTo(float zoom, float seconds) {
    if (seconds <= 0.0f) {
        zoom_ = zoomFrom_ = zoomTo_ = zoom;
        zoomElapsed_ = zoomDuration_ = 0.0f;
        return;
    }
    zoomFrom_ = zoom_;
    zoomTo_ = zoom;
    zoomElapsed_ = 0.0f;
    zoomDuration_ = seconds;
}

glm::vec3 CameraRig::PositionFor(glm::vec3 focus) const {
    float p = glm::radians(pitch), y = glm::radians(yaw);
    glm::vec3 forward(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    return focus - forward * distance * zoom_;
}

void CameraRig::Snap() {
    if (GameObject* t = target_.Get()) {
        focus_ = t->transform.position() + focusOffset;
        hasFocus_ = true;
    }
    Place();
}

void CameraRig::Place() {
    glm::vec3 eye = PositionFor(focus_);
    transform().SetPosition(eye);
    transform().LookAt(focus_);
}

void CameraRig::LateUpdate() {
    float dt = Time::unscaledDeltaTime;
    if (zooming()) {
        zoomElapsed_ = std::min(zoomDuration_, zoomElapsed_ + dt);
        float s = zoomElapsed_ / zoomDuration_;
        s = s * s * (3.0f - 2.0f * s);
        zoom_ = zoomFrom_ + (zoomTo_ - zoomFrom_) * s;
    }
    GameObject* t = target_.Get();
    if (!t) {
        if (hasFocus_)
            Place();
        return;
    }
    glm::vec3 wanted = t->transform.position() + focusOffset;
    if (!hasFocus_ || followSharpness <= 0.0f) {
        focus_ = wanted;
        hasFocus_ = true;
    } else {
        focus_ += (wanted - focus_) * (1.0f - std::exp(-followSharpness * dt));
    }
    Place();
}

} // namespace fw
