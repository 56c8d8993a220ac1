/*
 * Turns pushes into velocity or a pending force sum, and registers the body with the scene's
 * PhysicsWorld while enabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace fw {

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor on mass keeps the division finite: at zero mass an impulse of 1 adds 10000.
    if (mode == ForceMode::Impulse)
        velocity_ += force / std::max(mass, 1e-4f);
    else
        pendingForce_ += force;
}

void Rigidbody::OnEnable() { scene()->GetSystem<PhysicsWorld>()->Register(this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->Unregister(this);
}

} // namespace fw
