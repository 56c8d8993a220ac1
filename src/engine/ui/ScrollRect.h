#pragma once

#include "engine/ui/UIElement.h"
#include "engine/ui/UIEvent.h"

namespace fw {

// A viewport onto a larger content element. Dragging moves the content with the
// pointer; let go, it glides on and slows down, and stops at the content's edges.
// Normalised positions run from 0 (content's left or top edge at the viewport's)
// to 1 (its right or bottom edge at the viewport's).
class ScrollRect : public UIElement {
public:
    explicit ScrollRect(std::string name = "");
    ~ScrollRect() override;

    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // The share of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Below this speed (reference pixels per second) a glide has come to rest.
    static constexpr float kRestSpeed = 1.0f;

    // Fires once each time a drag and the glide after it have come to rest.
    UIEvent<> onMovementEnd;
    UIEvent<glm::vec2> onValueChanged;

    UIElement* content() const { return content_.Get(); }
    void SetContent(UIElement* content) { content_.Reset(content); }

    glm::vec2 normalizedPosition() const;
    // Kept within 0 and 1 on each axis; an axis the content does not overflow stays at 0.
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    // The content's speed in reference pixels per second.
    glm::vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    bool moving() const { return dragging_ || gliding_; }
    // Ends a glide where it is, without the end-of-movement event.
    void StopMovement();

    // The pointer's side, driven by UI's frame update; tests and the bot may call them too.
    void BeginDrag(glm::vec2 pointer);
    void Drag(glm::vec2 pointer, float dt);
    void EndDrag();
    // One frame of gliding.
    void Advance(float dt);
    // Whether any scroll view anywhere is gliding: while none is, a frame has no glide to advance.
    static bool AnyGliding() { return glidingCount_ > 0; }

private:
    // How far the content has moved past the viewport's top left corner, and how far it can.
    glm::vec2 Offset() const;
    glm::vec2 Range() const;
    // Returns the axes on which the wanted offset had to be cut back to the range.
    glm::bvec2 SetOffset(glm::vec2 offset);

    Ref<UIElement> content_;
    glm::vec2 velocity_{0.0f};
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartOffset_{0.0f};
    bool dragging_ = false;
    bool gliding_ = false;
    inline static int glidingCount_ = 0;
    void SetGliding(bool gliding);
};

} // namespace fw
