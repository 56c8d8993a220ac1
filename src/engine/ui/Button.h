#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace fw {

// Pressed by a pointer that goes down and comes up on it. A button that is not
// interactable still takes the pointer, so a tap on a greyed-out button never
// falls through to what lies beneath, but it does nothing.
class Button : public Image {
public:
    explicit Button(std::string name = "") : Image(std::move(name)) {}

    bool interactable = true;
    UIEvent<> onClick;

    // What a completed press does: the listeners run when the button is
    // interactable and shown. Returns whether they ran.
    bool Click();
};

} // namespace fw
