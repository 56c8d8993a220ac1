#pragma once

#include "engine/ui/UIElement.h"

#include <string>

namespace fw {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. Counters and prices go through SetNumber so every number on screen
// reads the same way.
class Text : public UIElement {
public:
    explicit Text(std::string name = "") : UIElement(std::move(name)) {}

    std::string text;
    // The line height in reference pixels; with bestFit, the largest it may be.
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    // Lines break at spaces so the text stays within its rect's width (a single word
    // wider than the rect stays whole); '\n' always breaks. Without it each line runs
    // on past the rect.
    bool wrap = true;
    // Shrinks the size, down to minFontSize, until the whole text fits the rect.
    bool bestFit = false;
    float minFontSize = 10.0f;
    // Lines are this many line heights apart.
    float lineSpacing = 1.0f;
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{3.0f, 3.0f};
    // An outline of this width (reference pixels) in the shadow colour, under the
    // shadow's offset copy; 0 for none. It keeps a light label readable on a light world.
    float outline = 0.0f;

    const glm::vec4& color() const { return color_; }
    // Each channel is kept within 0 and 1.
    void SetColor(const glm::vec4& rgba) { color_ = glm::clamp(rgba, glm::vec4(0.0f), glm::vec4(1.0f)); }

    // 1500 reads "1500", 12.5 reads "12.5".
    void SetNumber(float value);

private:
    glm::vec4 color_{1.0f};
};

} // namespace fw
