/*
 * Turns SDL mouse, touch, gamepad and keyboard input into one pointer and one pair of joystick
 * axes for Input, and into focus and press commands for UIControls. HandleEvent stores state as
 * events arrive and PollKeyboard samples the held keys; Apply then picks one steering source, so
 * both must run before it for their input to count in that frame. Pointer positions are in
 * reference coordinates with y growing downward, while keys_ and stick_ hold up as positive.
 */
#include "engine/render/DeviceInput.h"

#include "engine/input/Input.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIControls.h"

#include <SDL.h>

#include <algorithm>

namespace fw::render {

// A press low enough on the screen also starts a joystick drag centred where it landed. Later
// moves change only pointer_, so its offset from origin_ is the deflection.
void DeviceInput::PointerDown(glm::vec2 reference) {
    pointer_ = reference;
    pointerDown_ = true;
    UIControls::ClearFocus();
    // A press that lands on a button belongs to the interface, never to the joystick.
    if (reference.y >= joystickAreaTop && !UI::PointerTaken(reference)) {
        dragging_ = true;
        origin_ = reference;
    }
    Input::SetPointer(reference, true);
}

// The press is held while either the pointer or pad button A is down, so letting go of one does
// not end a press the other still holds.
void DeviceInput::PointerMove(glm::vec2 reference) {
    pointer_ = reference;
    Input::SetPointer(reference, pointerDown_ || buttonADown_);
}

void DeviceInput::PointerUp(glm::vec2 reference) {
    pointer_ = reference;
    pointerDown_ = false;
    dragging_ = false;
    Input::SetPointer(reference, buttonADown_);
}

// A repeated state returns early, so a release of A that never became a pointer press sends
// nothing to Input.
void DeviceInput::SetButtonA(bool down) {
    if (down == buttonADown_)
        return;
    buttonADown_ = down;
    Input::SetPointer(pointer_, pointerDown_ || buttonADown_);
}

// Beyond the radius the knob keeps the drag's direction but stops at the rim: with a radius of
// 100, an offset of (300, 400) has length 500 and becomes (60, 80).
glm::vec2 DeviceInput::joystickKnob() const {
    glm::vec2 d = pointer_ - origin_;
    float len = glm::length(d);
    if (len > joystickRadius && len > 0.0f)
        d *= joystickRadius / len;
    return origin_ + d;
}

// Sources are ranked, not added: a drag beats the keys, and the keys beat the stick. With none
// active the axes are zero, which stops the character.
void DeviceInput::Apply() {
    glm::vec2 axes(0.0f);
    if (dragging_) {
        axes = Input::AxesFromDrag(origin_, pointer_, joystickRadius, joystickDeadZone);
    } else if (keys_ != glm::vec2(0.0f)) {
        // Normalizing keeps diagonals no faster than straight lines: (1, 1) becomes about (0.71,
        // 0.71). The test above keeps out the zero vector, which has no direction.
        axes = glm::normalize(keys_);
    } else if (float len = glm::length(stick_); len > stickDeadZone) {
        // Over an open panel the stick walks the focus, a flick a step, and leaves the character standing.
        if (UIControls::TopmostPanel()) {
            // MoveFocus takes down as positive, so the stick's y is flipped.
            if (!stickFlicked_ && len > stickFlick)
                UIControls::MoveFocus(glm::vec2(stick_.x, -stick_.y));
            stickFlicked_ = stickFlicked_ || len > stickFlick;
        } else {
            // Rescaled so that speed grows from zero at the dead zone's edge instead of jumping.
            // With a dead zone of 0.2, a length of 0.6 gives 0.5; the cap holds corners, where the
            // length can exceed 1, to full speed.
            axes = stick_ / len * std::min(1.0f, (len - stickDeadZone) / (1.0f - stickDeadZone));
        }
    }
    // Only a return to the dead zone arms the next flick, so a stick wavering around the flick
    // threshold moves the focus once.
    if (glm::length(stick_) <= stickDeadZone)
        stickFlicked_ = false;
    Input::SetJoystick(axes);
}

void DeviceInput::DrawJoystick(UIDrawList& list) const {
    if (!dragging_)
        return;
    list.Disc(origin_, joystickRadius, glm::vec4(0.0f, 0.0f, 0.0f, 0.22f));
    list.Ring(origin_, joystickRadius, glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    list.Disc(joystickKnob(), joystickRadius * 0.42f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

void DeviceInput::DrawFocus(UIDrawList& list) const {
    Button* focused = UIControls::Focused();
    if (!focused)
        return;
    // A frame round the button, a little outside it, so its own look stays as it is.
    UIRect r = focused->rect();
    const float gap = 8.0f, band = focusRingWidth;
    // With a band of 4, the frame starts 12 outside the button on each side, so a 100 by 40 button
    // gets a 124 by 64 frame.
    glm::vec2 min = r.min - glm::vec2(gap + band), max = r.max() + glm::vec2(gap + band);
    glm::vec2 size = max - min;
    list.Rect({min, {size.x, band}}, focusRingColor);
    list.Rect({{min.x, max.y - band}, {size.x, band}}, focusRingColor);
    // The side bands stop short of the top and bottom ones, so corners are not painted twice,
    // which a translucent colour would show.
    list.Rect({{min.x, min.y + band}, {band, size.y - 2.0f * band}}, focusRingColor);
    list.Rect({{max.x - band, min.y + band}, {band, size.y - 2.0f * band}}, focusRingColor);
}

void DeviceInput::HandleEvent(const SDL_Event& e, glm::ivec2 windowSize) {
    auto mouse = [](int x, int y) {
        return UI::WindowToReference(glm::vec2(static_cast<float>(x), static_cast<float>(y)));
    };
    // SDL gives finger positions as fractions of the window, so they are scaled to window size
    // first.
    auto finger = [&](float x, float y) { return UI::WindowToReference(glm::vec2(x, y) * glm::vec2(windowSize)); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below take them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerDown(mouse(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerUp(mouse(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            PointerMove(mouse(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        // Only one finger steers the pointer; others are ignored until it lifts and finger_
        // returns to -1.
        if (finger_ < 0) {
            finger_ = static_cast<long long>(e.tfinger.fingerId);
            PointerDown(finger(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_)
            PointerMove(finger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) == finger_) {
            finger_ = -1;
            PointerUp(finger(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // On arrival, which is a device index, but on removal it is an instance id, so pads are
        // keyed by instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // An unplugged pad sends no centring event, so its last deflection would otherwise
            // keep steering.
            stick_ = glm::vec2(0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick_.x = std::clamp(v, -1.0f, 1.0f);
        // SDL reports down as positive, hence the negation. The clamp trims -32768, which divides
        // to slightly beyond -1.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick_.y = std::clamp(-v, -1.0f, 1.0f);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        PadButtonDown(e.cbutton.button);
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
            SetButtonA(false);
        break;
    case SDL_KEYDOWN:
        // Key repeats are dropped, so holding Enter cannot end an edit and then press a button as
        // well.
        if (!e.key.repeat)
            KeyDown(e.key.keysym.sym);
        break;
    default:
        break;
    }
}

void DeviceInput::KeyDown(int key) {
    bool editing = UI::FocusedField() != nullptr;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter ends an edit first; only a later one presses a button.
        if (editing)
            UI::Submit();
        else
            UIControls::PressPrimary();
        break;
    case SDLK_SPACE:
        // While a field has the focus a space is text.
        if (!editing)
            UIControls::PressPrimary();
        break;
    case SDLK_ESCAPE:
        if (editing)
            UI::Submit();
        else
            UIControls::Back();
        break;
    default:
        break;
    }
}

void DeviceInput::PadButtonDown(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        // With nothing to press, A stays a press at the pointer, for a pad beside a mouse.
        if (!UIControls::PressFocused())
            SetButtonA(true);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        UIControls::ClosePanel();
        break;
    case SDL_CONTROLLER_BUTTON_START:
        UIControls::OpenMenu();
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        UIControls::MoveFocus({0.0f, -1.0f});
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        UIControls::MoveFocus({0.0f, 1.0f});
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        UIControls::MoveFocus({-1.0f, 0.0f});
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        UIControls::MoveFocus({1.0f, 0.0f});
        break;
    default:
        break;
    }
}

void DeviceInput::PollKeyboard() {
    // Letters typed into a field are text, not steering.
    if (UI::FocusedField()) {
        keys_ = glm::vec2(0.0f);
        return;
    }
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return (k[a] || k[b]) ? 1.0f : 0.0f; };
    // Opposite keys cancel to zero, and holding both D and Right still counts as 1.
    keys_ = glm::vec2(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
                      held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
}

void DeviceInput::CloseDevices() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    // Emptying the map keeps a second call, or a late removal event, from closing a pad twice.
    pads_.clear();
}

} // namespace fw::render
