#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace fw {

// The GameSeams slots one component filled: a slot someone already holds (a
// test's double, another copy of the component) is left alone, and on Empty
// only the slots this owner filled go back to empty.
class SeamFills {
public:
    SeamFills() = default;
    SeamFills(const SeamFills&) = delete;
    SeamFills& operator=(const SeamFills&) = delete;
    ~SeamFills() { Empty(); }

    template <class Slot, class Handler> void Fill(Slot& slot, Handler handler) {
        if (slot) return;
        slot = std::move(handler);
        emptiers_.push_back([&slot] { slot = nullptr; });
    }
    void Empty() {
        for (auto& empty : emptiers_) empty();
        emptiers_.clear();
    }

private:
    std::vector<std::function<void()>> emptiers_;
};

} // namespace fw
