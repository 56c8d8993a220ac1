/*
 * The first call heals, shuts the trigger and swaps the model for the effect; taken_ turns later
 * calls away, and a second later the object goes inactive.
 */
#include "game/base/HealthItem.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerManager.h"

namespace fw {

void HealthItem::Helath() {
    if (taken_) return;
    taken_ = true;
    if (PlayerManager::ins) PlayerManager::ins->Heal();
    if (trigger) trigger->SetActive(false);
    if (efxHealth) efxHealth->SetActive(true);
    if (ModelHealth) ModelHealth->SetActive(false);
    StartRoutine(HideLater());
}

Routine HealthItem::HideLater() {
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

} // namespace fw
