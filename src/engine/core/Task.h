#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace fw {

class Component;

// What awaiting a failed task throws inside the awaiting coroutine.
struct TaskError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Continuations of asynchronous steps run here, from the main loop, so a
// completion never re-enters the code that completed it.
class MainQueue {
public:
    static void Post(std::function<void()> fn);
    // Runs what was queued before the call; work posted meanwhile waits for the next call.
    static void RunPending();
    static bool Empty();
    static void Clear();
};

namespace detail {

// The promise side of every task coroutine. A task that a component's member
// function starts (or any task coroutine whose first parameter is a
// component) belongs to that component: when the component is destroyed
// (with its scene or on its own) a task still waiting is destroyed with it,
// locals and all, instead of living on unreachable. Main thread only.
class TaskFrame {
public:
    TaskFrame();
    // The compiler hands a member coroutine's object first. Some compilers
    // deduce it as a reference type, hence the remove_cvref.
    // A lambda coroutine hands its own closure first, still incomplete there, so
    // completeness is asked before the base (is_base_of of an incomplete class is
    // ill-formed, not false).
    template <class Owner, class... Args>
        requires(requires { sizeof(std::remove_cvref_t<Owner>); } &&
                 std::is_base_of_v<Component, std::remove_cvref_t<Owner>>)
    explicit TaskFrame(Owner& owner, Args&...) : TaskFrame() {
        Adopt(static_cast<Component*>(std::addressof(owner)));
    }
    ~TaskFrame();
    TaskFrame(const TaskFrame&) = delete;
    TaskFrame& operator=(const TaskFrame&) = delete;

    // Called as the frame parks on a task; returns the id its wake-up is checked against.
    uint64_t Park(std::coroutine_handle<> self) {
        handle_ = self;
        parked_ = true;
        return id_;
    }

private:
    friend struct TaskFrameAccess;
    void Adopt(Component* owner);

    uint64_t id_;
    Component* owner_ = nullptr;
    std::coroutine_handle<> handle_;
    bool parked_ = false;
};

// A coroutine parked on a task. `frame` is 0 for coroutines that are not tasks
// (they are always resumed); a task frame destroyed meanwhile is skipped.
struct TaskWaiter {
    std::coroutine_handle<> handle;
    uint64_t frame = 0;
};
void ResumeWaiter(TaskWaiter waiter);

template <class T> using TaskStored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T> struct TaskState {
    bool done = false;
    bool failed = false;
    std::string error;
    std::optional<TaskStored<T>> value;
    std::vector<TaskWaiter> waiters;
    std::vector<std::function<void()>> callbacks;

    void Finish() {
        done = true;
        for (auto w : waiters) MainQueue::Post([w] { ResumeWaiter(w); });
        waiters.clear();
        for (auto& cb : callbacks) MainQueue::Post(std::move(cb));
        callbacks.clear();
    }
    void SetValue(TaskStored<T> v) {
        if (done) return;
        value.emplace(std::move(v));
        Finish();
    }
    void SetError(std::string message) {
        if (done) return;
        failed = true;
        error = std::move(message);
        Finish();
    }
};

template <class T> class TaskPromiseBase;

} // namespace detail

// An asynchronous step with a result. It is done at once when its value is
// ready; otherwise awaiters are resumed from the main queue on a later pump.
template <class T = void> class Task {
public:
    using State = detail::TaskState<T>;
    using promise_type = detail::TaskPromiseBase<T>;

    Task() : state_(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    static Task FromResult(detail::TaskStored<T> v = {}) {
        Task t;
        t.state_->SetValue(std::move(v));
        return t;
    }
    static Task FromError(std::string message) {
        Task t;
        t.state_->SetError(std::move(message));
        return t;
    }

    bool IsDone() const { return state_->done; }
    bool Failed() const { return state_->failed; }
    const std::string& Error() const { return state_->error; }

    decltype(auto) Result() const {
        if (!state_->done) throw TaskError("task not finished");
        if (state_->failed) throw TaskError(state_->error);
        if constexpr (!std::is_void_v<T>) return static_cast<T&>(*state_->value);
    }

    // Runs `fn` from the main queue once done (at once if done already).
    void OnComplete(std::function<void()> fn) const {
        if (state_->done)
            fn();
        else
            state_->callbacks.push_back(std::move(fn));
    }

    const std::shared_ptr<State>& StateRef() const { return state_; }

    bool await_ready() const noexcept { return state_->done; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        uint64_t frame = 0;
        if constexpr (std::is_base_of_v<detail::TaskFrame, P>) frame = h.promise().Park(h);
        state_->waiters.push_back({h, frame});
    }
    decltype(auto) await_resume() const {
        if (state_->failed) throw TaskError(state_->error);
        if constexpr (!std::is_void_v<T>) return T(*state_->value);
    }

private:
    std::shared_ptr<State> state_;
};

namespace detail {

template <class T> class TaskPromiseCommon : public TaskFrame {
public:
    using TaskFrame::TaskFrame;
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    Task<T> get_return_object() { return Task<T>(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const std::exception& e) {
            state->SetError(e.what());
        } catch (...) {
            state->SetError("unknown error");
        }
    }
};

template <class T> class TaskPromiseBase : public TaskPromiseCommon<T> {
public:
    using TaskPromiseCommon<T>::TaskPromiseCommon;
    void return_value(T v) { this->state->SetValue(std::move(v)); }
};

template <> class TaskPromiseBase<void> : public TaskPromiseCommon<void> {
public:
    using TaskPromiseCommon<void>::TaskPromiseCommon;
    void return_void() { this->state->SetValue(std::monostate{}); }
};

} // namespace detail

// The task coroutines that exist right now (running or parked).
class TaskFrames {
public:
    // Destroys the parked tasks `owner` started; one running at the moment
    // loses its owner and ends on its own.
    static void DestroyOwnedBy(Component* owner);
    // Destroys every parked task; for the engine reset.
    static void DestroyAll();
    static size_t Count();
};

// For steps completed by callbacks (file reads, web requests, scene loads).
template <class T = void> class TaskCompletionSource {
public:
    Task<T> GetTask() const { return task_; }
    void SetResult(detail::TaskStored<T> v = {}) { task_.StateRef()->SetValue(std::move(v)); }
    void SetError(std::string message) { task_.StateRef()->SetError(std::move(message)); }
    bool IsDone() const { return task_.IsDone(); }

private:
    Task<T> task_;
};

// Pumps the main queue until the task is done; for tools and tests that run
// no frames. Returns false when it gave up.
template <class T> bool RunUntilDone(const Task<T>& task, int maxPumps = 1000) {
    for (int i = 0; i < maxPumps && !task.IsDone(); ++i) MainQueue::RunPending();
    return task.IsDone();
}

} // namespace fw
