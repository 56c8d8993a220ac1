#include "game/projectile/AcidRange.h"

#include "engine/core/GameObject.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void AcidRange::OnEnable() {
    StartRoutine(IntiCor());
}

Routine AcidRange::IntiCor() {
    // Each showing is a fresh contact for every enemy inside.
    for (int burst = 0; burst < 3; ++burst) {
        if (burst > 0) {
            SetShown(RangeAcid, false);
            co_await Wait(1.0);
        }
        SetShown(RangeAcid, true);
        co_await Wait(1.0);
    }
    SetShown(RangeAcid, false);
    gameObject()->SetActive(false);
}

} // namespace fw
