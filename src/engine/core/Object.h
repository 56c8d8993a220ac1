#pragma once

#include <cstdint>
#include <vector>

namespace fw {

// Base of everything that lives in a scene. Each object holds a slot in a
// generation-checked table so that code which may outlive a target can ask
// whether it is still alive instead of keeping a dangling pointer.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const { return generation_; }
    static bool IsAlive(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
    uint32_t generation_;
};

// A non-owning reference that turns null once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            slot_ = target->SlotIndex();
            generation_ = target->SlotGeneration();
        }
    }
    T* Get() const { return ptr_ && Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace fw
