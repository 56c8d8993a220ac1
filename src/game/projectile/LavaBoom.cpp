/*
 * Hides its object after a delay; a new delay cancels the pending one, so the last call decides.
 */
#include "game/projectile/LavaBoom.h"

#include "engine/core/GameObject.h"

namespace fw {

void LavaBoom::SetActiveFalseDelay(float timeDelay) {
    StopAllRoutines();
    StartRoutine(HideAfter(timeDelay));
}

void LavaBoom::SetActiveFalse() {
    gameObject()->SetActive(false);
}

Routine LavaBoom::HideAfter(float timeDelay) {
    co_await Wait(timeDelay);
    SetActiveFalse();
}

} // namespace fw
