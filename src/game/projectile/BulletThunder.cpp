#include "game/projectile/BulletThunder.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Visual.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletThunder::StartInit() {
    StopAllRoutines();
    StartRoutine(LifeCor());
}

Routine BulletThunder::LifeCor() {
    SetShown(efx, true);
    co_await Wait(0.2);
    SetShown(efx, false);
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

void BulletThunder::LateUpdate() {
    if (!line || !pos1 || !pos2)
        return;
    line->points = {pos1->transform.position(), pos2->transform.position()};
}

} // namespace fw
