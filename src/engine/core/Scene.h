#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Scene;

// A per-scene service stepped by the frame (physics world, navigation crowd).
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    // After every component's FixedUpdate, once per fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // After Update and the routines of the frame.
    virtual void Update(float /*dt*/) {}

protected:
    Scene& scene_;
};

// Builds an inactive object tree; every Instantiate makes a fresh copy.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;

    GameObject* Instantiate(Scene& scene, GameObject* parent = nullptr) const;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool active = true);
    // Takes effect at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // While building, components wait with Awake until EndBuild, so every
    // manager of a scene exists before any of them wakes.
    void BeginBuild() { building_ = true; }
    void EndBuild();
    bool building() const { return building_; }

    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    int CountActiveWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T> T* GetSystem() {
        if (auto* s = FindSystem<T>()) return s;
        auto s = std::make_unique<T>(*this);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class T> T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Frame phases, called by the engine.
    void RunPendingStarts();
    void FixedUpdate();
    void StepSystemsFixed(float dt);
    void Update();
    void UpdateSystems(float dt);
    void LateUpdate();
    void ProcessDestroys();

    int64_t framesRun() const { return framesRun_; }
    void MarkFrameRun() { ++framesRun_; }

    // Moves a root object and its subtree into another scene (kept across loads).
    void TransferTo(GameObject* root, Scene& target);

private:
    friend class GameObject;
    friend class Component;

    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void DestroyNow(GameObject* o);
    void TearDown();

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Per-frame callers by phase: fixed, update, late.
    std::vector<Component*> phased_[3];
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    bool building_ = false;
    bool behavioursDirty_ = false;
    int64_t framesRun_ = 0;
};

} // namespace fw
