#include "engine/core/Task.h"

#include <deque>
#include <mutex>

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
