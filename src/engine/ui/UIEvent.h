#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

// A list of listeners the game wires at scene start, often removing all and adding
// one again. Invoke calls the listeners present when it began, so a listener that
// adds or removes listeners changes only the next invocation.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::make_shared<Listener>(std::move(listener))});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (*e.listener)
                (*e.listener)(args...);
    }

private:
    struct Entry {
        int id;
        // Shared, so the snapshot calls the listener itself and a listener with state keeps it.
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

} // namespace fw
