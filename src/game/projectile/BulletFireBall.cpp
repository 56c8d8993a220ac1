/*
 * Shows the blast for 0.1 s, then triggers the enemy's own reaction.
 */
#include "game/projectile/BulletFireBall.h"

#include "game/enemy/EnemyComponent.h"

namespace fw {

void BulletFireBall::OnHitEnemy(EnemyComponent& enemy) {
    ShowBlast(AOE, 0.1f);
    enemy.EffectByFireBallGun();
}

} // namespace fw
