/*
 * Runs tweens on a headless engine frame by frame and checks values, completion callbacks and the
 * ways a tween can end. The tests count time in frames: 30 frames make half a second and 60 a
 * whole one. A tween reads its start through a getter, writes through a setter each frame and
 * calls OnComplete once at its end. The tween list is shared by the whole process, so the fixture
 * empties it around each test.
 */
#include "engine/core/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

using namespace fw;

namespace {

// A float property with a record of every value its setter received.
struct Probe : Component {
    float value = 0.0f;
    std::vector<float> sets;
    int completions = 0;

    // The component is itself the tween's target, which lets Tweens::Kill(probe) find the tween
    // and ends it when the probe is destroyed. The lambdas hold a bare pointer to the probe, so
    // they rely on that link.
    TweenHandle TweenTo(float end, float duration) {
        return Tweens::Float(
                   this, [this] { return value; },
                   [this](float v) {
                       value = v;
                       sets.push_back(v);
                   },
                   end, duration)
            .OnComplete([this] { ++completions; });
    }
};

class TweenTest : public EngineTest {
protected:
    // Clearing after the install drops tweens that earlier code may have left in the shared list.
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Install();
        Tweens::Clear();
    }
    // Tweens go first, because their setters hold pointers to components that belong to the scene.
    void TearDown() override {
        Tweens::Clear();
        EngineTest::TearDown();
    }
    Probe* MakeProbe(const char* name = "probe") { return scene().CreateObject(name)->AddComponent<Probe>(); }
};

TEST_F(TweenTest, CompletesInTheFrameItsTimeIsUpWithTheExactEndValueAndOneCallback) {
    auto* p = MakeProbe();
    p->value = 0.1f;
    // OutElastic overshoots and swings around the end, so a last value taken from the curve could
    // miss 0.7f by a rounding error; the exact comparison below demands the end value itself.
    p->TweenTo(0.7f, 0.5f).SetEase(Ease::OutElastic);
    Engine::RunFrames(29);
    EXPECT_EQ(p->completions, 0);
    Engine::RunFrames(1);
    EXPECT_EQ(p->completions, 1);
    EXPECT_EQ(p->value, 0.7f);
    size_t setsAtEnd = p->sets.size();
    Engine::RunFrames(30);
    EXPECT_EQ(p->completions, 1);
    EXPECT_EQ(p->sets.size(), setsAtEnd) << "no setter call after completion";
}

TEST_F(TweenTest, FollowsItsEaseOnTheWay) {
    auto* linear = MakeProbe("linear");
    auto* outQuad = MakeProbe("outQuad");
    linear->TweenTo(10.0f, 1.0f).SetEase(Ease::Linear);
    outQuad->TweenTo(10.0f, 1.0f).SetEase(Ease::OutQuad);
    Engine::RunFrames(30);
    EXPECT_NEAR(linear->value, 5.0f, 1e-3f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, hence 7.5 out of 10.
    EXPECT_NEAR(outQuad->value, 7.5f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartIsReadWhenItIsOver) {
    auto* p = MakeProbe();
    p->TweenTo(10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Engine::RunFrames(15);
    EXPECT_TRUE(p->sets.empty());
    // A quarter of a second in, the delay is still running, so this change must become the start
    // value. After 30 more frames the tween has run for 0.25 of its 0.5 seconds: 4 + 0.5 * (10 -
    // 4) = 7.
    p->value = 4.0f;
    Engine::RunFrames(30);
    EXPECT_NEAR(p->value, 7.0f, 1e-3f) << "halfway from the value it had when the delay ended";
    EXPECT_EQ(p->completions, 0);
    Engine::RunFrames(15);
    EXPECT_EQ(p->completions, 1);
    EXPECT_EQ(p->value, 10.0f);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    a->TweenTo(1.0f, 1.0f);
    b->TweenTo(1.0f, 1.0f);
    Engine::RunFrames(10);
    // Kill returns the number of tweens it ended. The tween on the other probe has run 10 of its
    // 60 frames and finishes within the 60 that follow.
    EXPECT_EQ(Tweens::Kill(a), 1);
    float frozen = a->value;
    Engine::RunFrames(60);
    EXPECT_EQ(a->value, frozen);
    EXPECT_EQ(a->completions, 0);
    EXPECT_EQ(b->completions, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    auto* p = MakeProbe();
    p->TweenTo(3.0f, 1.0f);
    Engine::RunFrames(5);
    Tweens::Kill(p, true);
    EXPECT_EQ(p->value, 3.0f);
    EXPECT_EQ(p->completions, 1);
    // These frames outlast the original duration, so a tween that was completed but left in the
    // list would call back a second time.
    Engine::RunFrames(60);
    EXPECT_EQ(p->completions, 1);
}

TEST_F(TweenTest, TransformTweensAreKilledByTheTransformOrItsObject) {
    for (bool byObject : {false, true}) {
        auto* o = scene().CreateObject("mover");
        Tweens::Move(o->transform, glm::vec3(10, 0, 0), 1.0f);
        Tweens::Scale(o->transform, 2.0f, 1.0f);
        Engine::RunFrames(10);
        // Both tweens are registered through the transform, yet the address of its owning object
        // must find them too. Each pass makes a new object, so the count of 2 has no leftovers
        // from the pass before.
        const void* key = byObject ? static_cast<const void*>(o) : static_cast<const void*>(&o->transform);
        EXPECT_EQ(Tweens::Kill(key), 2) << (byObject ? "by object" : "by transform");
        EXPECT_FALSE(Tweens::IsTweening(o));
        EXPECT_FALSE(Tweens::IsTweening(&o->transform));
    }
}

TEST_F(TweenTest, TargetGoneEndsSilently) {
    auto* p = MakeProbe();
    std::vector<float> sets;
    int callbacks = 0;
    // Getter and setter touch only locals of the test, never the probe. If the tween outlived its
    // target it would go on recording values instead of crashing, and the size check below would
    // show it.
    Tweens::Float(
        p, [] { return 0.0f; }, [&](float v) { sets.push_back(v); }, 1.0f, 0.5f)
        .OnComplete([&] { ++callbacks; });
    auto* mover = scene().CreateObject("mover");
    auto moved = Tweens::Move(mover->transform, glm::vec3(5, 0, 0), 0.5f).OnComplete([&] { ++callbacks; });
    Engine::RunFrames(10);
    ASSERT_FALSE(sets.empty());
    scene().Destroy(p->gameObject());
    scene().Destroy(mover);
    // Destroying takes effect at the end of the frame.
    Engine::Tick(Engine::kHeadlessFrame);
    size_t setsBefore = sets.size();
    Engine::RunFrames(60);
    EXPECT_EQ(sets.size(), setsBefore);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(moved.IsActive());
}

TEST_F(TweenTest, NonObjectTargetEndsWhenItsCheckSaysItIsGone) {
    float value = 0.0f;
    bool exists = true;
    int callbacks = 0;
    int key = 0;
    Tweens::Float(
        TweenTarget(&key, [&] { return exists; }), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .OnComplete([&] { ++callbacks; });
    Engine::RunFrames(10);
    exists = false;
    float frozen = value;
    Engine::RunFrames(60);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, RealtimeTweenRunsWhilePausedAndScaledOneWaits) {
    auto* scaled = MakeProbe("scaled");
    auto* real = MakeProbe("real");
    scaled->TweenTo(1.0f, 0.5f);
    real->TweenTo(1.0f, 0.5f).SetRealtime();
    Time::timeScale = 0.0f;
    Engine::RunFrames(60);
    EXPECT_EQ(real->completions, 1);
    EXPECT_EQ(real->value, 1.0f);
    EXPECT_EQ(scaled->completions, 0);
    EXPECT_EQ(scaled->value, 0.0f);
    // Scaled time has stood still since the start, so the scaled tween still needs its full 30
    // frames. Setting the scale back also keeps the pause from reaching later tests.
    Time::timeScale = 1.0f;
    Engine::RunFrames(30);
    EXPECT_EQ(scaled->completions, 1);
}

TEST_F(TweenTest, JumpRisesToItsHeightOnEachHopAndLandsOnTheEnd) {
    auto* o = scene().CreateObject("jumper");
    const glm::vec3 end(4.0f, 1.0f, -2.0f);
    // Two hops in 60 frames put the peaks at frames 15 and 45 and the touchdown at frame 30. The
    // arc is added to the straight line to the end: at the first peak y is 0.25 * 1 + 2 = 2.25, at
    // the second 0.75 * 1 + 2 = 2.75.
    Tweens::Jump(o->transform, end, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Engine::RunFrames(15);
    glm::vec3 firstPeak = o->transform.position();
    EXPECT_NEAR(firstPeak.y, 0.25f * end.y + 2.0f, 1e-3f) << "top of the first hop, above the line to the end";
    EXPECT_NEAR(firstPeak.x, 1.0f, 1e-3f);
    Engine::RunFrames(15);
    EXPECT_NEAR(o->transform.position().y, 0.5f * end.y, 1e-3f) << "touches down between hops";
    Engine::RunFrames(15);
    EXPECT_NEAR(o->transform.position().y, 0.75f * end.y + 2.0f, 1e-3f);
    Engine::RunFrames(15);
    EXPECT_EQ(o->transform.position(), end);
}

TEST_F(TweenTest, RotationTakesTheShorterArc) {
    auto* o = scene().CreateObject("turner");
    // 270 degrees one way is 90 the other; halfway must be a quarter turn back, not three eighths forward.
    glm::quat end = glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 1, 0));
    Tweens::LocalRotate(o->transform, end, 1.0f).SetEase(Ease::Linear);
    Engine::RunFrames(30);
    glm::quat half = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(o->transform.localRotation, half)), 1.0f, 1e-5f);
    Engine::RunFrames(30);
    // This compares components, so the last frame has to store the given quaternion and not its
    // negation.
    EXPECT_EQ(o->transform.localRotation, end);
}

TEST_F(TweenTest, CallbackMayStartTheNextTweenWhichBeginsNextFrame) {
    auto* p = MakeProbe();
    Tweens::Float(
        p, [p] { return p->value; }, [p](float v) { p->value = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([p] { p->TweenTo(0.0f, 0.5f).SetEase(Ease::Linear); });
    Engine::RunFrames(30);
    // The follow-up tween was created during this same frame; a value below 1 here would mean it
    // had already taken a step.
    EXPECT_EQ(p->value, 1.0f);
    Engine::RunFrames(15);
    EXPECT_NEAR(p->value, 0.5f, 1e-3f);
    Engine::RunFrames(15);
    // Only the second tween was made by TweenTo, so only its end is counted.
    EXPECT_EQ(p->completions, 1);
    EXPECT_EQ(p->value, 0.0f);
}

} // namespace
