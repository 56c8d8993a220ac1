/*
 * Lists the enemies' indicators and offers adding and removing them to other code through two
 * GameSeams hooks. List order decides who points: Update refreshes the front entry and hides the
 * arrows of the others, while bosses refresh themselves. The remove hook finds the indicator
 * through the pool and calls its SetOff, which comes back here to Remove.
 */
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include "engine/core/GameObject.h"
#include "game/GameSeams.h"
#include "game/data/ObjectPool.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/TargetIndicator.h"

#include <algorithm>

namespace fw {

void TargetIndicatorsUI::Awake() {
    ins = this;
    auto& seams = GameSeams::Get();
    seams.addTargetIndicator = [this](GameObject* enemy, bool isBoss) { AddTargetIndicator(enemy, isBoss); };
    seams.removeTargetIndicator = [this](GameObject* enemy) {
        if (TargetIndicator* indicator = IndicatorOf(enemy)) indicator->SetOff();
    };
}

void TargetIndicatorsUI::Start() {
    if (GameManager::ins) MainCamera = GameManager::ins->mainCamera;
}

void TargetIndicatorsUI::OnDestroy() {
    // If a later instance has run Awake, `ins` and both hooks are its own and must stay.
    if (ins != this) return;
    ins = nullptr;
    auto& seams = GameSeams::Get();
    seams.addTargetIndicator = nullptr;
    seams.removeTargetIndicator = nullptr;
}

TargetIndicator* TargetIndicatorsUI::AddTargetIndicator(GameObject* target, bool isBoss) {
    if (!ObjectPool::ins) return nullptr;
    TargetIndicator* indicator =
        TargetIndicator::TakeFor(ObjectPool::ins->GetPooledIndicator(), target, MainCamera, canvas);
    if (!indicator) return nullptr;
    targetIndicators.push_back(indicator);
    // Has to follow TakeFor, whose Init resets the boss flag.
    if (isBoss) indicator->SetBoss(true);
    return indicator;
}

TargetIndicator* TargetIndicatorsUI::IndicatorOf(const GameObject* target) const {
    if (!target || !ObjectPool::ins) return nullptr;
    // The pool, not the list: an indicator dropped from the list by ClearAllIndicator still
    // points to its enemy until that enemy dies.
    for (GameObject* o : ObjectPool::ins->listIndicator) {
        // An indicator put away by SetActoveOffAllIndicator keeps its old target, so without this
        // check it could be matched while idle in the pool.
        if (!o->activeSelf()) continue;
        auto* indicator = o->GetComponent<TargetIndicator>();
        if (indicator && indicator->target.Get() == target) return indicator;
    }
    return nullptr;
}

void TargetIndicatorsUI::ClearAllIndicator() { targetIndicators.clear(); }

void TargetIndicatorsUI::SetActoveOffAllIndicator() {
    for (TargetIndicator* indicator : targetIndicators) indicator->gameObject()->SetActive(false);
    targetIndicators.clear();
}

void TargetIndicatorsUI::Remove(TargetIndicator* indicator) { std::erase(targetIndicators, indicator); }

void TargetIndicatorsUI::Update() {
    if (targetIndicators.empty() || !GameManager::ins || !GameManager::ins->isShowIndicator) return;
    targetIndicators.front()->UpdateTargetIndicator();
    // Init may already have shown an arrow for an entry added behind the front one, so it is
    // hidden here.
    for (size_t i = 1; i < targetIndicators.size(); ++i)
        if (!targetIndicators[i]->isBoss) targetIndicators[i]->HideOffScreen();
}

} // namespace fw
