/*
 * Defines the coroutine type for behaviours spread over frames, the values it can co_await, and
 * the scheduler's interface. promise_type turns each awaited value into a stored wait, which the
 * phases of Routines read to decide when to resume. A Routine owns its coroutine frame until Start
 * takes it through Release; from then on callers hold only a RoutineHandle.
 */
#pragma once

#include "engine/core/Task.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace fw {

class Component;

// Awaitables of a timed routine.
struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;
};
struct WaitRealtime {
    explicit WaitRealtime(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// An id, not ownership. Zero means no routine, and ids are not reused, so a handle kept past the
// routine's end just reports as not running.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The update phase serves Scaled, Realtime, NextFrame and Until; EndOfFrame and FixedStep have a
// phase each. None is set while the routine itself runs.
enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, FixedStep, Until };

// A member function returning Routine is a timed behaviour; it starts with
// Component::StartRoutine, which owns it from then on.
class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0.0;
        int64_t frame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body stays unrun until Start has registered an entry for it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the finished frame alive, so Resume can call done() on it and DestroyEntry can
        // free it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // await_transform has already stored the wait, so suspending needs no further work; ready
        // skips the suspension altogether.
        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Suspend await_transform(Wait w);
        Suspend await_transform(WaitRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(EndOfFrame);
        Suspend await_transform(FixedStep);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(RoutineHandle h);

        template <class T> auto await_transform(Task<T> task) {
            struct Awaiter {
                Task<T> task;
                promise_type* promise;
                bool await_ready() const noexcept { return task.IsDone(); }
                void await_suspend(std::coroutine_handle<>) {
                    // Polled by the scheduler, so a routine stopped while waiting is never resumed.
                    promise->SetWait(WaitKind::Until, 0.0);
                    // Captured by value, so the predicate does not refer to the awaiter.
                    auto state = task.StateRef();
                    promise->predicate = [state] { return state->done; };
                }
                decltype(auto) await_resume() const { return task.await_resume(); }
            };
            return Awaiter{std::move(task), this};
        }

        void SetWait(WaitKind k, double until);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    // Frees a routine that was never started; Release leaves nothing here to destroy.
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// The one scheduler of every running routine.
class Routines {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t Count();

    // Frame phases.
    static void RunUpdatePhase();
    static void RunEndOfFramePhase();
    static void RunFixedPhase();

    // Ends every routine; for scene teardown in tests.
    static void Clear();
};

} // namespace fw
