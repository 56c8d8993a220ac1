/*
 * Handles three objects of the base: a chest that hands out the drone, a weapon pedestal that
 * retires once bought, and an upgrade stand that cowers during a stage. The chest and the pedestal
 * read PlayerPrefs in Awake and switch themselves off when their item is already owned. The chest
 * is reached through GameSeams, while TowerManager holds raw pointers to the pedestal and the
 * stands, which they clear when destroyed.
 */
#include "game/base/BasePickups.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/player/PlayerManager.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

// --- ChestUnlockDrone ---

void ChestUnlockDrone::Awake() {
    ins = this;
    seams_.Fill(GameSeams::Get().unlockDrone, [](GameObject* chest) {
        if (auto* c = chest ? chest->GetComponent<ChestUnlockDrone>() : nullptr) c->UnlockDrone();
    });
    // Scenarios open it as the character's touch or the stage-11 end does.
    inspect_.Call("ChestUnlockDrone.UnlockDrone", [this] { UnlockDrone(); });
    inspect_.Field("ChestUnlockDrone.opened", [this] { return opened; });
    if (PlayerPrefs::GetInt(Variable::IsAddDrone, 0) == 1) gameObject()->SetActive(false);
}

void ChestUnlockDrone::OnDestroy() {
    inspect_.Clear();
    seams_.Empty();
    // Another chest may have taken the pointer since, so it is cleared only while it still names
    // this one.
    if (ins == this) ins = nullptr;
}

void ChestUnlockDrone::Start() {
    glm::vec3 landing = transform().position();
    landing.y = 0.0f;
    // The effect object can be gone before the half second is over, so it is held through a Ref
    // and tested when the tween completes.
    Ref<GameObject> ground(EfxCollideGround);
    Tweens::Move(transform(), landing, 0.5f)
        .SetEase(Ease::InSine)
        .OnComplete([ground] {
            if (ground) ground->SetActive(true);
        });
}

void ChestUnlockDrone::UnlockDrone() {
    Show(EfxSight, false);
    // The sight effect goes off even when the drone is already owned, but nothing below runs then.
    // The flag is only read here, not stored.
    if (PlayerPrefs::GetInt(Variable::IsAddDrone, 0) != 0) return;
    if (animator) animator->CrossFadeInFixedTime(Variable::AnimUnlockDrone, 0.1f);
    Show(EfxUnlock, true);
    ++opened;
    if (auto& add = GameSeams::Get().addDrone) add();
}

// --- ItemUnlockGun ---

void ItemUnlockGun::Awake() {
    if (PlayerPrefs::GetInt(Variable::UnlockGun + std::to_string(idGun), 0) != 0) {
        retired_ = true;
        gameObject()->SetActive(false);
    }
}

void ItemUnlockGun::OnDestroy() {
    if (TowerManager::ins && TowerManager::ins->itemUnlockGun == this) TowerManager::ins->itemUnlockGun = nullptr;
}

void ItemUnlockGun::CheckState() {
    PlayerPrefs::SetInt(Variable::UnlockGun + std::to_string(idGun), 1);
    PlayerPrefs::SetInt(Variable::IdGunCurrent, idGun);
    PlayerPrefs::Save();
    // Set at once, while the object itself stays active for another second so that the effect can
    // be seen. In that second retired() is already true.
    retired_ = true;
    Show(model, false);
    Show(efxActive, true);
    StartRoutine(RetireCor());
}

Routine ItemUnlockGun::RetireCor() {
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

// --- ShopUpgrade ---

void ShopUpgrade::Awake() {
    if (auto* tm = TowerManager::ins)
        if (std::find(tm->shopUpgradeList.begin(), tm->shopUpgradeList.end(), this) == tm->shopUpgradeList.end())
            tm->shopUpgradeList.push_back(this);
}

void ShopUpgrade::OnEnable() {
    // A stand enabled in the middle of a stage gets its spot hidden here, without waiting for the
    // next Turn.
    if (posUpgrade) posUpgrade->SetActive(!(TowerManager::ins && TowerManager::ins->isStartGame));
}

void ShopUpgrade::OnDestroy() {
    if (TowerManager::ins) std::erase(TowerManager::ins->shopUpgradeList, this);
}

void ShopUpgrade::HidePosUpgrade(bool show) {
    if (posUpgrade) posUpgrade->SetActive(show);
}

// The state names are kept as bare pointers across the wait, so callers must pass strings that
// outlive it, as literals do.
Routine ShopUpgrade::ScareCor(const char* first, double wait, const char* then) {
    if (animator) animator->CrossFadeInFixedTime(first, 0.1f);
    co_await Wait(wait);
    if (animator) animator->CrossFadeInFixedTime(then, 0.1f);
}

void ShopUpgrade::StartScare() {
    StopRoutine(scareCor_);
    scareCor_ = StartRoutine(ScareCor("Scared_Start", 0.2, "Scared_Loop"));
}

void ShopUpgrade::EndScare() {
    // Without this stop, an EndScare 0.1 s after StartScare would be overridden 0.1 s later by the
    // earlier routine's fade to Scared_Loop.
    StopRoutine(scareCor_);
    scareCor_ = StartRoutine(ScareCor("Scared_End", 0.3, "Table_Idle"));
}

void ShopUpgrade::Turn(bool stageInPlay) {
    if (stageInPlay) {
        StartScare();
        HidePosUpgrade(false);
    } else {
        EndScare();
        HidePosUpgrade(true);
    }
}

} // namespace fw
