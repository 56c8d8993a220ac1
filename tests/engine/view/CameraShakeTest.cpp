/*
 * Samples the shake offset at chosen times after one or more kicks, checking its size, its fading
 * and which of two overlapping kicks wins. The shake is static state, so it is stopped before and
 * after each test, and the clock is reset because a kick starts at the current time.
 */
#include "engine/core/Time.h"
#include "engine/view/CameraShake.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        CameraShake::Stop();
    }
    void TearDown() override { CameraShake::Stop(); }
    // The largest offset over `from` to `to` seconds, sampled finely.
    static float Most(double from, double to) {
        float most = 0.0f;
        for (double t = from; t < to; t += 0.002) most = std::max(most, glm::length(CameraShake::Offset(t)));
        return most;
    }
};

TEST_F(CameraShakeTest, AKickTremblesWithinItsAmplitudeAndFadesOutOnTime) {
    EXPECT_EQ(CameraShake::Offset(0.0), glm::vec2(0.0f));
    CameraShake::Kick(0.3f, 0.4f);
    float early = Most(0.0, 0.1), late = Most(0.3, 0.4);
    EXPECT_GT(early, 0.15f);
    // Two axes at 0.3 each give a length of at most 0.3 * 1.414 = 0.424, just under this bound of
    // 0.426.
    EXPECT_LE(early, 0.3f * 1.42f) << "each axis within the amplitude";
    EXPECT_LT(late, early * 0.25f) << "it fades";
    EXPECT_EQ(Most(0.4, 1.0), 0.0f) << "and stops";
}

TEST_F(CameraShakeTest, AWeakerKickDuringAStrongOneDoesNotCutItShort) {
    CameraShake::Kick(0.3f, 0.4f);
    // The weak kick would end at 0.15 and the strong one ends at 0.4, so movement between 0.2 and
    // 0.3 can only be the strong one's.
    Time::time = 0.05;
    CameraShake::Kick(0.05f, 0.1f);
    EXPECT_GT(Most(0.2, 0.3), 0.02f) << "the strong kick still runs past the weak one's end";
    // With 0.01 s of its 0.4 s left, the first kick has almost faded, so 0.2 is now the stronger.
    Time::time = 0.39;
    CameraShake::Kick(0.2f, 0.4f);
    EXPECT_GT(Most(0.5, 0.6), 0.05f) << "a kick stronger than what is left takes over";
}

} // namespace
