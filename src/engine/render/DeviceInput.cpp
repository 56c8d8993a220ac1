#include "engine/render/DeviceInput.h"

#include "engine/input/Input.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <algorithm>

namespace fw::render {

void DeviceInput::PointerDown(glm::vec2 reference) {
    pointer_ = reference;
    pointerDown_ = true;
    // A press that lands on a button belongs to the interface, never to the joystick.
    if (reference.y >= joystickAreaTop && !UI::PointerTaken(reference)) {
        dragging_ = true;
        origin_ = reference;
    }
    Input::SetPointer(reference, true);
}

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

void DeviceInput::SetButtonA(bool down) {
    if (down == buttonADown_)
        return;
    buttonADown_ = down;
    Input::SetPointer(pointer_, pointerDown_ || buttonADown_);
}

glm::vec2 DeviceInput::joystickKnob() const {
    glm::vec2 d = pointer_ - origin_;
    float len = glm::length(d);
    if (len > joystickRadius && len > 0.0f)
        d *= joystickRadius / len;
    return origin_ + d;
}

void DeviceInput::Apply() {
    glm::vec2 axes(0.0f);
    if (dragging_) {
        axes = Input::AxesFromDrag(origin_, pointer_, joystickRadius, joystickDeadZone);
    } else if (keys_ != glm::vec2(0.0f)) {
        axes = glm::normalize(keys_);
    } else {
        float len = glm::length(stick_);
        if (len > stickDeadZone)
            axes = stick_ / len * std::min(1.0f, (len - stickDeadZone) / (1.0f - stickDeadZone));
    }
    Input::SetJoystick(axes);
}

void DeviceInput::DrawJoystick(UIDrawList& list) const {
    if (!dragging_)
        return;
    list.Disc(origin_, joystickRadius, glm::vec4(0.0f, 0.0f, 0.0f, 0.22f));
    list.Ring(origin_, joystickRadius, glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    list.Disc(joystickKnob(), joystickRadius * 0.42f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

void DeviceInput::HandleEvent(const SDL_Event& e, glm::ivec2 windowSize) {
    auto mouse = [](int x, int y) {
        return UI::WindowToReference(glm::vec2(static_cast<float>(x), static_cast<float>(y)));
    };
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
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            stick_ = glm::vec2(0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick_.x = std::clamp(v, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick_.y = std::clamp(-v, -1.0f, 1.0f);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
            SetButtonA(e.type == SDL_CONTROLLERBUTTONDOWN);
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
    keys_ = glm::vec2(held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
                      held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN));
}

void DeviceInput::CloseDevices() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
}

} // namespace fw::render
