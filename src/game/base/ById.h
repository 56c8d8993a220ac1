#pragma once

#include <algorithm>
#include <vector>

namespace fw {

// Every live object of a kind, found by its `id`. Registered from construction, so a
// site in a room not built yet (its object inactive) can be looked up too.
template <class T> class ById {
public:
    static T* WithId(int wanted) {
        for (ById* entry : All()) {
            T* t = static_cast<T*>(entry);
            if (t->id == wanted) return t;
        }
        return nullptr;
    }

protected:
    // The base is stored, not the object: while this runs the object is not a T yet
    // (and no longer one in the destructor), so it is only cast once it is whole.
    ById() { All().push_back(this); }
    ~ById() { std::erase(All(), this); }
    ById(const ById&) = delete;
    ById& operator=(const ById&) = delete;

private:
    static std::vector<ById*>& All() {
        static std::vector<ById*> all;
        return all;
    }
};

} // namespace fw
