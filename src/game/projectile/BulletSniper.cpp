#include "game/projectile/BulletSniper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletSniper::Awake() {
    rb_ = gameObject()->GetComponent<Rigidbody>();
    coll_ = gameObject()->GetComponent<Collider>();
}

void BulletSniper::Fire() {
    SetShown(projectileParticle, true);
    SetShown(muzzleParticle, true);
    SetShown(bullet, true);
    if (coll_)
        coll_->SetEnabled(true);
    StartRoutine(SetActiveOff());
}

Routine BulletSniper::SetActiveOff() {
    co_await Wait(3.0);
    StopBody(rb_);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, false);
    SetShown(projectileParticle, false);
    SetShown(muzzleParticle, false);
    SetShown(bullet, false);
    gameObject()->SetActive(false);
}

void BulletSniper::OnTriggerEnter(Collider* other) {
    SetShown(impactParticle, true);
    HurtEnemy(EnemyOf(other), damge);
}

} // namespace fw
