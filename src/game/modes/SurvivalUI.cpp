/*
 * Shows the survival HUD and carries the player from one wave to the next. Spawning code reports
 * the wave number and progress here, and a cleared wave opens the panel with three drawn upgrades.
 * A choice, paid for with a video on some buttons, is applied to the player or the guns, then the
 * panel closes and the next wave starts. Kills add to the run's totals, which the summary counts
 * up before ReturnScene leaves the mode. The canUpgrade flag guards the choice and returning_
 * guards the way out.
 */
#include "game/modes/SurvivalUI.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/modes/ModeRules.h"
#include "game/modes/Survival.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/CountUp.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"
#include "game/ui/indicators/ShadowText.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <string>

namespace fw {
namespace {

constexpr float kPanelSeconds = 0.5f;
constexpr double kCountUpSeconds = 5.0;
constexpr const char* kUpgradeVideo = "Upgrade in mode Survival";
// The first button offers the big step.
constexpr int kSteps[3] = {3, 1, 1};

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

// ---- ButtonUpgrade ----

void ButtonUpgrade::Awake() {
    // The index keeps the entries of the different buttons apart.
    std::string at = "ButtonUpgrade[" + std::to_string(index) + "].";
    inspect_.Field(at + "typeUpgrade", [this] { return typeUpgrade; });
    inspect_.Field(at + "stat", [this] { return stat; });
    inspect_.Field(at + "isButtonAds", [this] { return isButtonAds; });
}

void ButtonUpgrade::OnDestroy() { inspect_.Clear(); }

void ButtonUpgrade::Set(int type, int step, int level) {
    typeUpgrade = type;
    stat = step;
    // A type without an entry in listIcon leaves the icon's colour as it was.
    if (icon && type >= 0 && type < static_cast<int>(listIcon.size())) icon->SetColor(listIcon[static_cast<size_t>(type)]);
    SetText(txtNameUpgrade, modes::UpgradeName(type));
    // Shows the level before the upgrade and the step beside it, such as Level 2 and +3.
    SetText(txtLevelUpgrade, "Level " + std::to_string(level));
    std::string plus = "+";
    plus += std::to_string(step);
    SetText(txtStatUpgrade, plus);
}

// ---- UISurvivalManager ----

void UISurvivalManager::Awake() {
    ins = this;
    auto& s = GameSeams::Get();
    seams_.Fill(s.survivalBankKill, [this](const GameSeams::KillBanked& k) { BankKill(k); });
    seams_.Fill(s.survivalShowCompletePanel, [this] { ShowCompletePanel(); });
    seams_.Fill(s.updateCoin, [this](float v) { UpgradeCoin(v); });
    seams_.Fill(s.updateGem, [this](float v) { UpgradeGem(v); });
    // Read when the seam is called, so the caller gets the totals as they stand at that moment.
    seams_.Fill(s.survivalRunReward, [this] { return GameSeams::RunReward{coinAmountEarned, gemAmountEarned}; });
    seams_.Fill(s.survivalReturnScene, [this] { ReturnScene(); });
    inspect_.Field("UISurvivalManager.canUpgrade", [this] { return canUpgrade; });
    inspect_.Field("UISurvivalManager.killAmountEarned", [this] { return killAmountEarned; });
    inspect_.Field("UISurvivalManager.coinAmountEarned", [this] { return coinAmountEarned; });
    inspect_.Field("UISurvivalManager.gemAmountEarned", [this] { return gemAmountEarned; });
    inspect_.Field("UISurvivalManager.canShowSetting", [this] { return settings.canShowSetting; });
    inspect_.Call("UISurvivalManager.ShowCompletePanel", [this] { ShowCompletePanel(); });
    inspect_.Call("UISurvivalManager.ReturnScene", [this] { ReturnScene(); });
}

void UISurvivalManager::Start() {
    // The stored balances fill the wallet until the first kill brings newer ones.
    UpgradeCoin(PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f));
    UpgradeGem(PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f));
    if (btnReturn) {
        // Earlier listeners go first, so one press cannot run two handlers. The captured reference
        // turns a click after this object is destroyed into nothing.
        btnReturn->onClick.RemoveAllListeners();
        btnReturn->onClick.AddListener([self = Ref<UISurvivalManager>(this)] {
            if (self) self->ReturnScene();
        });
    }
    for (ButtonUpgrade* choice : listButtonUpgrade) {
        if (!choice || !choice->button) continue;
        choice->button->onClick.RemoveAllListeners();
        choice->button->onClick.AddListener([self = Ref<UISurvivalManager>(this), b = Ref<ButtonUpgrade>(choice)] {
            if (self && b) self->ChooseUpgrade(*b.Get());
        });
    }
    settings.Wire(*this);
}

void UISurvivalManager::OnDestroy() {
    inspect_.Clear();
    seams_.Empty();
    if (ins == this) ins = nullptr;
}

void UISurvivalManager::ShowWave(int wave) {
    if (!waveText) return;
    waveTween_.Kill();
    Text* text = waveText;
    // The number changes only once the text has shrunk to nothing, then the text grows back, so it
    // is not seen switching.
    waveTween_ = UITween::Scale(*text, 0.0f, kPanelSeconds).SetEase(Ease::InOutSine).OnComplete([text, wave] {
        text->text = "WAVE " + std::to_string(wave);
        UITween::Scale(*text, 1.0f, kPanelSeconds).SetEase(Ease::InOutSine);
    });
}

void UISurvivalManager::ShowProgress(float fraction, float iconX, float iconY) {
    if (progressBar) progressBar->SetFillAmount(fraction);
    if (progressIcon) progressIcon->anchoredPosition = {iconX, iconY};
}

void UISurvivalManager::ShowUpgrade() {
    canUpgrade = true;
    if (upgradePanel) {
        // A closing tween that is still running would shrink the panel again and then hide it.
        Tweens::Kill(upgradePanel);
        upgradePanel->SetActive(true);
        upgradePanel->localScale = glm::vec3(0.0f);
        UITween::Scale(*upgradePanel, 1.0f, kPanelSeconds).SetEase(Ease::InOutSine);
    }
    std::array<int, 3> types = modes::DrawUpgradeTypes();
    auto* m = ModeSurvivorManaager::ins;
    // In the order of the type numbers, so a drawn type is also the index of its level. If types
    // 2, 0 and 3 are drawn, the first button offers health with a step of 3.
    const int levels[4] = {m ? m->levelDamege : 1, m ? m->levelFirerate : 1, m ? m->levelHealth : 1,
                           m ? m->levelSpeed : 1};
    for (size_t i = 0; i < listButtonUpgrade.size() && i < types.size(); ++i)
        if (listButtonUpgrade[i]) listButtonUpgrade[i]->Set(types[i], kSteps[i], levels[types[i]]);
}

void UISurvivalManager::ChooseUpgrade(ButtonUpgrade& choice) {
    if (!canUpgrade) return;
    // Taken down before anything else, so a second press during the video or the closing tween
    // does nothing. ShowUpgrade raises it for the next wave.
    canUpgrade = false;
    // Copied now because the video answers later, and the callback must apply what was on the
    // button when it was pressed.
    int type = choice.typeUpgrade, step = choice.stat;
    if (choice.isButtonAds != 1) {
        ApplyUpgrade(type, step);
        CloseUpgrade();
        return;
    }
    // A video that is not earned, or none at all, gives the press back: the panel stays
    // and another choice can still be made, or the run would wait for ever.
    auto& video = GameSeams::Get().showRewardedVideo;
    if (!video) {
        canUpgrade = true;
        return;
    }
    video(
        [self = Ref<UISurvivalManager>(this), type, step](bool earned) {
            if (!self) return;
            if (!earned) {
                self->canUpgrade = true;
                return;
            }
            self->ApplyUpgrade(type, step);
            self->CloseUpgrade();
        },
        kUpgradeVideo);
}

void UISurvivalManager::ApplyUpgrade(int type, int step) {
    auto* m = ModeSurvivorManaager::ins;
    auto* gun = GunController::ins;
    auto* player = PlayerManager::ins;
    switch (type) {
    case 0:
        if (m) m->levelDamege += step;
        if (gun) gun->damageAdd += 1.0f;
        break;
    case 1:
        if (m) m->levelFirerate += step;
        if (gun) gun->fireRateAdd += 1.0f;
        break;
    case 2:
        if (m) m->levelHealth += step;
        if (player) {
            // Both values go up by one, so the player gains the point at once, and CheckHpCurrent
            // runs when both are in place.
            player->hp += 1.0f;
            player->hpCurrent += 1.0f;
            player->CheckHpCurrent();
        }
        break;
    case 3:
        if (m) m->levelSpeed += step;
        if (PlayerController::ins) PlayerController::ins->speed += 0.2f;
        break;
    default:
        break;
    }
}

// Lets the player act again at once, while the next wave waits until the panel has shrunk away.
// Without a panel the wave starts directly.
void UISurvivalManager::CloseUpgrade() {
    if (PlayerManager::ins) {
        PlayerManager::ins->isCanDamage = true;
        PlayerManager::ins->isDie = false;
    }
    auto next = [] {
        // WaveCleared has already raised waveCurrent, so this starts the following wave. The
        // lambda captures nothing and looks the spawner up when it runs, because that can be after
        // the scene has changed.
        if (SpawnSurvivorManger::ins) SpawnSurvivorManger::ins->SpawnWaveEnemy();
        MissionManager::IncreaseStatMission(Variable::CompleteSurvivalWaveAchievement);
    };
    if (!upgradePanel) {
        next();
        return;
    }
    UIElement* panel = upgradePanel;
    Tweens::Kill(panel);
    UITween::Scale(*panel, 0.0f, kPanelSeconds).SetEase(Ease::InOutQuint).OnComplete([panel, next] {
        panel->SetActive(false);
        panel->localScale = glm::vec3(1.0f);
        next();
    });
}

void UISurvivalManager::ShowCompletePanel() {
    // An open summary is left alone; a second call would play the sound and start the count-ups
    // again.
    if (completePanel && completePanel->activeSelf()) return;
    modes::PlaySummarySound();
    if (PlayerManager::ins) PlayerManager::ins->isCanDamage = false;
    if (GameManager::ins) GameManager::ins->isShowIndicator = false;
    // Indicators are switched off before the summary appears, so they do not lie over it.
    if (TargetIndicatorsUI::ins) TargetIndicatorsUI::ins->SetActoveOffAllIndicator();
    if (ItemIndicatorsUI::ins) ItemIndicatorsUI::ins->SetActoveOffAllIndicator();
    if (completePanel) completePanel->SetActive(true);
    if (spinReward) spinReward->SetActive(true);
    // The three counts run side by side, each for five seconds.
    StartRoutine(CountUpNumber(killAmountEarned, killAmountEarnedText, kCountUpSeconds));
    StartRoutine(CountUpNumber(coinAmountEarned, coinAmountEarnedText, kCountUpSeconds));
    StartRoutine(CountUpNumber(gemAmountEarned, gemAmountEarnedText, kCountUpSeconds));
}

void UISurvivalManager::ReturnScene() {
    // The way back is taken once. The flag is not lowered again here, so repeated presses cannot
    // start a second return.
    if (returning_) return;
    returning_ = true;
    StartRoutine(modes::ReturnToNormalMode(helicopter));
}

void UISurvivalManager::UpgradeCoin(float coin) {
    if (CoinCountText) CoinCountText->SetText(FormatNumber(coin));
}

void UISurvivalManager::UpgradeGem(float gem) {
    if (gemCountText) gemCountText->SetText(FormatNumber(gem));
}

void UISurvivalManager::BankKill(const GameSeams::KillBanked& kill) {
    // coins and gems are shown as the new balances, while the drop values add to the run. A drop
    // of 5 that brings the balance to 105 shows 105 and raises coinAmountEarned by 5.
    UpgradeCoin(kill.coins);
    UpgradeGem(kill.gems);
    killAmountEarned += 1.0f;
    coinAmountEarned += kill.dropCoin;
    gemAmountEarned += kill.dropGem;
}

} // namespace fw
