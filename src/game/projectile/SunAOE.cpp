/*
 * Runs the blast as one timed routine that each start cancels and begins again, hiding the object
 * after 2.2 s.
 */
#include "game/projectile/SunAOE.h"

#include "engine/core/GameObject.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void SunAOE::StartInit() {
    StopAllRoutines();
    StartRoutine(InitCor());
}

Routine SunAOE::InitCor() {
    SetShown(rangeDamge, true);
    co_await Wait(0.2);
    SetShown(rangeDamge, false);
    co_await Wait(2.0);
    gameObject()->SetActive(false);
}

} // namespace fw
