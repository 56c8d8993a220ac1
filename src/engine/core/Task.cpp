#include "engine/core/Task.h"

#include "engine/core/Component.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace fw {
namespace {
// Network replies are posted from their worker threads, so the queue is locked;
// the work itself always runs outside the lock, on the main thread.
struct Pending {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
};

Pending& Queue() {
    static Pending pending;
    return pending;
}
} // namespace

void MainQueue::Post(std::function<void()> fn) {
    auto& p = Queue();
    std::lock_guard lock(p.mutex);
    p.queue.push_back(std::move(fn));
}

void MainQueue::RunPending() {
    auto& p = Queue();
    size_t n = 0;
    {
        std::lock_guard lock(p.mutex);
        n = p.queue.size();
    }
    for (; n > 0; --n) {
        std::function<void()> fn;
        {
            std::lock_guard lock(p.mutex);
            if (p.queue.empty()) break;
            fn = std::move(p.queue.front());
            p.queue.pop_front();
        }
        fn();
    }
}

bool MainQueue::Empty() {
    auto& p = Queue();
    std::lock_guard lock(p.mutex);
    return p.queue.empty();
}

void MainQueue::Clear() {
    std::deque<std::function<void()>> dropped;
    auto& p = Queue();
    {
        std::lock_guard lock(p.mutex);
        dropped.swap(p.queue);
    }
}

} // namespace fw

namespace fw {
namespace detail {

struct TaskFrameAccess {
    static uint64_t Id(const TaskFrame& f) { return f.id_; }
    static Component*& Owner(TaskFrame& f) { return f.owner_; }
    static bool& Parked(TaskFrame& f) { return f.parked_; }
    static std::coroutine_handle<> Handle(const TaskFrame& f) { return f.handle_; }
};

namespace {
struct FrameTable {
    std::unordered_map<uint64_t, TaskFrame*> byId;
    uint64_t nextId = 1;
};
// Never freed: components of scenes still alive at exit end their tasks after
// every other static is gone.
FrameTable& Frames() {
    static FrameTable* table = new FrameTable;
    return *table;
}

// Ids first: destroying one frame runs destructors that may end or start others.
template <class Pick> void DestroyParked(Pick pick) {
    std::vector<uint64_t> ids;
    for (auto& [id, f] : Frames().byId)
        if (pick(*f)) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = Frames().byId.find(id);
        if (it == Frames().byId.end()) continue;
        TaskFrame& f = *it->second;
        if (TaskFrameAccess::Parked(f)) {
            TaskFrameAccess::Handle(f).destroy();
        } else if (Component*& owner = TaskFrameAccess::Owner(f)) {
            owner->taskCount_--;
            owner = nullptr;
        }
    }
}
} // namespace

TaskFrame::TaskFrame() : id_(Frames().nextId++) { Frames().byId.emplace(id_, this); }

TaskFrame::~TaskFrame() {
    Frames().byId.erase(id_);
    if (owner_) owner_->taskCount_--;
}

void TaskFrame::Adopt(Component* owner) {
    owner_ = owner;
    owner_->taskCount_++;
}

void ResumeWaiter(TaskWaiter waiter) {
    if (waiter.frame != 0) {
        auto it = Frames().byId.find(waiter.frame);
        if (it == Frames().byId.end()) return;
        TaskFrameAccess::Parked(*it->second) = false;
    }
    waiter.handle.resume();
}

} // namespace detail

void TaskFrames::DestroyOwnedBy(Component* owner) {
    if (!owner || owner->taskCount_ == 0) return;
    detail::DestroyParked([owner](detail::TaskFrame& f) { return detail::TaskFrameAccess::Owner(f) == owner; });
}

void TaskFrames::DestroyAll() {
    detail::DestroyParked([](detail::TaskFrame&) { return true; });
}

size_t TaskFrames::Count() { return detail::Frames().byId.size(); }

} // namespace fw
