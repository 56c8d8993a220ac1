/*
 * Maintains the object tree and carries activity down it. SetActive and SetParent both end in
 * RefreshActive, which combines the parent's state with the object's own flag and goes no deeper
 * where the result is unchanged. Components are switched on and off through the scene, which is
 * told of each one in Attach.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace fw {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // The back pointer and the registration come before activation, because that may run Awake,
    // which can ask for its object or scene.
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_) scene_->ActivateComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    if (now == activeInHierarchy_) return;
    // Stored before any callback runs, so code called from below sees the new state.
    activeInHierarchy_ = now;
    if (now) {
        // Index loop: Awake may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            // A callback may have deactivated this object; the nested call has then already
            // switched its components off, and the rest must stay off.
            if (!activeInHierarchy_) break;
            scene_->ActivateComponent(components_[i].get());
        }
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
    } else {
        // The reverse of activation: children go down before this object's own components.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
        for (size_t i = 0; i < components_.size(); ++i) scene_->DeactivateComponent(components_[i].get());
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // World values must be read while the old parent is still in place, since they depend on it.
    glm::vec3 pos = transform.position();
    glm::quat rot = transform.rotation();
    glm::vec3 scale = transform.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
        // Per axis, a world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis
        // of 0 cannot be divided by, so the world value is used as it is.
        transform.localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                         ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// For "Body/Arm" it takes the first live child named Body, then looks for Arm there only; a second
// Body is not tried. An empty path gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// Begins with the root's own name, whereas Find starts at the children, so the text cannot be
// passed to Find on the root unchanged.
std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

} // namespace fw
