/*
 * Checks how tasks carry results and failures to whoever awaits them, and how long their coroutine
 * frames live. A TaskCompletionSource stands for work that ends later: a test hands its task to a
 * routine or another task, sets the result, then runs frames or RunUntilDone to let the awaiter go
 * on. The later tests count live locals to show which frames end with their component.
 */
#include "EngineFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

using namespace fw;

namespace {

Task<int> Doubled(Task<int> in) {
    int v = co_await in;
    co_return v * 2;
}

// With an input that is ready it runs straight through to the throw, so the task it returns has
// already failed.
Task<int> Thrower(Task<int> in) {
    co_await in;
    throw std::runtime_error("bad row");
}

struct Awaiter : Component {
    int got = 0;
    int64_t frame = -1;
    std::string error;
    bool after = false;
    Routine Use(Task<int> t) {
        // The result and frame are set on success only, while the last flag is set either way,
        // which tells a caught failure from a routine that was ended.
        try {
            got = co_await t;
            frame = Time::frameCount;
        } catch (const TaskError& e) {
            error = e.what();
        }
        after = true;
    }
    Routine Unguarded(Task<int> t) {
        co_await t;
        after = true;
    }
};

TEST_F(EngineTest, ReadyTaskCompletesInTheSameFrame) {
    auto* a = scene().CreateObject("o")->AddComponent<Awaiter>();
    Engine::Tick(0.02);
    a->StartRoutine(a->Use(Task<int>::FromResult(21)));
    // No Tick comes between the start and this check: awaiting a ready task does not put the
    // routine off.
    EXPECT_EQ(a->got, 21);
    EXPECT_EQ(a->frame, 1);
}

TEST_F(EngineTest, LaterTaskResumesItsAwaiterFromTheMainLoop) {
    auto* a = scene().CreateObject("o")->AddComponent<Awaiter>();
    TaskCompletionSource<int> source;
    auto chained = Doubled(source.GetTask());
    a->StartRoutine(a->Use(chained));
    Engine::RunFrames(2);
    EXPECT_FALSE(chained.IsDone());
    source.SetResult(5);
    EXPECT_EQ(a->got, 0) << "completion must not run the awaiter inside the completing call";
    // Running frames lets Doubled turn 5 into 10 and Use pick it up.
    Engine::RunFrames(2);
    EXPECT_EQ(a->got, 10);
}

TEST_F(EngineTest, FailedTaskThrowsInsideTheRoutine) {
    auto* a = scene().CreateObject("o")->AddComponent<Awaiter>();
    auto* b = scene().CreateObject("p")->AddComponent<Awaiter>();
    auto failing = Thrower(Task<int>::FromResult(1));
    ASSERT_TRUE(failing.Failed());
    EXPECT_EQ(failing.Error(), "bad row");
    a->StartRoutine(a->Use(failing));
    EXPECT_EQ(a->error, "bad row");
    EXPECT_TRUE(a->after);
    b->StartRoutine(b->Unguarded(Task<int>::FromError("gone")));
    EXPECT_FALSE(b->after) << "an uncaught failure ends the routine quietly";
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(EngineTest, RunUntilDonePumpsWithoutFrames) {
    TaskCompletionSource<int> source;
    // Queued but not run yet; RunUntilDone has to pump the queue for the result to arrive, and no
    // Tick is called.
    MainQueue::Post([&] { source.SetResult(4); });
    auto t = Doubled(source.GetTask());
    EXPECT_TRUE(RunUntilDone(t));
    EXPECT_EQ(t.Result(), 8);
    TaskCompletionSource<int> never;
    // The limit makes it give up with false on a task that cannot finish.
    EXPECT_FALSE(RunUntilDone(never.GetTask(), 5));
}

// A lambda may be a task coroutine: its closure, handed to the promise first, is
// no component and owns nothing, so the task runs as a free one.
TEST_F(EngineTest, ALambdaTaskRunsLikeAFreeOne) {
    TaskCompletionSource<int> source;
    // No captures: the closure is a temporary, gone once the call returns.
    auto t = [](Task<int> in, int factor) -> Task<int> { co_return factor * co_await in; }(source.GetTask(), 3);
    source.SetResult(7);
    ASSERT_TRUE(RunUntilDone(t));
    EXPECT_EQ(t.Result(), 21);
}

// Counts the locals of waiting coroutines that are still alive.
int liveLocals = 0;
// Raised just past each co_await in Loader, so it tells whether a waiting frame was ever resumed.
int resumedAfterTheEnd = 0;
struct Local {
    Local() { ++liveLocals; }
    ~Local() { --liveLocals; }
    // A copy would lower the count without ever having raised it.
    Local(const Local&) = delete;
};

// Waits on things that never come: a task nobody completes, a condition that
// stays false, another routine waiting on the task, a task waiting on a task.
struct Loader : Component {
    Routine OnTask(Task<int> t) {
        Local l;
        co_await t;
        ++resumedAfterTheEnd;
    }
    Routine OnUntil() {
        Local l;
        co_await WaitUntil([] { return false; });
        ++resumedAfterTheEnd;
    }
    Routine OnRoutine(Task<int> t) {
        Local l;
        co_await StartRoutine(OnTask(t));
        ++resumedAfterTheEnd;
    }
    // Called directly and not through StartRoutine, yet its frame still belongs to the component.
    Task<> Load(Task<int> t) {
        Local l;
        co_await t;
        ++resumedAfterTheEnd;
    }
    Task<> LoadNested(Task<int> t) {
        Local l;
        co_await Load(t);
        ++resumedAfterTheEnd;
    }
};

TEST_F(EngineTest, WhatAComponentAwaitsEndsWithItsSceneOrItsObject) {
    SceneManager::Register("Next", [](Scene&) {});
    for (bool unloadScene : {true, false}) {
        SCOPED_TRACE(unloadScene ? "scene unloaded" : "object destroyed");
        Engine::ResetForTests();
        liveLocals = 0;
        resumedAfterTheEnd = 0;
        TaskCompletionSource<int> never;
        auto* o = scene().CreateObject("loader");
        auto* l = o->AddComponent<Loader>();
        Engine::Tick(0.02);
        l->StartRoutine(l->OnTask(never.GetTask()));
        l->StartRoutine(l->OnUntil());
        l->StartRoutine(l->OnRoutine(never.GetTask()));
        Task<> load = l->Load(never.GetTask());
        Task<> nested = l->LoadNested(never.GetTask());
        Engine::RunFrames(3);
        // OnTask, OnUntil and Load hold one Local each; OnRoutine and LoadNested hold two, their
        // own and that of what they start: 3 + 4 = 7.
        ASSERT_EQ(liveLocals, 7) << "four routines and three task frames wait";
        if (unloadScene)
            SceneManager::LoadScene("Next");
        else
            scene().Destroy(o);
        Engine::Tick(0.02);
        EXPECT_EQ(liveLocals, 0) << "every waiting frame is destroyed with its owner";
        EXPECT_EQ(TaskFrames::Count(), 0u);
        // Completing what they awaited afterwards wakes nothing that is gone.
        never.SetResult(1);
        Engine::RunFrames(3);
        EXPECT_EQ(resumedAfterTheEnd, 0);
        // The handles outlive the frames they stood for and go on reporting not done.
        EXPECT_FALSE(load.IsDone());
        EXPECT_FALSE(nested.IsDone());
    }
}

TEST_F(EngineTest, ATaskOfAComponentOutlivesItsDeactivation) {
    liveLocals = 0;
    resumedAfterTheEnd = 0;
    TaskCompletionSource<int> source;
    auto* o = scene().CreateObject("loader");
    Task<> load = o->AddComponent<Loader>()->Load(source.GetTask());
    // Routines end when their object is deactivated; a task goes on, because the component still
    // exists.
    o->SetActive(false);
    source.SetResult(1);
    Engine::RunFrames(2);
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(resumedAfterTheEnd, 1);
    EXPECT_EQ(liveLocals, 0);
}

} // namespace
