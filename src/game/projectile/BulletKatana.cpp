#include "game/projectile/BulletKatana.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletKatana::Awake() {
    rb_ = gameObject()->GetComponent<Rigidbody>();
    coll_ = gameObject()->GetComponent<Collider>();
}

void BulletKatana::Fire() {
    SetShown(projectileParticle, true);
    SetShown(muzzleParticle, true);
    if (coll_)
        coll_->SetEnabled(true);
    StartRoutine(SetActiveOff());
}

Routine BulletKatana::SetActiveOff() {
    co_await Wait(3.0);
    StopBody(rb_);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, false);
    SetShown(projectileParticle, false);
    SetShown(muzzleParticle, false);
    gameObject()->SetActive(false);
}

Routine BulletKatana::HideHitEffects() {
    co_await Wait(0.5);
    SetShown(impactParticle, false);
    SetShown(muzzleParticle, false);
}

void BulletKatana::OnTriggerEnter(Collider* other) {
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, true);
    // Every contact buys the blade another full lifetime.
    StopAllRoutines();
    StartRoutine(HideHitEffects());
    StartRoutine(SetActiveOff());
    HurtEnemy(EnemyOf(other), damge);
}

} // namespace fw
