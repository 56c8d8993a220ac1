/*
 * Launches the blade and restarts its timers at every contact, so a hit at 2.9 s moves the recall
 * to 5.9 s.
 */
#include "game/projectile/BulletKatana.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletKatana::Fire() {
    Launch();
    StartRoutine(RecallAfter(3.0));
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
    // The stop above also cancelled any pending hide, so during rapid hits the effects stay until
    // 0.5 s after the last.
    StartRoutine(HideHitEffects());
    StartRoutine(RecallAfter(3.0));
    HurtEnemy(EnemyOf(other), damge);
}

} // namespace fw
