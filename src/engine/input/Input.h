#pragma once

#include <glm/glm.hpp>

namespace fw {

// The one input state every mover reads. The window feeds it from devices;
// tests, scenarios and the bot feed it directly, so play code never knows
// which drives it.
class Input {
public:
    // Joystick axes in [-1, 1] after the dead zone.
    static glm::vec2 Joystick() { return joystick_; }
    static float Horizontal() { return joystick_.x; }
    static float Vertical() { return joystick_.y; }
    static void SetJoystick(glm::vec2 axes);

    // Pointer in reference-resolution pixels (1080 x 1920, origin top left).
    static glm::vec2 PointerPosition() { return pointer_; }
    static bool PointerDown() { return pointerDown_; }
    static bool PointerPressedThisFrame() { return pressedThisFrame_; }
    static bool PointerReleasedThisFrame() { return releasedThisFrame_; }
    static void SetPointer(glm::vec2 position, bool down);
    // Clears the per-frame edges; the frame loop calls it once a frame, after play code ran.
    static void EndFrame();

    // Floating-joystick mapping from a drag: origin where the press began,
    // normalised by the radius, with a small dead zone.
    static glm::vec2 AxesFromDrag(glm::vec2 origin, glm::vec2 current, float radius, float deadZone = 0.1f);

    static void Reset();

private:
    inline static glm::vec2 joystick_{0.0f};
    inline static glm::vec2 pointer_{0.0f};
    inline static bool pointerDown_ = false;
    inline static bool pressedThisFrame_ = false;
    inline static bool releasedThisFrame_ = false;
};

} // namespace fw
