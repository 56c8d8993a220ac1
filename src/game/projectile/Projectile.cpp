/*
 * Launch shows the looks and arms the collider; Recall undoes the flight and deactivates the
 * object, at once or through RecallAfter. Awake must run first, since it finds the body and
 * collider they use.
 */
#include "game/projectile/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void Projectile::Awake() {
    rb_ = gameObject()->GetComponent<Rigidbody>();
    coll_ = gameObject()->GetComponent<Collider>();
}

void Projectile::Launch(GameObject* body) {
    SetShown(projectileParticle, true);
    SetShown(muzzleParticle, true);
    SetShown(body, true);
    if (coll_)
        coll_->SetEnabled(true);
}

void Projectile::Halt() {
    StopBody(rb_);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
}

// The root goes last, after its children are reset for the next launch.
void Projectile::Recall(GameObject* body) {
    Halt();
    SetShown(impactParticle, false);
    SetShown(projectileParticle, false);
    SetShown(muzzleParticle, false);
    SetShown(body, false);
    gameObject()->SetActive(false);
}

Routine Projectile::RecallAfter(double seconds, GameObject* body) {
    co_await Wait(seconds);
    Recall(body);
}

} // namespace fw
