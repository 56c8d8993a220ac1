/*
 * Scrolls by shifting the content's anchoredPosition; the offset is measured from the two rects
 * and not stored. Drags, glides and normalised positions all go through SetOffset, which clamps to
 * the range and reports the axes it cut. A drag runs BeginDrag, Drag, EndDrag, and a fast enough
 * release hands over to Advance, which needs calling each frame until the speed falls below
 * kRestSpeed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace fw {

ScrollRect::ScrollRect(std::string elementName) : UIElement(std::move(elementName)) {
    raycastTarget = true;
    clipChildren = true;
}

// A view destroyed mid-glide must leave the shared count, or AnyGliding would stay true.
ScrollRect::~ScrollRect() { SetGliding(false); }

void ScrollRect::SetGliding(bool gliding) {
    if (gliding == gliding_)
        return;
    gliding_ = gliding;
    glidingCount_ += gliding ? 1 : -1;
}

glm::vec2 ScrollRect::Offset() const {
    UIElement* c = content_.Get();
    if (!c)
        return glm::vec2(0.0f);
    return rect().min - c->rect().min;
}

glm::vec2 ScrollRect::Range() const {
    UIElement* c = content_.Get();
    if (!c)
        return glm::vec2(0.0f);
    return glm::max(glm::vec2(0.0f), c->rect().size - rect().size);
}

glm::bvec2 ScrollRect::SetOffset(glm::vec2 wanted) {
    UIElement* c = content_.Get();
    if (!c)
        return glm::bvec2(false);
    glm::vec2 range = Range();
    glm::vec2 offset = glm::clamp(wanted, glm::vec2(0.0f), range);
    glm::bvec2 cut(offset.x != wanted.x, offset.y != wanted.y);
    glm::vec2 before = Offset();
    // The offset is in reference pixels; the content moves in its parent's layout units.
    glm::vec2 factor = c->parent() ? c->parent()->Place().toReference.factor : glm::vec2(1.0f);
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis) {
        bool enabled = axis == 0 ? horizontal : vertical;
        if (!enabled || factor[axis] == 0.0f)
            continue;
        // A larger offset means content further left or up: going from 20 to 50 moves it by -30
        // reference pixels, which is -15 layout units at a factor of 2.
        float move = before[axis] - offset[axis];
        if (move == 0.0f)
            continue;
        c->anchoredPosition[axis] += move / factor[axis];
        changed = true;
    }
    if (changed)
        onValueChanged.Invoke(normalizedPosition());
    return cut;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    glm::vec2 range = Range(), offset = Offset();
    glm::vec2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis)
        if (range[axis] > 0.0f)
            n[axis] = std::clamp(offset[axis] / range[axis], 0.0f, 1.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetOffset(glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f)) * Range());
}

void ScrollRect::StopMovement() {
    velocity_ = glm::vec2(0.0f);
    SetGliding(false);
}

void ScrollRect::BeginDrag(glm::vec2 pointer) {
    dragging_ = true;
    // Catching a glide fires no onMovementEnd; the event comes when this new drag comes to rest.
    SetGliding(false);
    velocity_ = glm::vec2(0.0f);
    dragStartPointer_ = pointer;
    dragStartOffset_ = Offset();
}

void ScrollRect::Drag(glm::vec2 pointer, float dt) {
    if (!dragging_)
        return;
    glm::vec2 before = Offset();
    // Measured from the drag's start, so clamping builds up no error: from offset 20, a pointer 50
    // to the right wants -30 and gets 0, and the content stays put until the pointer is back
    // within 20 of its start.
    SetOffset(dragStartOffset_ - (pointer - dragStartPointer_));
    if (dt <= 0.0f)
        return;
    // The content moves against the offset; the speed is smoothed over a few frames so
    // one jittery frame before letting go does not decide the glide.
    glm::vec2 frameVelocity = (before - Offset()) / dt;
    // The weight grows with the frame time: 0.02 s gives the newest frame a share of 0.2, and from
    // 0.1 s on it counts in full.
    velocity_ = glm::mix(velocity_, frameVelocity, std::min(1.0f, dt * 10.0f));
}

void ScrollRect::EndDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    if (inertia && glm::length(velocity_) >= kRestSpeed) {
        SetGliding(true);
        return;
    }
    velocity_ = glm::vec2(0.0f);
    onMovementEnd.Invoke();
}

void ScrollRect::Advance(float dt) {
    if (!gliding_ || dt <= 0.0f)
        return;
    // Raising the rate to the power dt makes the slowdown independent of frame rate: at 0.135, two
    // half-second steps each keep about 0.367, together 0.135.
    velocity_ *= std::pow(decelerationRate, dt);
    glm::bvec2 cut = SetOffset(Offset() - velocity_ * dt);
    for (int axis = 0; axis < 2; ++axis)
        if (cut[axis])
            velocity_[axis] = 0.0f;
    if (glm::length(velocity_) < kRestSpeed) {
        velocity_ = glm::vec2(0.0f);
        SetGliding(false);
        onMovementEnd.Invoke();
    }
}

} // namespace fw
