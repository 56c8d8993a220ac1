/*
 * Ties a collider's life to its scene's physics world: enabling registers it, disabling or
 * destroying unregisters it, and world_, cleared on unregistering, makes the second call do
 * nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr; }

void Collider::OnEnable() { scene()->GetSystem<PhysicsWorld>()->Register(this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

} // namespace fw
