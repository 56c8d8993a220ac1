/*
 * Contacts that are not enemies become a null that HurtEnemy ignores.
 */
#include "game/projectile/LightSaber.h"

#include "game/projectile/ProjectileCommon.h"

namespace fw {

void LightSaber::OnTriggerEnter(Collider* other) {
    HurtEnemy(EnemyOf(other), damage);
}

} // namespace fw
