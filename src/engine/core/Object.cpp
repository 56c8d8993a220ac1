#include "engine/core/Object.h"

namespace fw {
namespace {
struct Slots {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeList;
    std::vector<bool> alive;
};
// Never destroyed: objects of scenes still alive at exit unregister after
// every other static is gone, and must find the table there.
Slots& Table() {
    static Slots* slots = new Slots;
    return *slots;
}
} // namespace

Object::Object() {
    auto& t = Table();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
        t.alive.push_back(false);
    }
    generation_ = ++t.generations[slot_];
    t.alive[slot_] = true;
}

Object::~Object() {
    auto& t = Table();
    t.alive[slot_] = false;
    t.freeList.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    return slot < t.generations.size() && t.alive[slot] && t.generations[slot] == generation;
}

} // namespace fw
