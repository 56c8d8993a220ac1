#pragma once

#include <string_view>

namespace fw {

// The easing curves a tween can follow; each maps progress 0..1 to an eased
// fraction that starts at 0 and ends at 1 (Back and Elastic overshoot between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

// One frame of following a value that jumps: `current` covers the share `rate * dt` of
// its gap to `target` (all of it when that is one or more), quickly at first and gently
// at the end, and lands on the target once within `snap` of it.
float EaseToward(float current, float target, float rate, float dt, float snap = 0.002f);

} // namespace fw
