#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <type_traits>

namespace fw {

class GameObject;
class Transform;
class Scene;
class Collider;

// A behaviour attached to one object. The scene calls the lifecycle in the
// order of the frame; physics callbacks come from the physics step.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
    void StopRoutine(RoutineHandle h) { Routines::Stop(h); }
    void StopAllRoutines() { Routines::StopAll(this); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(Collider*) {}
    virtual void OnCollisionExit(Collider*) {}

    int routineCount_ = 0;
    // Task coroutines this component started that still exist.
    int taskCount_ = 0;

    // Which per-frame callbacks the concrete class overrides; the scene steps only those,
    // so the many components with no per-frame work cost nothing each frame.
    enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    template <class T> static constexpr uint8_t PhasesOf() {
        uint8_t phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= kLateUpdate;
        return phases;
    }

    // The class the component was made as, for hot loops that look for one
    // class among many components: comparing keys costs far less than a
    // dynamic_cast. Exact class only, so it suits classes nobody derives from.
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class T> T* AsExactly() {
        return exactType_ == TypeKey<T>() ? static_cast<T*>(this) : nullptr;
    }

private:
    friend class GameObject;
    friend class Scene;

    const void* exactType_ = nullptr;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    uint8_t phases_ = 0;
};

} // namespace fw
