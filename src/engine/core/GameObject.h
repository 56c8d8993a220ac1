/*
 * Defines a node of the scene tree that owns its components and finds them by type. Links to
 * parent and children are plain pointers and own nothing. Lookups use dynamic_cast, so asking for
 * a base class also finds derived components; they go in order of attachment and pass over
 * destroyed ones. The searches through children are depth first.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    std::string Path() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // The concrete type is known only here, and both values must be set before Attach, which
        // may activate the component at once. On an active object, Awake can therefore run before
        // the caller gets the pointer.
        static_cast<Component*>(raw)->phases_ = Component::PhasesOf<T>();
        static_cast<Component*>(raw)->exactType_ = Component::TypeKey<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Starts with this object itself and ignores whether the objects on the way up are active.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // By default an inactive object hides its whole subtree, and an inactive start gives null at
    // once. The first child's subtree is searched to the bottom before the second child is looked
    // at.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;

    // Appends to one shared vector, so parents come before their children in the result.
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Held by pointer, so a component keeps its address when the vector grows.
    std::vector<std::unique_ptr<Component>> components_;
    // The object's own switch. It keeps its value while a parent is inactive, so reactivating the
    // parent brings back only the children that were on.
    bool activeSelf_ = true;
    // Starts false even though activeSelf_ is true: components attached before the first
    // RefreshActive are registered but wait for it to be activated.
    bool activeInHierarchy_ = false;
    // Once set, SetActive does nothing, Find skips the object and RefreshActive counts it as
    // inactive.
    bool destroyed_ = false;
};

} // namespace fw
