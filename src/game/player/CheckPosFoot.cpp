/*
 * Turns the foot trigger's contacts into calls on the rest of the game. A volume is recognised by
 * its tag, and most of the work goes through the function slots of GameSeams, which may be empty
 * and are checked before each call. Stepping on a spot first selects the object that its panel is
 * about, where there is one, and then opens the panel. Stepping off closes it and, for castle,
 * trap and tower spots, clears the selection in TowerManager. Doors, tutorial steps and pickups
 * are dealt with on entry only.
 */
#include "game/player/CheckPosFoot.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/base/Door.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"

#include <functional>

namespace fw {
namespace {

// Calling an empty std::function throws, so an unset slot is skipped.
void Call(const std::function<void()>& slot) {
    if (slot) slot();
}

// The object itself may be null, for example when a volume has no parent, and is passed on as it
// is.
void Call(const std::function<void(GameObject*)>& slot, GameObject* o) {
    if (slot) slot(o);
}

// A tutorial step that this spot completes: stored once, then its hint goes.
void CompleteTutorial(const char* key, const std::function<void()>& hide) {
    // Any stored value but 0 counts as done, so later visits neither save again nor hide the hint
    // again.
    if (PlayerPrefs::GetInt(key, 0) != 0) return;
    PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::Save();
    Call(hide);
}

} // namespace

void CheckPosFoot::OnTriggerEnter(Collider* other) {
    GameObject* volume = other->gameObject();
    GameObject* parent = volume->parent();
    auto& seams = GameSeams::Get();
    if (volume->CompareTag(Variable::TagPosBuildDoor)) {
        // Switched off before BuildDoor runs, so that call has the last word on whether the spot
        // is active.
        volume->SetActive(false);
        if (Door* door = parent ? parent->GetComponent<Door>() : nullptr) door->BuildDoor();
        CompleteTutorial(Variable::TutRepairDoor, seams.hideTutRepair);
    }
    if (volume->CompareTag(Variable::TagPosUpgrade)) {
        Call(seams.showUpgradePanel);
        CompleteTutorial(Variable::TutToUpgradeShop, seams.hideTutToUpgradeShop);
    }
    if (volume->CompareTag(Variable::TagPositionUnlockGun)) {
        // The selection comes before the panel is shown, so the panel opens with its subject
        // already chosen.
        Call(seams.selectItemUnlockGun, parent);
        Call(seams.showUnlockGunPanel);
        Call(seams.hideTutUnlockGun);
    }
    if (volume->CompareTag(Variable::TagPosBuildCastle)) {
        // The castle step of the tutorial is stored by the build itself, not by stepping here.
        if (PlayerPrefs::GetInt(Variable::TutBuildCastle, 0) == 0) Call(seams.hideTutBuildCastle);
        Call(seams.selectCastleDefence, parent);
        Call(seams.showBuildCaslePanel);
    }
    if (volume->CompareTag(Variable::TagPosBuildTrap)) {
        Call(seams.selectTrapBase, parent);
        Call(seams.showBuildTapPanel);
    }
    if (volume->CompareTag(Variable::TagPosUpgradeAI)) Call(seams.showUpgradeAIPanel);
    if (volume->CompareTag(Variable::TagPosUpgradePower)) Call(seams.showUpgradePower);
    if (volume->CompareTag(Variable::TagPosUpgradeTrap)) Call(seams.showUpgradeTrap);
    if (volume->CompareTag(Variable::TagBoombItem)) {
        // This slot takes a bool, which neither Call overload passes, so it is checked by hand.
        if (seams.survivalSetItemBoomb) seams.survivalSetItemBoomb(false);
        volume->SetActive(false);
        // Looked up only if assembly left the link empty, then kept for the next pickup.
        if (!gunController) gunController = gameObject()->GetComponentInParent<GunController>();
        if (gunController) gunController->isEquipBomb = true;
        Call(seams.setOffItemIndicator, volume);
    }
    if (volume->CompareTag(Variable::TagHealthItem)) {
        if (seams.survivalSetItemHealth) seams.survivalSetItemHealth(false);
        Call(seams.healthItemHelath, parent);
        Call(seams.setOffItemIndicator, parent);
    }
    if (volume->CompareTag(Variable::TagPosUpgradeTowerDefence)) {
        // The tower is two levels above this spot, while a castle's building spot lies directly
        // under its castle.
        Call(seams.selectCastleDefence, parent ? parent->parent() : nullptr);
        Call(seams.showUpgradeTower);
    }
}

void CheckPosFoot::OnTriggerExit(Collider* other) {
    GameObject* volume = other->gameObject();
    auto& seams = GameSeams::Get();
    if (volume->CompareTag(Variable::TagPosUpgrade)) Call(seams.hideUpgradePanel);
    if (volume->CompareTag(Variable::TagPositionUnlockGun)) Call(seams.hideUnlockGunPanel);
    if (volume->CompareTag(Variable::TagPosBuildCastle)) {
        Call(seams.hideBuildCaslePanel);
        // Clearing the selection keeps later code from acting on a castle that the character has
        // left.
        if (TowerManager::ins) TowerManager::ins->castleDefence = nullptr;
    }
    if (volume->CompareTag(Variable::TagPosBuildTrap)) {
        Call(seams.hideBuildTrapPanel);
        if (TowerManager::ins) TowerManager::ins->trapBase = nullptr;
    }
    if (volume->CompareTag(Variable::TagPosUpgradeAI)) Call(seams.hideUpgradeAIPanel);
    if (volume->CompareTag(Variable::TagPosUpgradePower)) Call(seams.hideUpgradePower);
    if (volume->CompareTag(Variable::TagPosUpgradeTrap)) Call(seams.hideUpgradeTrap);
    if (volume->CompareTag(Variable::TagPosUpgradeTowerDefence)) {
        // Cleared before the panel is hidden, the reverse of the building spot, so
        // hideUpgradeTower runs with no castle selected.
        if (TowerManager::ins) TowerManager::ins->castleDefence = nullptr;
        Call(seams.hideUpgradeTower);
    }
}

} // namespace fw
