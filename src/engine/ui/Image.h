#pragma once

#include "engine/ui/UIElement.h"

#include <string>

namespace fw {

enum class FillMethod {
    Horizontal, // from the left edge; reversed, from the right
    Vertical,   // from the bottom edge; reversed, from the top
    Radial360,  // clockwise from twelve o'clock; reversed, anticlockwise
};

// A coloured rectangle or sprite, drawn in part when its fill amount is below one
// (progress bars, cool-down dials).
class Image : public UIElement {
public:
    explicit Image(std::string name = "");

    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillReversed = false;
    // A plate's look: rounded corners of this radius (reference pixels, 0 for square),
    // and a soft shadow cast this far down and right, blurred over `shadowSoftness`.
    // Only plain images (no sprite, no radial sweep) take them.
    float cornerRadius = 0.0f;
    glm::vec2 shadowOffset{0.0f};
    float shadowSoftness = 0.0f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};

    // Each channel is kept within 0 and 1: an alpha of 100 is simply opaque.
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& rgba);
    void SetAlpha(float alpha);

    float fillAmount() const { return fillAmount_; }
    // Kept within 0 and 1.
    void SetFillAmount(float amount);

    // The part of the rect the image covers. Horizontal and vertical fills cut the
    // rect down; a radial fill covers the whole rect and sweeps FillDegrees of it.
    UIRect DrawnRect() const { return DrawnRectIn(rect()); }
    // The same cut of a rect the caller already placed.
    UIRect DrawnRectIn(const UIRect& r) const;
    glm::vec2 DrawnSize() const { return DrawnRect().size; }
    float FillDegrees() const { return fillMethod == FillMethod::Radial360 ? 360.0f * fillAmount_ : 0.0f; }

private:
    glm::vec4 color_{1.0f};
    float fillAmount_ = 1.0f;
};

} // namespace fw
