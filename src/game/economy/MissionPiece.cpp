/*
 * Shows one goal in a slot and pays its reward. The manager sets the public fields and calls
 * LoadData, which picks the reward icon and reads the saved counter to choose the complete or
 * incomplete face. Claim then pays from those fields, saves the claim flag, shrinks the slot away
 * and asks the manager to refresh its badges.
 */
#include "game/economy/MissionPiece.h"

#include "engine/core/Format.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/economy/CoinMoveUI.h"
#include "game/economy/MissionUIManager.h"
#include "game/economy/PieceKit.h"

namespace fw {
namespace {

using piece::Burst;
using piece::SetActive;
using piece::Times;

} // namespace

// The position is the row's index in its table, not its id: type 2 at position 3 gives the
// Achievement prefix followed by 3. The daily reset builds the same keys, so both must change
// together.
std::string MissionPiece::FlagKey(int type, int position) {
    std::string key = type == 2 ? Variable::Achievement : Variable::DailyMission;
    key += std::to_string(position);
    return key;
}

void MissionPiece::Awake() {
    if (btnClaim) {
        btnClaim->onClick.RemoveAllListeners();
        // The Ref turns the listener into a no-op if the button outlives this piece.
        btnClaim->onClick.AddListener([self = Ref<MissionPiece>(this)] {
            if (self)
                self->Claim();
        });
    }
}

// Does not set id, coin or gem, which Claim relies on; the caller assigns them itself.
void MissionPiece::LoadData(int pieceType, int rowId, const std::string& text, float amount, float coinReward,
                            float gemReward) {
    type = pieceType;
    // A slot can be refilled while its last claim is still shrinking, so the tweens are stopped
    // and the scales restored before the new goal appears.
    shrinking_ = false;
    if (btnClaim) {
        Tweens::Kill(btnClaim);
        btnClaim->localScale = glm::vec3(1.0f);
    }
    if (entry) {
        Tweens::Kill(entry);
        entry->localScale = glm::vec3(1.0f);
    }
    const bool gems = coinReward == 0.0f;
    for (UIElement* icon : gemIcon)
        SetActive(icon, gems);
    for (UIElement* icon : coinIcon)
        SetActive(icon, !gems);
    const std::string reward = Times(gems ? gemReward : coinReward);
    for (Text* t : textCountReward)
        t->text = reward;
    for (Text* t : textMission)
        t->text = text;
    auto key = type == 1 ? Variable::MissionDailyKey(rowId) : Variable::AchievementKey(rowId);
    CheckProgressMission(key ? *key : std::string(), amount);
}

void MissionPiece::CheckProgressMission(const std::string& key, float amountTotal) {
    const float v = key.empty() ? 0.0f : PlayerPrefs::GetFloat(key, 0.0f);
    const bool done = amountTotal <= v;
    SetActive(InforMissionComplete, done);
    SetActive(InforMissionUnComplete, !done);
    // With a target of 5, a counter of 2 gives 0.4 and the text 2/5, while a counter of 7 gives a
    // full bar and 5/5.
    const float fill = done ? 1.0f : (amountTotal > 0.0f ? v / amountTotal : 0.0f);
    const std::string progress = FormatNumber(done ? amountTotal : v) + "/" + FormatNumber(amountTotal);
    for (Image* bar : sliderProgress)
        bar->SetFillAmount(fill);
    for (Text* t : textProgress)
        t->text = progress;
}

void MissionPiece::Claim() {
    const std::string flag = FlagKey(type, id);
    if (shrinking_ || PlayerPrefs::GetInt(flag, 0) != 0)
        return;
    shrinking_ = true;
    auto& seams = GameSeams::Get();
    // The reward and its flag go in one save, so a game stopped between them cannot pay twice.
    if (coin > 0.0f) {
        const float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + coin;
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
        PlayerPrefs::SetInt(flag, 1);
        PlayerPrefs::Save();
        Burst(btnClaim, 1);
        if (seams.updateCoin)
            seams.updateCoin(coins);
    } else {
        const float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + gem;
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
        PlayerPrefs::SetInt(flag, 1);
        PlayerPrefs::Save();
        Burst(btnClaim, 2);
        if (seams.updateGem)
            seams.updateGem(gems);
    }
    // The entry shrinks after the button, about 0.7 seconds in all. Scales go back to 1 once it is
    // hidden, so the next goal placed here is visible.
    auto hideEntry = [self = Ref<MissionPiece>(this)] {
        if (!self || !self->entry)
            return;
        UITween::Scale(*self->entry, glm::vec3(0.0f), 0.5f).SetEase(Ease::InOutSine).OnComplete([self] {
            if (!self)
                return;
            SetActive(self->entry, false);
            if (self->entry)
                self->entry->localScale = glm::vec3(1.0f);
            if (self->btnClaim)
                self->btnClaim->localScale = glm::vec3(1.0f);
            self->shrinking_ = false;
        });
    };
    if (btnClaim)
        UITween::Scale(*btnClaim, glm::vec3(0.0f), 0.2f).SetEase(Ease::InOutSine).OnComplete(hideEntry);
    else
        hideEntry();
    // The flag is already saved, so this goal no longer counts towards the badges.
    if (MissionUIManager::ins)
        MissionUIManager::ins->CheckComplete();
}

} // namespace fw
