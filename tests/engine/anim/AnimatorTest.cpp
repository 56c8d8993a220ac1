/*
 * Checks the animator's state changes, clock, cross fades and timed events. A fixture builds one
 * object whose animator has three states, and its recorder adds events that append a label to a
 * shared list, so the order and number of calls can be compared. Most tests move time by hand with
 * Advance, which gives exact steps; one runs engine frames instead to include the time scale.
 * States have to be added before events, because an event for an unknown state is refused.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/core/EngineFixture.h"

#include <string>
#include <vector>

using namespace fw;

namespace {

class AnimatorTest : public EngineTest {
protected:
    // Idle is added first and is therefore the state each layer enters. Attack runs once for 1 s,
    // Idle loops each second, and Run loops every 0.5 s with its speed taken from a parameter.
    Animator* Make(int layers = 1) {
        GameObject* o = scene().CreateObject("figure");
        anim = o->AddComponent<Animator>(layers);
        anim->AddState({"Idle", 1.0f, true});
        anim->AddState({"Attack", 1.0f, false});
        anim->AddState({"Run", 0.5f, true, "speedRun"});
        return anim;
    }
    void Record(const std::string& state, float time, Animator::EventTime unit = Animator::EventTime::Normalized,
                int layer = 0) {
        std::string label = state + "@" + std::to_string(time);
        ASSERT_TRUE(anim->AddEvent(state, time, [this, label] { fired.push_back(label); }, unit, layer));
    }
    Animator* anim = nullptr;
    std::vector<std::string> fired;
};

TEST_F(AnimatorTest, EntersTheFirstStateOfEveryLayerWhenActivated) {
    Make(2);
    EXPECT_EQ(anim->CurrentState(0), "Idle");
    EXPECT_EQ(anim->CurrentState(1), "Idle");
    anim->Play("Attack", 1);
    // Switching the object off and on restarts the layer: the Attack played on it is forgotten and
    // its time is back at zero.
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    EXPECT_EQ(anim->CurrentState(1), "Idle");
    EXPECT_EQ(anim->TimeInState(1), 0.0f);
}

TEST_F(AnimatorTest, PlayWithoutLayerDrivesEveryLayerAndTimeFollowsScaledFrames) {
    Make(2);
    anim->Play("Attack");
    Time::timeScale = 0.5f;
    // Sixty frames at half speed give 0.5 s of state time, one second of frames halved by the time
    // scale.
    Engine::RunFrames(60);
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(anim->CurrentState(layer), "Attack");
        EXPECT_NEAR(anim->TimeInState(layer), 0.5f, 1e-3f);
    }
    anim->Play("Run", 0);
    EXPECT_EQ(anim->CurrentState(0), "Run");
    EXPECT_EQ(anim->CurrentState(1), "Attack");
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndLoopingStatesFireEachLoop) {
    Make();
    Record("Attack", 0.5f);
    Record("Idle", 0.25f);
    Record("Idle", 0.3f, Animator::EventTime::Seconds);

    anim->Play("Attack");
    // The steps end at 0.4, 0.6 and 3.6 s. The event at 0.5 fires in the second; Attack does not
    // loop, so the long third step adds nothing.
    anim->Advance(0.4f);
    EXPECT_TRUE(fired.empty());
    anim->Advance(0.2f);
    anim->Advance(3.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"Attack@0.500000"});

    fired.clear();
    anim->Play("Idle");
    anim->Advance(0.25f); // lands exactly on the event
    anim->Advance(0.05f); // and exactly on the one in seconds
    anim->Advance(2.0f);  // two more passes, each passing both times once
    // An event fires in the step that ends on it and not again in the next. The last step runs
    // from 0.3 to 2.3 s and passes 1.25, 1.3, 2.25 and 2.3, which with the first two calls makes
    // six.
    EXPECT_EQ(fired, (std::vector<std::string>{"Idle@0.250000", "Idle@0.300000", "Idle@0.250000", "Idle@0.300000",
                                               "Idle@0.250000", "Idle@0.300000"}));
}

TEST_F(AnimatorTest, EventAtTheStartFiresOnEveryEntryEvenIntoTheSameState) {
    Make();
    Record("Attack", 0.0f);
    anim->Play("Attack");
    anim->Advance(0.1f);
    anim->Advance(0.1f);
    // Fading into the state already playing counts as a new entry: its time restarts and the event
    // at 0 fires a second time.
    anim->CrossFadeInFixedTime("Attack", 0.1f);
    anim->Advance(0.1f);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_NEAR(anim->TimeInState(), 0.1f, 1e-6f);
}

TEST_F(AnimatorTest, AStatePlayedOnTwoLayersCallsItsEventOnce) {
    Make(2);
    // Recorded with the default layer 0, while Play starts Attack on both layers and both pass
    // 0.5.
    Record("Attack", 0.5f);
    anim->Play("Attack");
    anim->Advance(1.0f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AnimatorTest, CrossFadeReportsTheOutgoingStateUntilTheFadeEnds) {
    Make();
    anim->Play("Attack");
    anim->Advance(0.3f);
    anim->CrossFadeInFixedTime("Idle", 0.1f);
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(anim->PreviousState(), "Attack");
    EXPECT_EQ(anim->FadeWeight(), 0.0f);
    // Half of the 0.1 s fade gives weight 0.5. The state being left keeps running meanwhile, from
    // 0.3 to 0.35 s.
    anim->Advance(0.05f);
    EXPECT_NEAR(anim->FadeWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(anim->Layer(0)->previousTime, 0.35f, 1e-5f);
    anim->Advance(0.05f);
    EXPECT_EQ(anim->PreviousState(), "");
    EXPECT_EQ(anim->FadeWeight(), 1.0f);

    // A normalised fade lasts that share of the state being left: half of Run's 0.5 s.
    anim->Play("Run");
    anim->CrossFade("Idle", 0.5f);
    EXPECT_NEAR(anim->Layer(0)->fadeDuration, 0.25f, 1e-6f);
}

TEST_F(AnimatorTest, SpeedParameterScalesOnlyTheStatesThatNameIt) {
    Make();
    Record("Run", 0.5f);
    anim->SetFloat("speedRun", 0.5f);
    anim->Play("Run");
    // 0.4 s at half speed is 0.2 s of state time, or 0.4 of Run's 0.5 s, still short of the event
    // at 0.5. Another 0.1 s brings it to 0.25 s, exactly on the event.
    anim->Advance(0.4f);
    EXPECT_NEAR(anim->TimeInState(), 0.2f, 1e-6f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.4f, 1e-6f);
    EXPECT_TRUE(fired.empty());
    anim->Advance(0.1f);
    EXPECT_EQ(fired.size(), 1u);

    anim->Play("Idle");
    anim->Advance(0.4f);
    EXPECT_NEAR(anim->TimeInState(), 0.4f, 1e-6f);
}

TEST_F(AnimatorTest, AnEventThatLeavesTheStateEndsThatStatesEventsForTheFrame) {
    Make();
    // The callback changes state while the animator is still working through a step that also
    // covers the event at 0.4. That later event is dropped, and Idle begins at zero without
    // receiving the remaining 0.8 s.
    anim->AddEvent("Attack", 0.2f, [this] {
        fired.push_back("switch");
        anim->Play("Idle");
    });
    Record("Attack", 0.4f);
    anim->Play("Attack");
    anim->Advance(1.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"switch"});
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(anim->TimeInState(), 0.0f);
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheObjectOffStopsTheAnimator) {
    Make();
    // Deactivating from inside a callback must take effect at once, so the event at 0.4 in the
    // same step is not called.
    anim->AddEvent("Attack", 0.2f, [this] { anim->gameObject()->SetActive(false); });
    Record("Attack", 0.4f);
    anim->Play("Attack");
    anim->Advance(1.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndTheLayerKeepsItsState) {
    Make();
    anim->Play("Attack");
    anim->Advance(0.2f);
    // The capture is created before the call whose message it should catch.
    LogCapture log;
    anim->CrossFadeInFixedTime("Jump", 0.1f);
    EXPECT_TRUE(log.Contains("no state \"Jump\""));
    EXPECT_EQ(anim->CurrentState(), "Attack");
    EXPECT_NEAR(anim->TimeInState(), 0.2f, 1e-6f);
    EXPECT_FALSE(anim->AddEvent("Jump", 0.1f, [] {}));
}

} // namespace
