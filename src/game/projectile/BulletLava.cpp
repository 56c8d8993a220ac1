/*
 * Moves a pooled lava object to the enemy's position, activates it there and asks it to hide after
 * 5 s; with no pool or no object available, the hit adds nothing.
 */
#include "game/projectile/BulletLava.h"

#include "engine/core/GameObject.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/EnemyComponent.h"
#include "game/projectile/LavaBoom.h"

namespace fw {

void BulletLava::OnHitEnemy(EnemyComponent& enemy) {
    if (!ObjectPool::ins)
        return;
    GameObject* pool = ObjectPool::ins->GetPooledBoomLava();
    if (!pool)
        return;
    pool->transform.SetPosition(enemy.transform().position());
    pool->SetActive(true);
    if (auto* lava = pool->GetComponent<LavaBoom>())
        lava->SetActiveFalseDelay(5.0f);
}

} // namespace fw
