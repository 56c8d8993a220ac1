#pragma once

#include <glm/glm.hpp>

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace fw::render {

class UIDrawList;

// Turns the devices into the one input state play code reads (fw::Input): the
// pointer from the mouse or the first finger, in reference pixels; the floating
// joystick; WASD and the arrow keys; a gamepad's left stick. Enter, Space and Esc,
// and a pad's A, B, Start and d-pad, work the interface through UIControls: A
// presses the focused button (a press at the pointer when there is nothing to
// press), the d-pad moves the focus. The left stick steers the character, except
// while a panel is open: then no one walks, and each flick moves the focus a step.
// The device-free half (the Pointer*, Set*, KeyDown, PadButtonDown and Apply calls)
// is what the SDL half feeds, and what tests drive.
class DeviceInput {
public:
    float joystickRadius = 150.0f; // reference pixels of drag for a full deflection
    float joystickDeadZone = 0.1f;
    float joystickAreaTop = 768.0f; // presses below this reference y, and not on the interface, float the joystick
    float stickDeadZone = 0.2f;
    float stickFlick = 0.6f; // deflection past which the stick moves the focus over an open panel

    void PointerDown(glm::vec2 reference);
    void PointerMove(glm::vec2 reference);
    void PointerUp(glm::vec2 reference);
    // Each component -1, 0 or 1, y up.
    void SetKeyAxes(glm::vec2 keys) { keys_ = keys; }
    // The raw stick, y up, each axis in [-1, 1].
    void SetStick(glm::vec2 stick) { stick_ = stick; }
    void SetButtonA(bool down);
    // A key (an SDL key code) or a pad button (an SDL game controller button) going down.
    void KeyDown(int key);
    void PadButtonDown(int button);
    // Writes this frame's joystick axes; the drag wins over the keys, the keys over the stick.
    void Apply();

    bool joystickActive() const { return dragging_; }
    glm::vec2 joystickOrigin() const { return origin_; }
    // Where the knob is drawn: the drag point held within the radius.
    glm::vec2 joystickKnob() const;
    void DrawJoystick(UIDrawList& list) const;
    // The ring round the button a pad's focus is on, when there is one.
    void DrawFocus(UIDrawList& list) const;
    float focusRingWidth = 8.0f;
    glm::vec4 focusRingColor{1.0f, 0.85f, 0.2f, 1.0f};

    // SDL: one event, with the window's size in window coordinates.
    void HandleEvent(const SDL_Event& event, glm::ivec2 windowSize);
    // Reads which movement keys are held; once a frame, after the events.
    void PollKeyboard();
    void CloseDevices();

private:
    bool pointerDown_ = false;
    bool buttonADown_ = false;
    bool dragging_ = false;
    bool stickFlicked_ = false;
    glm::vec2 pointer_{0.0f};
    glm::vec2 origin_{0.0f};
    glm::vec2 keys_{0.0f};
    glm::vec2 stick_{0.0f};
    long long finger_ = -1;
    std::map<int, _SDL_GameController*> pads_;
};

} // namespace fw::render
