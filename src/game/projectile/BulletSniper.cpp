/*
 * A contact touches neither the slug's motion nor its timer, so the recall started in Fire still
 * ends the flight after 3 s.
 */
#include "game/projectile/BulletSniper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletSniper::Fire() {
    Launch(bullet);
    StartRoutine(RecallAfter(3.0, bullet));
}

void BulletSniper::OnTriggerEnter(Collider* other) {
    SetShown(impactParticle, true);
    HurtEnemy(EnemyOf(other), damge);
}

} // namespace fw
