/*
 * Flashes the blast for 0.02 s, then puts a pooled acid range where the enemy stands.
 */
#include "game/projectile/BulletAcid.h"

#include "engine/core/GameObject.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/EnemyComponent.h"

namespace fw {

void BulletAcid::OnHitEnemy(EnemyComponent& enemy) {
    ShowBlast(AOE, 0.02f);
    if (!ObjectPool::ins)
        return;
    if (GameObject* pool = ObjectPool::ins->GetPooledAcidRange()) {
        pool->transform.SetPosition(enemy.transform().position());
        // Comes last because activation starts the burn cycle in AcidRange::OnEnable.
        pool->SetActive(true);
    }
}

} // namespace fw
