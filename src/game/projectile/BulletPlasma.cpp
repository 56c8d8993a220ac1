/*
 * Shows the blast for 0.02 s and needs nothing from the enemy.
 */
#include "game/projectile/BulletPlasma.h"

namespace fw {

void BulletPlasma::OnHitEnemy(EnemyComponent&) {
    ShowBlast(AOE, 0.02f);
}

} // namespace fw
