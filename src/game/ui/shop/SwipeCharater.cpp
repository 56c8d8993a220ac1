/*
 * Each frame the scroll position is moved by one of three sources, tried in this order: the
 * player's drag, a clicked child still being eased to, or the pull of the nearest child. The
 * nearest child is then looked up again at the new position, and sizes and colours follow it. The
 * highlight thus depends on where the list stands, not on which child was clicked.
 */
#include "game/ui/shop/SwipeCharater.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace fw {
namespace {

float Toward(float from, float to, float share) {
    return from + (to - from) * share;
}

} // namespace

int SwipeCharater::Count() const {
    return content ? static_cast<int>(content->children().size()) : 0;
}

// With five children, child 3 sits at 3 / 4 = 0.75. A lone child gets 0, which avoids dividing by
// n - 1 = 0.
float SwipeCharater::PositionOf(int i) const {
    int n = Count();
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

// A tie keeps the lower index, since the comparison is strict: three children sit at 0, 0.5 and 1,
// so 0.25 gives child 0.
int SwipeCharater::Nearest() const {
    float at = scrollbar ? scrollbar->horizontalNormalizedPosition() : 0.0f;
    int best = 0;
    for (int i = 1; i < Count(); ++i)
        if (std::fabs(PositionOf(i) - at) < std::fabs(PositionOf(best) - at))
            best = i;
    return best;
}

void SwipeCharater::WhichBtnClicked(UIElement* btn) {
    for (int i = 0; i < Count(); ++i)
        if (content->children()[i].get() == btn) {
            clicked_ = i;
            // The ease runs from this fixed start, so the share of time passed is also the share
            // of the way covered.
            clickStart_ = scrollbar ? scrollbar->horizontalNormalizedPosition() : 0.0f;
            clickTime_ = 0.0f;
        }
}

void SwipeCharater::Update() {
    if (!scrollbar || Count() == 0)
        return;
    float at = scrollbar->horizontalNormalizedPosition();
    if (scrollbar->dragging()) {
        // A hold takes over from a click still easing.
        clicked_ = -1;
    } else if (clicked_ >= 0) {
        clickTime_ += Time::deltaTime;
        float t = std::fmin(clickTime_ / kClickSeconds, 1.0f);
        scrollbar->StopMovement();
        scrollbar->SetHorizontalNormalizedPosition(Toward(clickStart_, PositionOf(clicked_), t));
        if (t >= 1.0f)
            clicked_ = -1;
    } else {
        scrollbar->StopMovement();
        // A tenth of the remaining gap closes per frame, whatever the frame's length: 0.5 becomes
        // 0.45, then 0.405.
        scrollbar->SetHorizontalNormalizedPosition(Toward(at, PositionOf(Nearest()), kEase));
    }
    int nearest = Nearest();
    for (int i = 0; i < Count(); ++i) {
        UIElement* child = content->children()[i].get();
        bool chosen = i == nearest;
        float scale = Toward(child->localScale.x, chosen ? 1.0f : 0.8f, kEase);
        child->localScale = glm::vec3(scale);
        if (auto* image = dynamic_cast<Image*>(child)) {
            if (colors.size() >= 2)
                image->SetColor(colors[chosen ? 1 : 0]);
        }
        // Only the first image among the child's own children is scaled.
        for (const auto& part : child->children())
            if (auto* picture = dynamic_cast<Image*>(part.get())) {
                picture->localScale = glm::vec3(Toward(picture->localScale.x, chosen ? 1.2f : 1.0f, kEase));
                break;
            }
    }
}

} // namespace fw
