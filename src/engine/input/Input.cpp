/*
 * Stores clamped joystick axes and the pointer in shared static state, and turns drags into axes.
 * SetPointer latches press and release edges, which stay set until EndFrame clears them.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace fw {

void Input::SetJoystick(glm::vec2 axes) {
    joystick_ = glm::vec2(std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f));
}

void Input::SetPointer(glm::vec2 position, bool down) {
    pointer_ = position;
    // The edges compare with the old pointerDown_, so it is overwritten last; a held pointer
    // raises no second press.
    if (down && !pointerDown_) pressedThisFrame_ = true;
    if (!down && pointerDown_) releasedThisFrame_ = true;
    pointerDown_ = down;
}

void Input::EndFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
}

glm::vec2 Input::AxesFromDrag(glm::vec2 origin, glm::vec2 current, float radius, float deadZone) {
    if (radius <= 0) return glm::vec2(0.0f);
    // Screen y grows downwards; the joystick's vertical axis points up.
    glm::vec2 d = (current - origin) / radius;
    d.y = -d.y;
    float len = glm::length(d);
    if (len < deadZone) return glm::vec2(0.0f);
    // A drag of 150 with radius 100 has length 1.5 and is cut to 1.
    if (len > 1.0f) d /= len;
    return d;
}

void Input::Reset() {
    joystick_ = glm::vec2(0.0f);
    pointer_ = glm::vec2(0.0f);
    pointerDown_ = pressedThisFrame_ = releasedThisFrame_ = false;
}

} // namespace fw
