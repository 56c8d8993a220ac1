/*
 * Shows one day of the reward calendar and pays its free and VIP rewards. LoadData stores the day
 * and its amounts, and the two claims pay from those stored values, so it has to run first; until
 * then the day is 0 and both claims turn back. A claim tests the day's flag in PlayerPrefs, pays,
 * sets the flag, saves and shrinks its button. The VIP claim may have to wait for the weapon
 * table, so it also guards against a second press in the meantime.
 */
#include "game/economy/DailyRewardPiece.h"

#include "engine/core/Format.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/CoinMoveUI.h"
#include "game/economy/MissionUIManager.h"
#include "game/economy/PieceKit.h"
#include "game/player/GunController.h"

namespace fw {
namespace {

using piece::Burst;
using piece::SetActive;
using piece::Times;

std::string Day(const char* key, int day) {
    return key + std::to_string(day);
}

} // namespace

bool DailyRewardPiece::GunOwned(int gun, int rowStatus) {
    const std::string key = Variable::GunId + std::to_string(gun);
    // A saved status wins over the table: with 0 in the row but 2 saved, the gun is not owned.
    const int status = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key, -1) : rowStatus;
    return status == 0 || status == 1;
}

void DailyRewardPiece::Awake() {
    auto bind = [this](Button* button, auto handler) {
        if (!button)
            return;
        button->onClick.RemoveAllListeners();
        // The listener holds a Ref, so a press after this piece is gone does nothing.
        button->onClick.AddListener([self = Ref<DailyRewardPiece>(this), handler] {
            if (self)
                handler(*self.Get());
        });
    };
    bind(btnFree, [](DailyRewardPiece& p) { p.ClaimFree(); });
    bind(btnVIP, [](DailyRewardPiece& p) { p.ClainVIP(); });
}

void DailyRewardPiece::LoadData(bool isActive, float coinReward, float gemReward, int gunReward, int dayIndex) {
    const int current = MissionUIManager::CalendarDay();
    SetActive(lastDayImg, dayIndex < current);
    SetActive(currentDayImg, false);
    // Cleared because a piece can be loaded again: gems left from an earlier day would make
    // ClainVIP pay them instead of a gun.
    gem = 0.0f;
    gunId = 0;
    const bool paysVip = gemReward > 0.0f || gunReward > 0;
    if (isActive) {
        SetActive(bgActiveFREE, false);
        SetActive(bgActiveVIP, false);
        SetActive(btnVIP, paysVip && PlayerPrefs::GetInt(Day(Variable::DailyRewardVIP, dayIndex), 0) != 1);
        SetActive(btnFree, PlayerPrefs::GetInt(Day(Variable::DailyRewardFree, dayIndex), 0) != 1);
    } else {
        SetActive(bgActiveFREE, true);
        SetActive(bgActiveVIP, true);
        SetActive(btnVIP, false);
        SetActive(btnFree, false);
    }
    // Gems come before a gun: a day given 5 gems and gun 3 shows and pays the gems, and gunId
    // stays 0.
    if (gemReward > 0.0f) {
        if (imgRewardVIP) {
            imgRewardVIP->SetActive(true);
            imgRewardVIP->sprite = spriteGem;
        }
        if (textAmoutVIP)
            textAmoutVIP->text = Times(gemReward);
        gem = gemReward;
    } else if (gunReward > 0) {
        if (imgRewardVIP) {
            imgRewardVIP->SetActive(true);
            // Guns count from 1 and the list from 0, so gun 1 takes the first icon. A gun past the
            // end of the list leaves the sprite as it was.
            if (gunReward - 1 < static_cast<int>(listSpriteIconGun.size()))
                imgRewardVIP->sprite = listSpriteIconGun[gunReward - 1];
        }
        if (textAmoutVIP)
            textAmoutVIP->text = "x1";
        gunId = gunReward;
    } else {
        SetActive(imgRewardVIP, false);
        if (textAmoutVIP)
            textAmoutVIP->text = "";
    }
    if (textAmoutFree)
        textAmoutFree->text = Times(coinReward);
    coin = coinReward;
    if (textDay)
        textDay->text = FormatNumber(dayIndex);
    id = dayIndex;
}

void DailyRewardPiece::StateDay(int state) {
    SetActive(lastDayImg, state == 0);
    SetActive(currentDayImg, state == 1);
}

void DailyRewardPiece::Shrink(Button* button) {
    if (!button)
        return;
    // The scale goes back to 1 once the button is hidden, so that a later LoadData can show it at
    // full size.
    UITween::Scale(*button, glm::vec3(0.0f), 0.3f).SetEase(Ease::InOutBounce).OnComplete([button] {
        button->SetActive(false);
        button->localScale = glm::vec3(1.0f);
    });
}

void DailyRewardPiece::ClaimFree() {
    const std::string flag = Day(Variable::DailyRewardFree, id);
    // A claimed day pays nothing more, even pressed again while its button shrinks.
    if (id < 1 || id > MissionUIManager::CalendarDay() || PlayerPrefs::GetInt(flag, 0) == 1)
        return;
    const float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + coin;
    // The seam gets the new total, not the gain: 120 saved and a reward of 50 pass on 170.
    if (auto& update = GameSeams::Get().updateCoin)
        update(coins);
    Burst(btnFree, 1);
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
    PlayerPrefs::SetInt(flag, 1);
    // One save covers both the coins and the flag that marks them as paid.
    PlayerPrefs::Save();
    Shrink(btnFree);
}

Task<> DailyRewardPiece::ClainVIP() {
    Ref<DailyRewardPiece> self(this);
    const std::string flag = Day(Variable::DailyRewardVIP, id);
    if (claiming_ || id < 1 || id > MissionUIManager::CalendarDay() || PlayerPrefs::GetInt(flag, 0) == 1)
        co_return;
    if (gem <= 0.0f && gunId <= 0)
        co_return;
    // The day's flag is still unset while the weapon table loads, so this is what turns away a
    // second press.
    claiming_ = true;
    auto& seams = GameSeams::Get();
    if (gem > 0.0f) {
        Burst(btnVIP, 2);
        const float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + gem;
        if (seams.updateGem)
            seams.updateGem(gems);
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
    } else {
        const ItemGunData* row = nullptr;
        try {
            row = co_await ItemGunStats::GetData(gunId);
        } catch (const TaskError& e) {
            Log::Error(std::string("DailyRewardPiece: the weapon table did not load: ") + e.what());
        }
        // The piece may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self)
            co_return;
        // Without a row nothing is paid and the flag stays unset, so the day can be claimed again.
        if (!row) {
            claiming_ = false;
            co_return;
        }
        if (!GunOwned(gunId, row->status)) {
            const int current = PlayerPrefs::GetInt(Variable::IdGunCurrent, 1);
            // The gun in use gets 1 and the new gun 0; GunOwned accepts both values.
            PlayerPrefs::SetInt(Variable::GunId + std::to_string(current), 1);
            PlayerPrefs::SetInt(Variable::GunId + std::to_string(gunId), 0);
            PlayerPrefs::SetInt(flag, 1);
            PlayerPrefs::Save();
            if (GunController::ins)
                GunController::ins->CheckGunWeapon(gunId);
        } else {
            // A gun the player already owns is paid as gems at its table price: 30 gems and a
            // price of 200 make 230.
            const float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + row->price;
            if (seams.updateGem)
                seams.updateGem(gems);
            PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
        }
    }
    PlayerPrefs::SetInt(flag, 1);
    PlayerPrefs::Save();
    claiming_ = false;
    Shrink(btnVIP);
}

} // namespace fw
