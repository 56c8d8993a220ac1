#include "engine/core/Task.h"

#include <deque>

namespace fw {
namespace {
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}
} // namespace

void MainQueue::Post(std::function<void()> fn) { Queue().push_back(std::move(fn)); }

void MainQueue::RunPending() {
    auto& q = Queue();
    for (size_t n = q.size(); n > 0 && !q.empty(); --n) {
        auto fn = std::move(q.front());
        q.pop_front();
        fn();
    }
}

bool MainQueue::Empty() { return Queue().empty(); }

void MainQueue::Clear() { Queue().clear(); }

} // namespace fw
