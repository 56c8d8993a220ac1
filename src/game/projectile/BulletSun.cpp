/*
 * Shows the blast for 0.2 s, then calls the enemy's sun effect.
 */
#include "game/projectile/BulletSun.h"

#include "game/enemy/EnemyComponent.h"

namespace fw {

void BulletSun::OnHitEnemy(EnemyComponent& enemy) {
    ShowBlast(AOE, 0.2f);
    enemy.EffectBySunBullet();
}

} // namespace fw
