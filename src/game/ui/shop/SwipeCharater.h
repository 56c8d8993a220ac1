#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class ScrollRect;
class UIElement;

// A snapping list: its children sit evenly over the scroll range (child i of n at
// i / (n - 1)); let go, it eases to the nearest child, which grows and takes the
// second colour while the others shrink to 0.8 and take the first.
class SwipeCharater : public Component {
public:
    ScrollRect* scrollbar = nullptr;
    UIElement* content = nullptr;             // the children that snap
    std::vector<glm::vec4> colors{glm::vec4(0.6f), glm::vec4(1.0f)};
    static constexpr float kEase = 0.1f;      // share of the way covered per frame when let go
    static constexpr float kClickSeconds = 1.0f;

    void Update() override;
    // Selects the clicked child; the list eases to it over one second.
    void WhichBtnClicked(UIElement* btn);
    // The child nearest the scroll position.
    int Nearest() const;

private:
    float PositionOf(int i) const;
    int Count() const;

    int clicked_ = -1;
    float clickStart_ = 0.0f;
    float clickTime_ = 0.0f;
};

} // namespace fw
