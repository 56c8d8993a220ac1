#include "EngineFixture.h"

#include "engine/core/Task.h"
#include "engine/core/Time.h"

using namespace fw;

namespace {

Task<int> Doubled(Task<int> in) {
    int v = co_await in;
    co_return v * 2;
}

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
    MainQueue::Post([&] { source.SetResult(4); });
    auto t = Doubled(source.GetTask());
    EXPECT_TRUE(RunUntilDone(t));
    EXPECT_EQ(t.Result(), 8);
    TaskCompletionSource<int> never;
    EXPECT_FALSE(RunUntilDone(never.GetTask(), 5));
}

} // namespace
