/*
 * Each pointer is taken from the pool, put under the canvas, given its target and listed; Update
 * then moves the listed ones while isShowIndicator is set. Clearing deactivates them and empties
 * the list, so a new set starts from nothing.
 */
#include "game/base/RepairDoorIndicatorUI.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/base/RepairPointer.h"
#include "game/data/ObjectPool.h"
#include "game/stage/GameManager.h"

namespace fw {

void RepairDoorIndicatorUI::Awake() {
    ins = this;
}

void RepairDoorIndicatorUI::Start() {
    if (GameManager::ins)
        mainCamera = GameManager::ins->mainCamera;
}

void RepairDoorIndicatorUI::OnDestroy() {
    if (ins == this)
        ins = nullptr;
}

void RepairDoorIndicatorUI::Update() {
    if (targetIndicators.empty() || !isShowIndicator)
        return;
    for (RepairPointer* p : targetIndicators)
        p->UpdateTargetIndicator();
}

void RepairDoorIndicatorUI::AddTargetIndicator(GameObject* target) {
    if (!ObjectPool::ins || !target)
        return;
    GameObject* o = ObjectPool::ins->GetPooledRepairIndicator();
    if (!o)
        return;
    auto* pointer = o->GetComponent<RepairPointer>();
    if (!pointer) {
        Log::Error("RepairDoorIndicatorUI: the repair pointer template has no RepairPointer");
        return;
    }
    if (pointerCanvas)
        o->SetParent(pointerCanvas, false);
    o->SetActive(true);
    // Init shows the arrow and places it at once, so it stands right even while isShowIndicator is
    // false.
    pointer->Init(target, mainCamera, pointerCanvas);
    targetIndicators.push_back(pointer);
}

void RepairDoorIndicatorUI::ClearAllIndicator() {
    for (RepairPointer* p : targetIndicators)
        p->gameObject()->SetActive(false);
    targetIndicators.clear();
}

// Only the arrows change; isShowIndicator is left alone, so hidden pointers can still follow their
// doors.
void RepairDoorIndicatorUI::SetActiveAllIndicator(bool show) {
    for (RepairPointer* p : targetIndicators)
        p->SetVisible(show);
}

} // namespace fw
