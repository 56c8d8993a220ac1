/*
 * Hands out pooled indicators for pickups and refreshes the listed ones each frame. An indicator
 * joins the list once TakeFor has set it up, and leaves it through its own SetOff, which calls
 * Remove, or when the whole list is switched off.
 */
#include "game/ui/indicators/ItemIndicatorsUI.h"

#include "engine/core/GameObject.h"
#include "game/data/ObjectPool.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/TargetIndicator.h"

#include <algorithm>

namespace fw {

void ItemIndicatorsUI::Awake() { ins = this; }

void ItemIndicatorsUI::Start() {
    if (GameManager::ins) MainCamera = GameManager::ins->mainCamera;
}

void ItemIndicatorsUI::OnDestroy() {
    if (ins == this) ins = nullptr;
}

TargetIndicator* ItemIndicatorsUI::AddTargetIndicator(GameObject* target, int type) {
    if (!ObjectPool::ins) return nullptr;
    GameObject* pooled =
        type != 0 ? ObjectPool::ins->GetPooledHealthItemIndicator() : ObjectPool::ins->GetPooledBombItemIndicator();
    TargetIndicator* indicator = TargetIndicator::TakeFor(pooled, target, MainCamera, canvas);
    if (indicator) targetIndicators.push_back(indicator);
    return indicator;
}

void ItemIndicatorsUI::SetActoveOffAllIndicator() {
    // Switched off directly, since SetOff would erase from this list while the loop walks it.
    for (TargetIndicator* indicator : targetIndicators) indicator->gameObject()->SetActive(false);
    targetIndicators.clear();
}

// SetOff calls this for enemy indicators too; one that is not listed changes nothing.
void ItemIndicatorsUI::Remove(TargetIndicator* indicator) { std::erase(targetIndicators, indicator); }

void ItemIndicatorsUI::Update() {
    for (TargetIndicator* indicator : targetIndicators) indicator->UpdateTargetIndicator();
}

} // namespace fw
