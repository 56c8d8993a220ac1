#pragma once

#include "engine/ui/Text.h"

#include <string>

namespace fw {

// A HUD number drawn twice: this text is the shadow, and a copy made as its
// child is drawn in front of it, a unit to the left and a little higher.
class ShadowText : public Text {
public:
    explicit ShadowText(std::string name = "") : Text(std::move(name)) {}

    Text* shadow = nullptr;
    Text* txt = nullptr;
    bool isRed = false;
    float Dx = 0.0f;
    float Dy = 15.0f;

    // Makes the front copy; the first SetText does it too, so a number set before
    // the text was ever shown already has its copy, coloured as `isRed` says.
    void Start();
    void SetText(const std::string& value);
    const std::string& GetText() const { return text; }

private:
    bool started_ = false;
};

} // namespace fw
