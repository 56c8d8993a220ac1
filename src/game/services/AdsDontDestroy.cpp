/*
 * Turns an earned rewarded video into its grant. RewardVideo passes the request to AdsController,
 * and Grant runs later from the completion callback, followed by the caller's own action. Grant
 * uses no instance state: it works on the stored preferences and the live GunController.
 */
#include "game/services/AdsDontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/services/AdsController.h"
#include "game/services/BtnAds.h"

namespace fw {

void AdsDontDestroy::Awake() {
    // The early return keeps a second copy from taking over instance, and OnDestroy's check keeps
    // its removal from clearing the first one's pointer.
    if (instance && instance != this) {
        scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsDontDestroy::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsDontDestroy::RewardVideo(const std::string& type, float amount, const std::string& decription,
                                 std::function<void()> successfullAction) {
    if (!AdsController::instance) return;
    // The outcome arrives after this call has returned, so the callback holds its own copies and
    // does not capture this.
    AdsController::instance->ShowRewardedVideo(
        [type, amount, action = std::move(successfullAction)](bool earned) {
            if (!earned) return;
            Grant(type, amount);
            if (action) action();
        },
        nullptr, decription);
}

void AdsDontDestroy::Grant(const std::string& type, float amount) {
    // Only the gun branches read this; for them the amount is a weapon id, so 3.0 means gun 3.
    const int id = static_cast<int>(amount);
    if (type == "coin" || type == "gem") {
        BtnAds::Grant(type, amount);
    } else if (type == "gun") {
        const int current = PlayerPrefs::GetInt(Variable::IdGunCurrent, 1);
        // With gun 1 current and id 4, key 1 becomes 1 and key 4 becomes 0. When both are the same
        // gun, the later write wins and leaves 0.
        PlayerPrefs::SetInt(Variable::GunId + std::to_string(current), 1);
        PlayerPrefs::SetInt(Variable::GunId + std::to_string(id), 0);
        PlayerPrefs::Save();
        if (GunController::ins) GunController::ins->CheckGunWeapon(id);
    } else if (type == "try gun") {
        if (GunController::ins) GunController::ins->TryGun(id);
    }
}

} // namespace fw
