/*
 * Ties a component's enabled flag to its callbacks, and on destruction stops the routines and task
 * frames that still belong to it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace fw {

Component::~Component() {
    Routines::StopAll(this);
    TaskFrames::DestroyOwnedBy(this);
}

Transform& Component::transform() const { return gameObject_->transform; }

Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const { return enableCalled_; }

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Scene* s = scene();
    if (!s) return;
    if (on) {
        if (gameObject_->activeInHierarchy()) s->ActivateComponent(this);
    } else if (enableCalled_) {
        // Cleared before the callback, so isActiveAndEnabled already answers false inside
        // OnDisable.
        enableCalled_ = false;
        OnDisable();
    }
}

} // namespace fw
