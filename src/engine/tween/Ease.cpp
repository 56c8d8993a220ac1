/*
 * Computes easing curves, names them, and offers a frame-by-frame follow for values whose target
 * jumps. Evaluate widens progress to double, picks the formula in EvaluateDouble and narrows the
 * result. In and InOut forms are largely mirrored or half-scale copies of one shape, joined at
 * 0.5. Nothing here keeps state, and progress is not clamped, so callers pass 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// InBack dips to about -0.1 near t = 0.42. InOutBack halves its curve, so it needs this larger
// constant to dip just as far.
constexpr double kBackInOut = kBack * 1.525;
// Radians per unit of 10t, so one swing takes 3 units, or 0.3 of the progress.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Four parabolas that meet at height 1, since n is d squared. For t = 0.5 the second applies: t
// becomes -0.04545, and n * t * t + 0.75 gives 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The power curves differ only in their exponent.
double InPow(double t, int p) { return std::pow(t, p); }
double OutPow(double t, int p) { return 1.0 - std::pow(1.0 - t, p); }
// Both halves reach 0.5 at t = 0.5, so the curve has no step there. With p = 2, t = 0.25 gives 2 *
// 0.0625 = 0.125.
double InOutPow(double t, int p) {
    return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

// Computed in double so that the end points land on 0 and 1 within float precision.
double EvaluateDouble(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        // The power alone would give 2^-10, about 0.001, at t = 0, so the end point is set by
        // hand; the other Expo curves do likewise.
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
        // Progress beyond 1 makes the root's argument negative and the result NaN.
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - (-2.0 * t + 2.0) * (-2.0 * t + 2.0)) + 1.0) / 2.0;
    case Ease::InBack:
        return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        double u = t - 1.0;
        return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        double u = 2.0 * t;
        if (t < 0.5) return u * u * ((kBackInOut + 1.0) * u - kBackInOut) / 2.0;
        // In the second half u runs from -1 to 0, which makes the curve start at 0.5 and end at 1.
        u -= 2.0;
        return (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0;
    }
    case Ease::InElastic:
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        // The offset 10.75 puts the sine at -1 when t = 1, so the swing arrives at exactly the end
        // value.
        return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
    case Ease::OutElastic:
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
    case Ease::InOutElastic:
        if (t <= 0.0) return 0.0;
        if (t >= 1.0) return 1.0;
        return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0
                       : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut) / 2.0 + 1.0;
    case Ease::InBounce:
        // The bounce run backwards and upside down, so the small hops come first.
        return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

} // namespace

float Evaluate(Ease ease, float t) { return static_cast<float>(EvaluateDouble(ease, t)); }

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease; a curve inserted there needs its
    // name at the same place here.
    static constexpr std::string_view names[kEaseCount] = {
        "Linear",     "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",     "InOutQuad",
        "InCubic",    "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",   "InOutQuart",  "InQuint",
        "OutQuint",   "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo",  "InCirc",      "OutCirc",
        "InOutCirc",  "InBack",     "OutBack",    "InOutBack",    "InElastic",  "OutElastic",  "InOutElastic",
        "InBounce",   "OutBounce",  "InOutBounce"};
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? names[i] : "Unknown";
}

float EaseToward(float current, float target, float rate, float dt, float snap) {
    // With current 0, target 10, rate 5 and dt 0.1 the share is 0.5 and next is 5. The clamp keeps
    // a long frame from overshooting the target.
    float share = std::clamp(rate * dt, 0.0f, 1.0f);
    float next = current + (target - current) * share;
    // Covering a share of the gap each time only approaches the target, so the last bit is closed
    // here.
    return std::fabs(target - next) <= snap ? target : next;
}

} // namespace fw
