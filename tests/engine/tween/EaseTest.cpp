#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fw;

namespace {

constexpr float kTol = 1e-6f;

Ease EaseAt(int i) { return static_cast<Ease>(i); }

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        EXPECT_NEAR(Evaluate(EaseAt(i), 0.0f), 0.0f, kTol) << EaseName(EaseAt(i));
        EXPECT_NEAR(Evaluate(EaseAt(i), 1.0f), 1.0f, kTol) << EaseName(EaseAt(i));
    }
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions.
const Point kKnownPoints[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(TweenEase, KnownPointOfEveryCurve) {
    for (const Point& p : kKnownPoints)
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, kTol) << EaseName(p.ease) << " at " << p.t;
}

// The families come in In, Out, InOut order after Linear. Out is In seen from
// the other end, and InOut turns about its middle; checking those at many points
// catches a slip in any one formula.
TEST(TweenEase, OutMirrorsInAndInOutIsSymmetric) {
    for (int first = 1; first < kEaseCount; first += 3) {
        Ease in = EaseAt(first), out = EaseAt(first + 1), inOut = EaseAt(first + 2);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << EaseName(out) << " at " << t;
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-5f) << EaseName(inOut) << " at " << t;
        }
    }
}

TEST(TweenEase, EaseTowardFollowsAJumpGentlyAndLandsOnIt) {
    struct Case {
        float current, target, rate, dt, expected;
    };
    const Case cases[] = {
        {0.0f, 0.9f, 3.0f, 0.1f, 0.27f},   // three tenths of the gap in a tenth of a second
        {0.8f, 0.4f, 3.0f, 0.1f, 0.68f},   // downwards alike
        {0.0f, 0.9f, 3.0f, 1.0f, 0.9f},    // a long frame covers the whole gap, no overshoot
        {0.899f, 0.9f, 3.0f, 0.01f, 0.9f}, // within the snap it arrives
        {0.3f, 0.9f, 3.0f, 0.0f, 0.3f},    // a paused frame moves nothing
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseToward(c.current, c.target, c.rate, c.dt), c.expected, kTol) << c.current << " to " << c.target;
    float bar = 0.0f;
    int frames = 0;
    for (; bar != 0.9f && frames < 600; ++frames) {
        float next = EaseToward(bar, 0.9f, 3.0f, 1.0f / 60.0f);
        ASSERT_GT(next, bar);
        ASSERT_LE(next - bar, 0.9f * 0.05f + kTol) << "no frame jumps";
        bar = next;
    }
    EXPECT_EQ(bar, 0.9f) << "it lands exactly";
    EXPECT_GT(frames, 60) << "the glide is seen";
}

} // namespace
