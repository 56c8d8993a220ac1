#include "engine/ui/UITween.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIElement.h"

namespace fw::UITween {
namespace {

// A destroyed element is still in memory until the end of the UI's frame update, so
// the freed-object check alone would let a tween write to it once more.
TweenTarget TargetOf(UIElement& element) {
    TweenTarget target(&element);
    target.alive = [ref = Ref<UIElement>(&element)] { return ref && !ref->IsDestroyed(); };
    return target;
}

// The current value is read when the tween starts, not here: a delayed tween moves
// from wherever the property is by then.
TweenHandle Axis(ScrollRect& scroll, int axis, float to, float duration) {
    return Tweens::Float(
        TargetOf(scroll), [&scroll, axis] { return scroll.normalizedPosition()[axis]; },
        [&scroll, axis](float v) {
            glm::vec2 n = scroll.normalizedPosition();
            n[axis] = v;
            scroll.SetNormalizedPosition(n);
        },
        to, duration);
}

} // namespace

TweenHandle Scale(UIElement& element, const glm::vec3& to, float duration) {
    return Tweens::Vector(
        TargetOf(element), [&element] { return element.localScale; },
        [&element](glm::vec3 v) { element.localScale = v; }, to, duration);
}

TweenHandle Scale(UIElement& element, float to, float duration) {
    return Scale(element, glm::vec3(to), duration);
}

TweenHandle Fill(Image& image, float to, float duration) {
    return Tweens::Float(
        TargetOf(image), [&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); }, to,
        duration);
}

TweenHandle Scroll(ScrollRect& scroll, glm::vec2 to, float duration) {
    return Tweens::Vector(
        TargetOf(scroll), [&scroll] { return glm::vec3(scroll.normalizedPosition(), 0.0f); },
        [&scroll](glm::vec3 v) { scroll.SetNormalizedPosition(glm::vec2(v)); }, glm::vec3(to, 0.0f), duration);
}

TweenHandle ScrollHorizontal(ScrollRect& scroll, float to, float duration) {
    return Axis(scroll, 0, to, duration);
}

TweenHandle ScrollVertical(ScrollRect& scroll, float to, float duration) {
    return Axis(scroll, 1, to, duration);
}

} // namespace fw::UITween
