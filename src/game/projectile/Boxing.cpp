/*
 * Fire passes bullet to both the launch and the 0.3 s recall. A contact neither halts the glove
 * nor ends that timer, so one punch can hurt several enemies.
 */
#include "game/projectile/Boxing.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/EnemyComponent.h"
#include "game/projectile/HitEffect.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void Boxing::Fire() {
    Launch(bullet);
    StartRoutine(RecallAfter(0.3, bullet));
}

void Boxing::OnTriggerEnter(Collider* other) {
    SetShown(impactParticle, true);
    EnemyComponent* enemy = EnemyOf(other);
    if (!enemy)
        return;
    HurtEnemy(enemy, damge);
    if (!ObjectPool::ins)
        return;
    if (GameObject* marker = ObjectPool::ins->GetPooledHitEffect()) {
        // Placed before activation, so the marker does not appear at its previous spot; the offset
        // is in world axes.
        marker->transform.SetPosition(enemy->transform().position() + vectorAdd);
        marker->SetActive(true);
        if (auto* effect = marker->GetComponent<HitEffect>())
            effect->Init();
    }
}

} // namespace fw
