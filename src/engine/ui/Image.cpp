/*
 * Clamps an image's colour and fill amount as they are set, and cuts a rect down to its filled
 * part.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace fw {

Image::Image(std::string elementName) : UIElement(std::move(elementName)) {
    raycastTarget = true;
}

void Image::SetColor(const glm::vec4& rgba) {
    color_ = glm::clamp(rgba, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Image::SetAlpha(float alpha) {
    color_.a = std::clamp(alpha, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

UIRect Image::DrawnRectIn(const UIRect& r) const {
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        float w = r.size.x * fillAmount_;
        // The reversed fill starts at the right edge less the width: a rect from x 100 to 300 at
        // fill 0.25 gives w 50 and starts at 250.
        return {{fillReversed ? r.max().x - w : r.min.x, r.min.y}, {w, r.size.y}};
    }
    case FillMethod::Vertical: {
        // Reference y grows downwards, so filling from the bottom keeps the bottom edge.
        float h = r.size.y * fillAmount_;
        return {{r.min.x, fillReversed ? r.min.y : r.max().y - h}, {r.size.x, h}};
    }
    case FillMethod::Radial360:
        // An empty dial collapses to a point at the centre, so its drawn size is zero.
        return fillAmount_ > 0.0f ? r : UIRect{r.center(), glm::vec2(0.0f)};
    }
    return r;
}

} // namespace fw
