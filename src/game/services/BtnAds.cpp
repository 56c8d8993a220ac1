#include "game/services/BtnAds.h"

#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/GameSeams.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/services/AdsController.h"
#include "game/stage/GameManager.h"

namespace fw {

void BtnAds::Start() {
    if (!btnAds) return;
    btnAds->onClick.RemoveAllListeners();
    btnAds->onClick.AddListener([this] { RewardVideo(); });
}

void BtnAds::RewardVideo() {
    if (!AdsController::instance) return;
    // The reward belongs to the player once earned, even if the notice is gone by then.
    AdsController::instance->ShowRewardedVideo(
        [type = type, amount = amount](bool earned) {
            if (earned) Grant(type, amount);
        },
        nullptr, "reward " + type);
}

void BtnAds::Grant(const std::string& type, float amount) {
    auto& seams = GameSeams::Get();
    if (type == "coin") {
        float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + amount;
        // In the normal mode the wallet in memory is the truth while coins sit in a wall, as
        // kill banking has it: the stored count would refund the deposit.
        const int mode = PlayerPrefs::GetInt(Variable::ModePlaying, 1);
        if (GameManager::ins && mode != 2 && mode != 3) {
            GameManager::ins->coinCurrent += amount;
            coins = GameManager::ins->coinCurrent;
        }
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
        PlayerPrefs::Save();
        if (seams.updateCoin) seams.updateCoin(coins);
    } else if (type == "gem") {
        const float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + amount;
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
        PlayerPrefs::Save();
        if (seams.updateGem) seams.updateGem(gems);
    } else if (type == "fix door") {
        if (TowerManager::ins) TowerManager::ins->FixAllDoor();
        if (seams.showBtnFixAll) seams.showBtnFixAll(false);
    }
}

} // namespace fw
