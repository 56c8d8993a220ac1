/*
 * Shows the blast for 0.02 s, then applies the freezer effect.
 */
#include "game/projectile/BulletSnow.h"

#include "game/enemy/EnemyComponent.h"

namespace fw {

void BulletSnow::OnHitEnemy(EnemyComponent& enemy) {
    ShowBlast(AOE, 0.02f);
    enemy.EffectByFreezerGun();
}

} // namespace fw
