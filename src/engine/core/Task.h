#pragma once

#include <coroutine>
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

template <class T> using TaskStored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T> struct TaskState {
    bool done = false;
    bool failed = false;
    std::string error;
    std::optional<TaskStored<T>> value;
    std::vector<std::coroutine_handle<>> waiters;
    std::vector<std::function<void()>> callbacks;

    void Finish() {
        done = true;
        for (auto h : waiters) MainQueue::Post([h] { h.resume(); });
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
    void await_suspend(std::coroutine_handle<> h) const { state_->waiters.push_back(h); }
    decltype(auto) await_resume() const {
        if (state_->failed) throw TaskError(state_->error);
        if constexpr (!std::is_void_v<T>) return T(*state_->value);
    }

private:
    std::shared_ptr<State> state_;
};

namespace detail {

template <class T> class TaskPromiseCommon {
public:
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
    void return_value(T v) { this->state->SetValue(std::move(v)); }
};

template <> class TaskPromiseBase<void> : public TaskPromiseCommon<void> {
public:
    void return_void() { this->state->SetValue(std::monostate{}); }
};

} // namespace detail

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
