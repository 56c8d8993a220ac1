#pragma once

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace fw {

class Image;
class ScrollRect;
class UIElement;

// Tweens of interface properties. Each is killed by its element (Tweens::Kill(&element))
// and ends silently, with no setter call and no callback, once the element is destroyed.
namespace UITween {

TweenHandle Scale(UIElement& element, const glm::vec3& to, float duration);
TweenHandle Scale(UIElement& element, float to, float duration);
TweenHandle Fill(Image& image, float to, float duration);
TweenHandle Scroll(ScrollRect& scroll, glm::vec2 to, float duration);
TweenHandle ScrollHorizontal(ScrollRect& scroll, float to, float duration);
TweenHandle ScrollVertical(ScrollRect& scroll, float to, float duration);

} // namespace UITween
} // namespace fw
