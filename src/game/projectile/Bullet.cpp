#include "game/projectile/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/BulletModifier.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void Bullet::Fire() {
    Launch();
    PlayClip(audioProjectileParticle);
    PlayClip(audioMuzzleParticle);
    StartRoutine(RecallAfter(3.0));
}

void Bullet::OnTriggerEnter(Collider* other) {
    // A stopping projectile answers its first contact only.
    if (!coll_ || !coll_->enabled())
        return;
    PlayClip(audioImpactParticle);
    Halt();
    SetShown(impactParticle, true);
    SetShown(projectileParticle, false);
    coll_->SetEnabled(false);
    StopAllRoutines();
    StartRoutine(AfterCollideCor());
    // Taken before the hit: a killing hit untags the enemy, and the modifiers still belong to this contact.
    EnemyComponent* enemy = EnemyOf(other);
    if (!enemy)
        return;
    HurtEnemy(enemy, damge);
    for (BulletModifier* modifier : gameObject()->GetComponents<BulletModifier>())
        modifier->OnHitEnemy(*enemy);
}

Routine Bullet::AfterCollideCor() {
    co_await Wait(0.5);
    SetShown(impactParticle, false);
    SetShown(muzzleParticle, false);
    gameObject()->SetActive(false);
}

} // namespace fw
