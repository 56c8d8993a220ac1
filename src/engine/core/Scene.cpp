/*
 * Owns a scene's objects and takes their components through waking, enabling, starting, updating
 * and destruction. The flags awoken_, enableCalled_, started_ and destroyed_ record how far each
 * component has come and decide which callbacks it still gets. The update lists are walked by
 * index because callbacks may append to them. Destroy only queues; memory is freed in
 * ProcessDestroys or TearDown, so pointers stay valid for the rest of a phase.
 */
#include "engine/core/Scene.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace fw {

// The root is created inactive and returned so unless build switches it on, which leaves the
// caller time to set it up before it wakes.
GameObject* Template::Instantiate(Scene& scene, GameObject* parent) const {
    GameObject* root = scene.CreateObject(name, parent, false);
    if (build) build(*root);
    return root;
}

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { TearDown(); }

// Works in passes over the whole scene: roots are switched off, then routines and tasks end and
// OnDestroy runs, and only then is memory freed, so callbacks still find other components
// allocated.
void Scene::TearDown() {
    building_ = false;
    for (auto& o : objects_) {
        if (o->parent_ == nullptr && o->activeInHierarchy_) {
            o->destroyed_ = true;
            o->RefreshActive(false);
        }
    }
    for (auto& o : objects_) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            Routines::StopAll(c.get());
            TaskFrames::DestroyOwnedBy(c.get());
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
        }
    }
    // Components may hold references into systems until they are gone.
    for (auto& o : objects_) o->components_.clear();
    objects_.clear();
    systems_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent, bool active) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    raw->activeSelf_ = active;
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    // The object is already listed and linked here, so callbacks set off by activation can reach
    // it. A root counts as having an active parent.
    raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

namespace {
// The order must match the indices of phased_: 0 fixed, 1 update, 2 late.
constexpr uint8_t kPhaseBits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
} // namespace

void Scene::RegisterComponent(Component* c) {
    for (int p = 0; p < 3; ++p)
        if (c->phases_ & kPhaseBits[p]) phased_[p].push_back(c);
}

// Awake runs once per component, OnEnable each time it becomes active. Both flags are set before
// their callback, so a nested activation does not repeat it.
void Scene::ActivateComponent(Component* c) {
    if (building_ || c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched its own object off; OnEnable then waits for the next activation.
        if (!c->gameObject_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
        // Switching off and on before the first Start queues the component twice; RunPendingStarts
        // drops the second entry through started_.
        if (!c->started_) QueueStart(c);
    }
}

void Scene::DeactivateComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    // Comes after OnDisable, so routines started there are ended too.
    Routines::StopAll(c);
}

void Scene::QueueStart(Component* c) { pendingStarts_.push_back(c); }

void Scene::EndBuild() {
    building_ = false;
    // A snapshot: an Awake may move its object to the kept scene, which takes
    // it out of this list. Objects made meanwhile wake as they are made.
    std::vector<GameObject*> built;
    built.reserve(objects_.size());
    for (auto& o : objects_) built.push_back(o.get());
    for (GameObject* o : built) {
        if (!o->activeInHierarchy_ || o->destroyed_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            if (!o->activeInHierarchy_) break;
            // Awake may have moved the object, so its present scene is asked, not this one.
            o->scene_->ActivateComponent(o->components_[k].get());
        }
    }
}

void Scene::RunPendingStarts() {
    // Starts may instantiate objects whose components also want a Start.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // A null was left by TransferTo. A component disabled before its Start is dropped here and
        // queued again by its next activation.
        if (!c || c->destroyed_ || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Scene::FixedUpdate() {
    auto& list = phased_[0];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableCalled_) c->FixedUpdate();
    }
}

void Scene::StepSystemsFixed(float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::Update() {
    auto& list = phased_[1];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableCalled_) c->Update();
    }
}

void Scene::UpdateSystems(float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(dt);
}

void Scene::LateUpdate() {
    auto& list = phased_[2];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // The flags are read at call time, so a component disabled during Update gets no
        // LateUpdate in the same frame.
        if (c && c->started_ && c->enableCalled_) c->LateUpdate();
    }
}

// Queuing the same object twice is harmless, as DestroyNow ignores one already destroyed.
void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    pendingDestroyObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    pendingDestroyComponents_.push_back(component);
}

void Scene::DestroyNow(GameObject* o) {
    if (o->destroyed_) return;
    if (o->activeInHierarchy_) o->RefreshActive(false);
    std::vector<GameObject*> subtree{o};
    // The list grows as it is read, giving parents before children: o with children A and B, and
    // A1 under A, yields o, A, B, A1.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* c : subtree[i]->children_) subtree.push_back(c);
    for (auto* obj : subtree) {
        obj->destroyed_ = true;
        obj->activeInHierarchy_ = false;
        for (auto& c : obj->components_) {
            Routines::StopAll(c.get());
            TaskFrames::DestroyOwnedBy(c.get());
            if (!c->destroyed_) {
                c->destroyed_ = true;
                if (c->awoken_) c->OnDestroy();
            }
        }
    }
    if (o->parent_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        o->parent_ = nullptr;
    }
    behavioursDirty_ = true;
}

void Scene::ProcessDestroys() {
    // OnDestroy may queue more, so this repeats until both queues are empty. Each round works on
    // moved-out lists, which new requests cannot disturb.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto* c : comps) {
            if (c->destroyed_) continue;
            DeactivateComponent(c);
            TaskFrames::DestroyOwnedBy(c);
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
            behavioursDirty_ = true;
        }
        for (auto* o : objs) DestroyNow(o);
    }
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    auto gone = [](Component* c) { return c == nullptr || c->destroyed_; };
    // These lists do not own components, so they are purged before the components are freed.
    for (auto& list : phased_) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    // A component destroyed before its first frame never starts; its entry goes
    // with it, since the component itself is freed just below.
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), gone), pendingStarts_.end());
    for (auto& o : objects_) {
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->destroyed_; }), comps.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    // A slash switches the comparison from the plain name to the whole Path(). The first match in
    // list order wins.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (isPath ? o->Path() == nameOrPath : o->name == nameOrPath) return o.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

int Scene::CountActiveWithTag(std::string_view tag) const {
    int n = 0;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) ++n;
    return n;
}

// Hands the objects over one by one, with their phase entries and a waiting Start; awoken_ and
// started_ are left as they are.
void Scene::TransferTo(GameObject* root, Scene& target) {
    if (root->scene_ == &target) return;
    if (root->parent_) root->SetParent(nullptr, true);
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* c : subtree[i]->children_) subtree.push_back(c);
    for (auto* obj : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
        if (it == objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        obj->scene_ = &target;
        for (auto& c : obj->components_) {
            for (auto& list : phased_) {
                auto b = std::find(list.begin(), list.end(), c.get());
                // Nulled, not erased, since a phase may be walking this list by index and would
                // skip a neighbour.
                if (b != list.end()) *b = nullptr;
            }
            auto p = std::find(pendingStarts_.begin(), pendingStarts_.end(), c.get());
            if (p != pendingStarts_.end()) {
                *p = nullptr;
                target.pendingStarts_.push_back(c.get());
            }
            target.RegisterComponent(c.get());
        }
    }
    // Makes the next ProcessDestroys sweep out the nulls.
    behavioursDirty_ = true;
}

} // namespace fw
