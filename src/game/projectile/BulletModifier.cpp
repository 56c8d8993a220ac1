/*
 * ShowBlast activates the blast at once and leaves the hiding to a routine on this component, so
 * the caller never waits.
 */
#include "game/projectile/BulletModifier.h"

#include "engine/core/GameObject.h"

namespace fw {

void BulletModifier::ShowBlast(GameObject* blast, float seconds) {
    if (!blast)
        return;
    blast->SetActive(true);
    StartRoutine(SetActiveFalseDelay(blast, seconds));
}

Routine BulletModifier::SetActiveFalseDelay(GameObject* blast, float seconds) {
    co_await Wait(seconds);
    blast->SetActive(false);
}

} // namespace fw
