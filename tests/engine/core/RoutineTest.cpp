/*
 * Checks when waiting routines resume and when they end. Probe and its siblings note the time,
 * frame or step count at a resumption in plain fields, and the tests run frames and read those
 * fields afterwards. Scaled waits follow Time::timeScale and realtime ones do not. Deactivating
 * the object ends its routines, and their locals go with them.
 */
#include "EngineFixture.h"

#include "engine/core/Time.h"

#include <memory>

using namespace fw;

namespace {

struct Probe : Component {
    int steps = 0;
    // Below zero means the routine has not resumed; the tests rely on that.
    double resumedAt = -1;
    double resumedAtReal = -1;
    int64_t resumedFrame = -1;

    Routine WaitScaled(double s) {
        co_await Wait(s);
        resumedAt = Time::time;
        resumedAtReal = Time::realtimeSinceStartup;
        resumedFrame = Time::frameCount;
    }
    Routine WaitReal(double s) {
        co_await WaitRealtime(s);
        resumedAtReal = Time::realtimeSinceStartup;
    }
    Routine Counter() {
        while (true) {
            ++steps;
            co_await NextFrame();
        }
    }
    // The token lives in the coroutine's frame, as parameter and as local, so a weak pointer to it
    // expires only once that frame is destroyed.
    Routine Guarded(std::shared_ptr<int> token) {
        auto keep = token;
        co_await Wait(100);
        ++steps;
    }
};

TEST_F(EngineTest, ScaledWaitResumesInFirstFrameThatReachesItsEnd) {
    auto* p = scene().CreateObject("o")->AddComponent<Probe>();
    p->StartRoutine(p->WaitScaled(0.1));
    // Five frames of 1/60 s reach 0.083 s, short of 0.1; the sixth gets there.
    Engine::RunFrames(5);
    EXPECT_LT(p->resumedAt, 0);
    Engine::RunFrames(1);
    EXPECT_NEAR(p->resumedAt, 0.1, 1e-6);
}

TEST_F(EngineTest, WaitOfZeroResumesNextFrame) {
    auto* p = scene().CreateObject("o")->AddComponent<Probe>();
    Engine::Tick(1.0 / 60);
    p->StartRoutine(p->WaitScaled(0));
    EXPECT_EQ(p->resumedFrame, -1);
    Engine::Tick(1.0 / 60);
    // The routine started in frame 1, so even a zero wait gives up the rest of that frame and
    // resumes in frame 2.
    EXPECT_EQ(p->resumedFrame, 2);
}

TEST_F(EngineTest, TimeScaleStretchesScaledWaitsButNotRealtimeOnes) {
    auto* p = scene().CreateObject("o")->AddComponent<Probe>();
    auto* q = scene().CreateObject("q")->AddComponent<Probe>();
    Time::timeScale = 0.1f;
    p->StartRoutine(p->WaitScaled(0.2));
    q->StartRoutine(q->WaitReal(0.5));
    // 200 frames are about 3.3 s of real time, enough for the 2 s that the scaled wait takes; each
    // wait may overrun its end by one frame.
    Engine::RunFrames(200);
    EXPECT_NEAR(p->resumedAtReal, 2.0, 1.0 / 60 + 1e-6) << "0.2 s of scaled time at 0.1 takes 2 s";
    EXPECT_NEAR(q->resumedAtReal, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(EngineTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    auto* p = scene().CreateObject("o")->AddComponent<Probe>();
    auto* q = scene().CreateObject("q")->AddComponent<Probe>();
    Time::timeScale = 0;
    p->StartRoutine(p->WaitScaled(0.01));
    q->StartRoutine(q->WaitReal(0.1));
    double fixedBefore = Time::fixedTime;
    Engine::RunFrames(60);
    EXPECT_LT(p->resumedAt, 0);
    EXPECT_GT(q->resumedAtReal, 0);
    EXPECT_EQ(Time::fixedTime, fixedBefore);
    EXPECT_EQ(Time::time, 0.0);
}

TEST_F(EngineTest, DeltaIsCappedAtAThirdOfASecond) {
    Engine::Tick(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 2.0f);
    // 16 steps of 0.02 s make 0.32; a seventeenth would need 0.34, more than the 0.333 allowed.
    EXPECT_NEAR(Time::fixedTime, 0.32, 1e-9) << "sixteen fixed steps fit in the capped frame";
}

TEST_F(EngineTest, DeactivationEndsRoutinesAndDestroysTheirLocals) {
    auto* o = scene().CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    // Moved in, so that the test keeps no owner of its own.
    auto h = p->StartRoutine(p->Guarded(std::move(token)));
    p->StartRoutine(p->Counter());
    EXPECT_TRUE(Routines::IsRunning(h));
    EXPECT_FALSE(watch.expired());
    Engine::RunFrames(3);
    int counted = p->steps;
    o->SetActive(false);
    EXPECT_FALSE(Routines::IsRunning(h));
    EXPECT_TRUE(watch.expired()) << "the coroutine frame and its locals are gone";
    // Activating again does not revive a routine that deactivation ended.
    o->SetActive(true);
    Engine::RunFrames(3);
    EXPECT_EQ(p->steps, counted);
}

TEST_F(EngineTest, StopRoutineAndStopAll) {
    auto* p = scene().CreateObject("o")->AddComponent<Probe>();
    auto h = p->StartRoutine(p->Counter());
    Engine::RunFrames(2);
    p->StopRoutine(h);
    int at = p->steps;
    Engine::RunFrames(2);
    EXPECT_EQ(p->steps, at);
    p->StartRoutine(p->Counter());
    p->StartRoutine(p->Counter());
    p->StopAllRoutines();
    EXPECT_EQ(Routines::Count(), 0u);
}

struct Phases : Component {
    std::vector<std::string> seen;
    Routine EndOfFrameThenFixed() {
        co_await EndOfFrame();
        seen.push_back("eof@" + std::to_string(Time::frameCount));
        co_await FixedStep();
        seen.push_back(std::string("fixed:") + (Time::inFixedTimeStep ? "in" : "out"));
        bool flag = false;
        int frames = 0;
        // Captures by reference hold across the waits because both locals stay in the suspended
        // frame. The condition comes true at its third check.
        co_await WaitUntil([&] {
            ++frames;
            flag = frames >= 3;
            return flag;
        });
        seen.push_back("until@" + std::to_string(Time::frameCount));
    }
};

TEST_F(EngineTest, EndOfFrameFixedStepAndWaitUntil) {
    auto* p = scene().CreateObject("o")->AddComponent<Phases>();
    Engine::Tick(0.02);
    p->StartRoutine(p->EndOfFrameThenFixed());
    EXPECT_TRUE(p->seen.empty());
    Engine::Tick(0.02);
    Engine::RunFrames(6, 0.02);
    ASSERT_EQ(p->seen.size(), 3u);
    EXPECT_EQ(p->seen[0], "eof@2");
    EXPECT_EQ(p->seen[1], "fixed:in");
}

struct Nested : Component {
    bool childDone = false;
    bool parentDone = false;
    Routine Child() {
        co_await Wait(0.05);
        childDone = true;
    }
    Routine Parent() {
        co_await StartRoutine(Child());
        // Copies the child's flag, so it is true only when the child finished before the parent
        // went on.
        parentDone = childDone;
    }
};

TEST_F(EngineTest, RoutineCanAwaitAnotherRoutine) {
    auto* p = scene().CreateObject("o")->AddComponent<Nested>();
    p->StartRoutine(p->Parent());
    Engine::RunFrames(10);
    EXPECT_TRUE(p->parentDone);
}

} // namespace
