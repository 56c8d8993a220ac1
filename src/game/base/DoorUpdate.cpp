#include "game/base/DoorUpdate.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/base/BaseTower.h"
#include "game/base/DataManager.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"

#include <algorithm>

namespace fw {

void DoorUpdate::Start() {
    EndGame();
}

void DoorUpdate::EndGame() {
    if (CirCleCoin)
        CirCleCoin->SetActive(true);
    if (wallUpdate)
        wallUpdate->tag = Variable::TagWallUpdate;
}

void DoorUpdate::ShowFill(int coinCurrent, int coinTotal) {
    // Shown as deposited only what lies within the price, so no stored value can overflow the difference.
    int total = std::max(coinTotal, 0);
    int deposited = std::clamp(coinCurrent, 0, total);
    if (coinCountTpUpdateText)
        coinCountTpUpdateText->text = FormatNumber(total - deposited);
    float fill = total > 0 ? static_cast<float>(deposited) / static_cast<float>(total) : 1.0f;
    if (slideComplete)
        slideComplete->transform.localScale = glm::vec3(1.0f, fill, 1.0f);
}

void DoorUpdate::ShowCoinCurrent(int coinCurrent, int coinTotal) {
    ShowFill(coinCurrent, coinTotal);
}

void DoorUpdate::UpdateCoin(int coinAdd) {
    // Once paid the spot takes nothing more, so the room is built once.
    if (isEnoughToUpdate || coinAdd <= 0)
        return;
    coinCountToUpdateCurrent += coinAdd;
    if (coinCountToUpdateCurrent == coinCountToUpdateTotal) {
        StartRoutine(BuildCor());
        isEnoughToUpdate = true;
        if (PlayerPrefs::GetInt(Variable::TutBuildBase, 0) == 0) {
            PlayerPrefs::SetInt(Variable::TutBuildBase, 1);
            PlayerPrefs::Save();
            if (auto& hide = GameSeams::Get().hideTutBuildBase)
                hide();
        }
    }
    ShowFill(coinCountToUpdateCurrent, coinCountToUpdateTotal);
}

Routine DoorUpdate::BuildCor() {
    if (GameObject* ring = CirCleCoin) {
        Tweens::Scale(ring->transform, 0.0f, 0.3f).SetEase(Ease::InOutSine).OnComplete([r = Ref<GameObject>(ring)] {
            if (r)
                r->transform.localScale = glm::vec3(1.0f);
        });
    }
    MissionManager::IncreaseStatMission(Variable::UnlockBaseAchievement);
    MissionManager::IncreaseStatMission(Variable::UnlockRoomDaily);
    co_await Wait(0.3);
    BuildRoom();
}

void DoorUpdate::BuildPaid() {
    // Its price and missions were counted when it was paid; only the building was cut short.
    isEnoughToUpdate = true;
    BuildRoom();
}

void DoorUpdate::BuildRoom() {
    GameObject* room = baseUpdate;
    if (!room) {
        Log::Error("DoorUpdate: the spot on " + gameObject()->Path() + " has no room to build");
        return;
    }
    // The room grows back to the size it has in the scene.
    glm::vec3 built = room->transform.localScale;
    room->transform.localScale = glm::vec3(0.0f);
    // The navmesh is built again once the room has its size: built at once, its
    // walls would go in at zero size and enemies would walk through them.
    Tweens::Scale(room->transform, built, 0.6f).SetEase(Ease::InOutSine).OnComplete([] {
        if (TowerManager::ins)
            NavMeshWorld::Of(*TowerManager::ins->scene()).Build();
        // Grown, its spots stand where they will stay.
        if (auto& built = GameSeams::Get().roomBuilt)
            built();
    });
    auto* tower = room->GetComponent<BaseTower>();
    if (tower && tower->buildBaseEfx)
        tower->buildBaseEfx->SetActive(true);
    room->SetActive(true);
    if (tower)
        tower->isActive = true;
    // Turning this side into a passage hides this spot, which ends the build
    // routine at its next wait; everything below runs in this same step.
    if (TowerManager::ins) {
        TowerManager::ins->UpdateAllBase();
        if (!TowerManager::ins->isStartGame)
            TowerManager::ins->CheckFixAllDoor();
    }
    if (DataManager::ins)
        DataManager::ins->SaveData();
}

} // namespace fw
