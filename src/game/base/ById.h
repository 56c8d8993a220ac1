#pragma once

#include <algorithm>
#include <vector>

namespace fw {

// Every live object of a kind, found by its `id`. Registered from construction, so a
// site in a room not built yet (its object inactive) can be looked up too.
template <class T> class ById {
public:
    static T* WithId(int wanted) {
        for (T* t : All())
            if (t->id == wanted) return t;
        return nullptr;
    }

protected:
    ById() { All().push_back(static_cast<T*>(this)); }
    ~ById() { std::erase(All(), static_cast<T*>(this)); }
    ById(const ById&) = delete;
    ById& operator=(const ById&) = delete;

private:
    static std::vector<T*>& All() {
        static std::vector<T*> all;
        return all;
    }
};

} // namespace fw
