/*
 * Runs the HUD: it connects buttons and GameSeams slots to handlers that show panels, switch
 * music, store settings and move the game between stages. StartStage puts the menu away and starts
 * the spawner after a delay; EndTurn brings the menu back after a cleared stage, StageNotStarted
 * after one that could not begin. stateCurrent records the phase (0 between stages, 1 normal
 * stage, 2 boss music) so that music can be resumed correctly. Two maps, hiding_ and panelTweens_,
 * track running shrink animations so that showing an element again can cancel them. Work that
 * finishes later checks a Ref before it uses the manager.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/GameSeams.h"
#include "game/base/RepairDoorIndicatorUI.h"
#include "game/base/TowerManager.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/BtnAds.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/CountUp.h"
#include "game/ui/indicators/ShadowText.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"
#include "game/ui/SwitchPicture.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace fw {
namespace {

// The sound manager's music tracks.
constexpr const char* kBeforePlaySound = "beforePlaySound";
constexpr const char* kIntroSound = "introSound";
constexpr const char* kPlaySound = "playSound";
constexpr const char* kPlayBossSound = "playBossSound";
// Its effect sounds used here.
constexpr const char* kShowCompletePanelSound = "showCompletePanelSound";
constexpr const char* kCompleteSound = "completeSound";

constexpr float kHideSeconds = 0.3f;
constexpr float kSpawnDelay = 2.0f;
// The intro track has the first eight seconds of a normal stage before the stage track starts.
constexpr float kInStageMusicDelay = 8.0f;
constexpr float kPauseDelay = 0.3f;
constexpr float kNoticeSeconds = 1.0f;

bool IsBossStage(int stage) {
    return stage == 10 || stage == 30 || stage == 50;
}

// Boss music plays on every tenth stage, the boss look only on the last stage of a world.
bool IsBossMusicStage(int stage) {
    // Stages 20 and 40 pass this test but not IsBossStage, so they have the music without the
    // look.
    return stage % 10 == 0;
}

int StageCurrent() {
    // A store without a saved stage starts at stage 1.
    return PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
}

bool On(const char* key) {
    // A switch that was never touched reads as 1, so music, sound and vibration start on.
    return PlayerPrefs::GetInt(key, 1) == 1;
}

void Call(const std::function<void()>& slot) {
    // Calling an empty std::function throws, and a slot stays empty when its subsystem is absent.
    if (slot)
        slot();
}

void SetActive(UIElement* e, bool active) {
    if (e)
        e->SetActive(active);
}

void SetText(Text* t, std::string s) {
    if (t)
        t->text = std::move(s);
}

// An integer as the game's parser takes it: surrounding blanks allowed, then an
// optional sign and digits only, within the range of an int.
std::optional<int> ParseStage(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is taken off first: " +12 " becomes 12.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" would give 12; requiring the
    // end of the text rejects it. A number beyond the range of int comes back as an error.
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

void UIManager::Awake() {
    ins = this;
    // A camera assigned beforehand is kept; the game manager's is only the fallback.
    if (!CameraMain && GameManager::ins)
        CameraMain = GameManager::ins->mainCamera;
    FillSeams();
    // The game plays on when the save cannot be written; the player should know
    // that quitting now would lose what was won since.
    PlayerPrefs::SetFailureNotice([this] { ShowNoti("Progress could not be saved"); });
    inspect_.Field("UIManager.stateCurrent", [this] { return stateCurrent; });
    inspect_.Field("UIManager.modeCurrent", [this] { return modeCurrent; });
    inspect_.Field("UIManager.canShowSetting", [this] { return canShowSetting; });
    inspect_.Field("UIManager.randomCoinReward", [this] { return randomCoinReward; });
    inspect_.Field("UIManager.adsNoticeType", [this] { return adsNoticeType; });
    inspect_.Field("UIManager.adsNoticeAmount", [this] { return adsNoticeAmount; });
    inspect_.Field("UIManager.claimNoticeType", [this] { return claimNoticeType; });
    inspect_.Field("UIManager.claimNoticeAmount", [this] { return claimNoticeAmount; });
    inspect_.Call("UIManager.StartStage", [this] { StartStage(); });
    inspect_.Call("UIManager.EndTurn", [this] { EndTurn(); });
    inspect_.Call("UIManager.ShowReplay", [this] { ShowReplay(); });
    inspect_.Call("UIManager.ReplayGame", [this] { ReplayGame(); });
    inspect_.Call("UIManager.ShowBtnPlay", [this] { ShowBtnPlay(); });
    inspect_.Call("UIManager.ShowBtnPlayBoss", [this] { ShowBtnPlayBoss(); });
    inspect_.Call("UIManager.ShowSettingPanel", [this] { ShowSettingPanel(); });
    inspect_.Call("UIManager.HideSettingPanel", [this] { HideSettingPanel(); });
    inspect_.Call("UIManager.PressMusic", [this] { PressMusic(); });
    inspect_.Call("UIManager.PressSound", [this] { PressSound(); });
    inspect_.Call("UIManager.PressViBrate", [this] { PressViBrate(); });
    inspect_.Call("UIManager.ShowCompleteTheme", [this] { ShowCompleteTheme(); });
    const std::pair<const char*, void (UIManager::*)()> purchases[] = {
        {"UIManager.UpgradeDamage", &UIManager::UpgradeDamage},
        {"UIManager.UpgradeFirerate", &UIManager::UpgradeFirerate},
        {"UIManager.UpgradeAIDamage", &UIManager::UpgradeAIDamage},
        {"UIManager.UpgradeAIFirerate", &UIManager::UpgradeAIFirerate},
        {"UIManager.UpgradeHealth", &UIManager::UpgradeHealth},
        {"UIManager.UpgradeSpeed", &UIManager::UpgradeSpeed},
        {"UIManager.UpgradeSpike", &UIManager::UpgradeSpike},
        {"UIManager.UpgradeBarricade", &UIManager::UpgradeBarricade},
        {"UIManager.UpgradeTower", &UIManager::UpgradeTower},
        {"UIManager.BuildCastle", &UIManager::BuildCastle},
        {"UIManager.BuidFlameTower", &UIManager::BuidFlameTower},
        {"UIManager.BuildTrap", &UIManager::BuildTrap},
        {"UIManager.UnlockGun", &UIManager::UnlockGun},
        {"UIManager.FixAllDoor", &UIManager::FixAllDoor},
        {"UIManager.AddAI", &UIManager::AddAI},
    };
    // The method pointer is copied into each closure, because the table is local to Awake and the
    // calls are made after it has gone.
    for (const auto& [name, op] : purchases)
        inspect_.Call(name, [this, op = op] { (this->*op)(); });
    // Nothing in the game calls it; scenarios may.
    inspect_.Call("UIManager.ShowBtnNextWorld", [this] { ShowBtnNextWorld(); });
}

void UIManager::Start() {
    WireButtons();
    // Not awaited: Start returns, and the side buttons appear once the stage data has loaded.
    SceneStartAsync();
}

void UIManager::OnDestroy() {
    inspect_.Clear();
    // If another manager has taken over, the notice handler and the current instance are left to
    // it.
    if (ins != this)
        return;
    ins = nullptr;
    PlayerPrefs::SetFailureNotice(nullptr);
    EmptySeams();
}

void UIManager::FillSeams() {
    auto& s = GameSeams::Get();
    // A slot someone already holds (a test's double) is left to them.
    auto Fill = [this](auto& slot, auto handler) { seams_.Fill(slot, std::move(handler)); };
    Fill(s.updateCoin, [this](float v) { UpdateCoin(v); });
    Fill(s.updateGem, [this](float v) { UpdateGem(v); });
    Fill(s.showBtnInvetory, [this](bool show) { ShowBtnInvetory(show); });
    Fill(s.showBtnMission, [this] { ShowBtnMission(); });
    Fill(s.endTurn, [this] { EndTurn(); });
    Fill(s.stageNotStarted, [this] { StageNotStarted(); });
    Fill(s.showEfxVictory, [this](int stage) { ShowEfxVictory(stage); });
    Fill(s.showAddAIBtn, [this] { ShowAddAIBtn(); });
    Fill(s.showBtnPlayBoss, [this] { ShowBtnPlayBoss(); });
    // One slot for two callers: the spawner opening the button at stage 7 (ShowBtnFixAll,
    // with its tutorial) and the base's check that some door is broken (show or hide).
    Fill(s.showBtnFixAll, [this](bool show) {
        if (show)
            ShowBtnFixAll();
        else
            SetActive(btnFixAll, false);
    });
    Fill(s.showUnlockModeSurvival, [this] { ShowUnlockModeSurvival(); });
    Fill(s.showUnlockModeArena, [this] { ShowUnlockModeArena(); });
    Fill(s.showCompleteTheme, [this] { ShowCompleteTheme(); });
    // The mode decides which start button ShowBtnPlay brings up: 0 the normal one, 1 the bonus
    // one, 2 the survival one.
    Fill(s.setModeCurrent, [this](int mode) { modeCurrent = mode; });
    Fill(s.setFixAllPrice, [this](const std::string& text) { SetText(gemToFixAll, text); });
    Fill(s.showReplay, [this] { ShowReplay(); });
    Fill(s.showUpgradePanel, [this] { ShowUpgradePanel(); });
    Fill(s.hideUpgradePanel, [this] { HideUpgradePanel(); });
    Fill(s.showUnlockGunPanel, [this] { ShowUnlockGunPanel(); });
    Fill(s.hideUnlockGunPanel, [this] { HideUnlockGunPanel(); });
    Fill(s.showBuildCaslePanel, [this] { ShowBuildCaslePanel(); });
    Fill(s.hideBuildCaslePanel, [this] { HideBuildCaslePanel(); });
    Fill(s.showBuildTapPanel, [this] { ShowBuildTapPanel(); });
    Fill(s.hideBuildTrapPanel, [this] { HideBuildTrapPanel(); });
    Fill(s.showUpgradeAIPanel, [this] { ShowUpgradeAIPanel(); });
    Fill(s.hideUpgradeAIPanel, [this] { HideUpgradeAIPanel(); });
    Fill(s.showUpgradePower, [this] { ShowUpgradePower(); });
    Fill(s.hideUpgradePower, [this] { HideUpgradePower(); });
    Fill(s.showUpgradeTrap, [this] { ShowUpgradeTrap(); });
    Fill(s.hideUpgradeTrap, [this] { HideUpgradeTrap(); });
    Fill(s.showUpgradeTower, [this] { ShowUpgradeTower(); });
    Fill(s.hideUpgradeTower, [this] { HideUpgradeTower(); });
}

void UIManager::EmptySeams() {
    seams_.Empty();
}

void UIManager::WireButtons() {
    auto wire = [this](Button* button, std::function<void(UIManager&)> handler) {
        if (!button)
            return;
        // Clearing first keeps wiring repeatable: a second listener on a purchase button would run
        // the purchase twice per press.
        button->onClick.RemoveAllListeners();
        // The listener holds a Ref, so a button that outlives the manager does nothing when
        // pressed.
        button->onClick.AddListener([self = Ref<UIManager>(this), handler = std::move(handler)] {
            if (self)
                handler(*self.Get());
        });
    };
    wire(btnPlay, &UIManager::StartStage);
    wire(btnLevelBonus, &UIManager::StartStage);
    wire(btnSurvival, &UIManager::StartStage);
    wire(btnReplay, &UIManager::ReplayGame);
    wire(btnRevive, &UIManager::Revive);
    wire(btnSellect, [](UIManager& ui) { ui.SelectLevel(); });
    wire(btnInventory, &UIManager::ShowInventory);
    wire(btnGunIn, &UIManager::ShowInventory);
    wire(btnHideInvetory, &UIManager::HideInvetory);
    wire(btnSkinIn, &UIManager::ShowSkinInvetory);
    wire(btnDrone, &UIManager::ShowDroneInvetory);
    wire(btnMission, &UIManager::ShowMission);
    wire(btnSetting, &UIManager::ShowSettingPanel);
    wire(btnCloseSetting, &UIManager::HideSettingPanel);
    wire(btnSound, &UIManager::PressSound);
    wire(btnMusic, &UIManager::PressMusic);
    wire(btnVibrate, &UIManager::PressViBrate);
    wire(btnPlaySurvival, &UIManager::ShowUnlockModeSurvival);
    wire(btnPlayArena, &UIManager::ShowUnlockModeArena);
    wire(btnPlayModeSurvival, &UIManager::LoadSceneSurvival);
    wire(btnPlayModeArena, &UIManager::LoadSceneBonus);
    wire(btnCloseUnlockModeSurvivalPanel, &UIManager::HideUnlockModeSurvivalPanel);
    wire(btnClodeUnlockModeArenaPanel, &UIManager::HideUnlockModeArenaPanel);
    wire(btnShowCompletePanel, &UIManager::ShowCompleteTheme);
    wire(btnNextTheme, &UIManager::NextTheme);
    wire(btnAddAI, &UIManager::AddAI);
    wire(btnFixAll, &UIManager::FixAllDoor);
    wire(btnUnlock, &UIManager::UnlockGun);
    wire(btnUnlockBuildCastle, &UIManager::BuildCastle);
    wire(btnBuildTrap, &UIManager::BuildTrap);
    wire(btnBuildFlameTower, &UIManager::BuidFlameTower);
    wire(columnDamage.btnUpgrade, &UIManager::UpgradeDamage);
    wire(columnFirerate.btnUpgrade, &UIManager::UpgradeFirerate);
    wire(columnAIDamage.btnUpgrade, &UIManager::UpgradeAIDamage);
    wire(columnAIFirerate.btnUpgrade, &UIManager::UpgradeAIFirerate);
    wire(columnHealth.btnUpgrade, &UIManager::UpgradeHealth);
    wire(columnSpeed.btnUpgrade, &UIManager::UpgradeSpeed);
    wire(columnSpike.btnUpgrade, &UIManager::UpgradeSpike);
    wire(columnBarricade.btnUpgrade, &UIManager::UpgradeBarricade);
    wire(btnUpgradeTower, &UIManager::UpgradeTower);
    // The notices' close buttons are the scene's to bind; each closes its own panel.
    wire(btnHideNoticeNotEnoughPanel, &UIManager::HideWarningPanel);
    wire(btnHideNotiPanel, &UIManager::HideNotiPanel);
    wire(btnHideNoticeShop, &UIManager::HideNoticeShop);
}

// Restores the side buttons for the stored stage when the scene opens. The loaded rows are not
// used here; the load only has to succeed.
Task<> UIManager::SceneStartAsync() {
    Ref<UIManager> self(this);
    int s = StageCurrent();
    try {
        co_await SpawnLogic::GetListData(s);
    } catch (const TaskError&) {
        // A failed load ends the step: the side buttons below are not shown.
        co_return;
    }
    // The manager may have been destroyed while the data was loading.
    if (!self)
        co_return;
    // The limits differ on purpose of order: stage 7 gets the fix-all button alone, stage 8 may
    // add the ally button, stage 9 adds survival, and stage 10 also has the boss look. The ally
    // step is asked for before the fix-all step, so if both tutorials are still open the ally's
    // takes the overlay and the other waits.
    if (s > 7) {
        if (PlayerPrefs::GetInt(Variable::IsAddAI, 0) == 0)
            ShowAddAIBtn();
        if (IsBossStage(s))
            ShowBtnPlayBoss();
    }
    if (s >= 7) {
        ShowBtnFixAll();
        if (s >= 9)
            Activate(btnPlaySurvival);
        if (s >= 15)
            Activate(btnPlayArena);
    }
    // The default of -1 means that ReplayGame has not stored an amount. A stored 0 counts as
    // present, so after a replay that earned nothing the spin reward still appears from stage 4.
    if (PlayerPrefs::GetFloat(Variable::CoinAdd, -1.0f) != -1.0f && s > 3)
        Activate(spinReward);
}

// Shrinks the element, then switches it off. Its full scale is kept in hiding_, and an element
// already listed is skipped: a second call halfway down would record, say, 0.5 as the full size
// and the element would come back half as big.
void UIManager::HideButton(UIElement* element) {
    if (!element || hiding_.contains(element))
        return;
    glm::vec3 scale = element->localScale;
    hiding_[element] = scale;
    UITween::Scale(*element, glm::vec3(0.0f), kHideSeconds)
        .SetEase(Ease::InOutQuart)
        .OnComplete([self = Ref<UIManager>(this), element, scale] {
            element->SetActive(false);
            // The scale is put back while the element is off, so its next showing starts at full
            // size. It comes from the closure and not from the map, because the manager may have
            // gone by now.
            element->localScale = scale;
            if (self)
                self->hiding_.erase(element);
        });
}

// Use this instead of SetActive for anything HideButton may be shrinking. It ends the running
// hide, restores the recorded scale and only then shows the element.
void UIManager::Activate(UIElement* element) {
    if (!element)
        return;
    if (auto it = hiding_.find(element); it != hiding_.end()) {
        // Without the kill, the old animation would go on shrinking the element and switch it off
        // when it completes.
        Tweens::Kill(element);
        element->localScale = it->second;
        hiding_.erase(it);
    }
    element->SetActive(true);
}

// Swaps the pictures only: in the boss look the normal image turns transparent and the boss
// picture appears. Whether btnPlay itself is active is left to the caller.
void UIManager::SetPlayLook(bool boss) {
    // An alpha of 100 is how the game writes "opaque"; the image keeps it within 1.
    if (btnPlayImage)
        btnPlayImage->SetAlpha(boss ? 0.0f : 100.0f);
    SetActive(btnPlayBoss, boss);
}

void UIManager::ShowBtnPlay() {
    // Before a bonus or survival-kind stage the play button is left as it is, but a panel or
    // tutorial step that hid it must still leave a way to start: that stage's own button.
    if (modeCurrent == 1)
        Activate(btnLevelBonus);
    if (modeCurrent == 2)
        Activate(btnSurvival);
    if (modeCurrent != 0)
        return;
    Activate(btnPlay);
    // The look is reset too, as an earlier call may have left the boss picture on.
    SetPlayLook(false);
}

void UIManager::ShowBtnPlayBoss() {
    SetPlayLook(true);
}

// Starts the stored stage: rewards and music first, then the menu buttons shrink away. The towers
// begin their turn immediately, while the spawner follows two seconds later through StartStageCor.
void UIManager::StartStage() {
    auto& seams = GameSeams::Get();
    HideButton(btnPlayArena);
    HideButton(btnPlaySurvival);
    if (TargetIndicatorsUI::ins)
        TargetIndicatorsUI::ins->ClearAllIndicator();
    int s = StageCurrent();
    ShowRandomRewardAsync(false);
    if (s >= 3)
        Activate(tryGunPanel);
    bool bossMusic = IsBossMusicStage(s);
    if (On(Variable::IsMusic)) {
        if (!bossMusic) {
            PlayTrack(kBeforePlaySound, true);
            PlayTrack(kIntroSound, true);
            // An earlier delayed start must not be left running beside the new one, or it would
            // start the stage track at its own time.
            StopRoutine(soundPlay);
            soundPlay = StartRoutine(PlaySoundCor());
        } else {
            PlayTrack(kBeforePlaySound, false);
            PlayTrack(kPlayBossSound, true);
        }
    }
    // Set even when music is off, so that PressMusic can pick the right tracks if the player turns
    // it on during the stage.
    stateCurrent = bossMusic ? 2 : 1;
    HideButton(btnPlay);
    HideButton(btnLevelBonus);
    HideButton(btnSurvival);
    HideButton(btnInventory);
    HideButton(btnFixAll);
    HideButton(btnMission);
    StartRoutine(StartStageCor());
    if (TowerManager::ins)
        TowerManager::ins->StartTurn();
    // The first press on play completes the play step. The key is saved before the hint is hidden.
    if (PlayerPrefs::GetInt(Variable::TutPlayBtn, 0) == 0) {
        PlayerPrefs::SetInt(Variable::TutPlayBtn, 1);
        PlayerPrefs::Save();
        Call(seams.hideTutPlayBtn);
    }
}

Routine UIManager::StartStageCor() {
    co_await Wait(kSpawnDelay);
    // Looked up after the wait, since the spawner may have gone in those two seconds.
    if (EnemySpawnManager::ins)
        EnemySpawnManager::ins->StartStage();
}

Routine UIManager::PlaySoundCor() {
    co_await Wait(kInStageMusicDelay);
    PlayTrack(kPlaySound, true);
}

// Takes back what StartStage did when the stage cannot run: music, state, the towers' turn and the
// menu buttons. No reward is offered, since nothing was cleared. At stage 6, for example, the
// inventory and mission buttons return but the mode buttons do not.
void UIManager::StageNotStarted() {
    if (On(Variable::IsMusic)) {
        PlayTrack(kBeforePlaySound, true);
        PlayTrack(kPlaySound, false);
        PlayTrack(kPlayBossSound, false);
        PlayTrack(kIntroSound, false);
        // Without this the stage track could still start up to eight seconds after the return to
        // the menu.
        StopRoutine(soundPlay);
    }
    stateCurrent = 0;
    SetActive(tryGunPanel, false);
    int s = StageCurrent();
    if (s >= 3)
        Activate(btnInventory);
    if (s >= 6)
        Activate(btnMission);
    if (s >= 9)
        Activate(btnPlaySurvival);
    if (s >= 15)
        Activate(btnPlayArena);
    if (TowerManager::ins)
        TowerManager::ins->EndTurn();
    ShowBtnPlay();
    ShowNoti("This stage cannot start");
}

void UIManager::EndTurn() {
    auto& seams = GameSeams::Get();
    if (On(Variable::IsMusic)) {
        PlayTrack(kBeforePlaySound, true);
        PlayTrack(kPlaySound, false);
        PlayTrack(kPlayBossSound, false);
        PlayTrack(kIntroSound, false);
        StopRoutine(soundPlay);
    }
    stateCurrent = 0;
    if (TargetIndicatorsUI::ins)
        TargetIndicatorsUI::ins->SetActoveOffAllIndicator();
    int s = StageCurrent();
    // Asked for with true because the stored stage is still the one just cleared.
    ShowRandomRewardAsync(true);

    // What the cleared stage shows, in the game's order.
    if (s >= 2) {
        Activate(spinReward);
        if (s >= 3)
            Activate(btnInventory);
        if (s >= 6) {
            // The button is not shown directly: the tower manager checks the doors and answers
            // through the showBtnFixAll slot.
            if (s >= 7 && TowerManager::ins)
                TowerManager::ins->CheckFixAllDoor();
            Activate(btnMission);
        }
        if (s >= 9)
            Activate(btnPlaySurvival);
        if (s >= 15)
            Activate(btnPlayArena);
    }
    Activate(btnPlay);
    // The world-complete sequence follows a boss stage; it leads on, not the play button.
    if (IsBossStage(s))
        SetActive(btnPlay, false);

    if (TowerManager::ins)
        TowerManager::ins->EndTurn();
    if (PlayerManager::ins)
        PlayerManager::ins->EndTurn();
    // The drone chest is offered after stage 11 as long as no drone has been added, and only if
    // the scene holds a chest with the tag.
    if (s == 11 && PlayerPrefs::GetInt(Variable::IsAddDrone, 0) == 0 && seams.unlockDrone) {
        if (GameObject* chest = SceneManager::FindWithTag(Variable::TagChestUnlockDrone))
            seams.unlockDrone(chest);
    }
    if (s >= 9)
        Activate(btnPlaySurvival);
    if (s >= 15)
        Activate(btnPlayArena);
}

bool UIManager::TutorialOnScreen() const {
    auto& on = GameSeams::Get().isShowTut;
    // With no tutorial filling the slot, nothing counts as being on screen.
    return on && on();
}

// Begins a button's tutorial step if its key is unset and no overlay is taken. True means that the
// step has begun; the callers show their button in either case.
bool UIManager::StartSideTutorial(const char* key, Button* button, const std::function<void()>& showStep) {
    if (PlayerPrefs::GetInt(key, 0) != 0 || !showStep)
        return false;
    // One overlay step at a time: this button's step waits for its next showing.
    if (auto& taken = GameSeams::Get().tutOverlayTaken; taken && taken())
        return false;
    // With play hidden the player cannot start a stage in the middle of the step;
    // TutManager::HideOverlay brings it back.
    SetActive(btnPlay, false);
    // The button joins the overlay's group for the length of the step, and EndSideTutorial returns
    // it to its own group.
    if (button && tut)
        button->SetParent(tut, true);
    showStep();
    return true;
}

void UIManager::EndSideTutorial(Button* button, UIElement* group, const std::function<void()>& hideStep) {
    // The handlers call this on ordinary presses too, when the button already sits in its own
    // group and there is no step to end.
    if (!TutorialOnScreen())
        return;
    if (button && group)
        button->SetParent(group, true);
    Call(hideStep);
}

void UIManager::ShowBtnInvetory(bool isShow) {
    StartSideTutorial(Variable::TutInventory, btnInventory, GameSeams::Get().showTutInventory);
    if (isShow)
        Activate(btnInventory);
    else
        SetActive(btnInventory, false);
}

void UIManager::ShowBtnMission() {
    // Runs before the button is shown, so that a starting step has already moved it into the
    // overlay group. Once the key is stored, this line does nothing.
    StartSideTutorial(Variable::TutMission, btnMission, GameSeams::Get().showTutMission);
    Activate(btnMission);
}

void UIManager::ShowBtnFixAll() {
    StartSideTutorial(Variable::TutFixALl, btnFixAll, GameSeams::Get().showTutFixAll);
    Activate(btnFixAll);
}

void UIManager::ShowAddAIBtn() {
    StartSideTutorial(Variable::TutAddAI, btnAddAI, GameSeams::Get().showTutAddAI);
    Activate(btnAddAI);
}

void UIManager::ShowReplay() {
    SetText(levelTextRePlay, "Level " + std::to_string(StageCurrent()));
    Activate(replayPanel);
}

void UIManager::ReplayGame() {
    float coinAdd = EnemySpawnManager::ins ? EnemySpawnManager::ins->coinAdd : 0.0f;
    float gemAdd = EnemySpawnManager::ins ? EnemySpawnManager::ins->gemAdd : 0.0f;
    // The scene load discards the spawner, so the amounts earned in this attempt cross over in the
    // store. SceneStartAsync reads CoinAdd to decide whether to show the spin reward.
    PlayerPrefs::SetFloat(Variable::CoinAdd, coinAdd);
    PlayerPrefs::SetFloat(Variable::GemAdd, gemAdd);
    PlayerPrefs::Save();
    SceneManager::LoadScene("GamePlay");
}

void UIManager::Revive() {
    auto& video = GameSeams::Get().showRewardedVideo;
    if (!video)
        return;
    video(
        [self = Ref<UIManager>(this)](bool earned) {
            // The video may end after the scene has changed, or without the reward earned; the
            // replay panel then stays as it is.
            if (!earned || !self)
                return;
            SetActive(self->replayPanel, false);
            if (PlayerManager::ins)
                PlayerManager::ins->Revive();
        },
        "revive");
}

// Updates the counter and the game manager's running total, not the store. A caller that spends
// money has to save it as well, as FixAllDoor does for gems.
void UIManager::UpdateCoin(float coin) {
    if (CoinCountText)
        CoinCountText->SetText(FormatNumber(coin));
    if (GameManager::ins)
        GameManager::ins->coinCurrent = coin;
}

void UIManager::UpdateGem(float gem) {
    if (gemCountText)
        gemCountText->SetText(FormatNumber(gem));
    if (GameManager::ins)
        GameManager::ins->gemCurrent = gem;
}

void UIManager::ShrinkPanel(UIElement* panel, float delay, float duration, Ease ease) {
    if (!panel)
        return;
    // A panel has one closing animation at a time. A notice shown at 0 s and again at 0.9 s would
    // otherwise be closed by the first timer at 1.0 s, after a tenth of a second.
    if (auto it = panelTweens_.find(panel); it != panelTweens_.end())
        it->second.Kill();
    panelTweens_[panel] =
        UITween::Scale(*panel, glm::vec3(0.0f), duration).SetDelay(delay).SetEase(ease).OnComplete([panel] {
            panel->SetActive(false);
            // The scale goes back to 1 once the panel is off, so its next showing does not begin
            // at zero size.
            panel->localScale = glm::vec3(1.0f);
        });
}

// Shows a shortage notice that closes by itself: one second on screen plus 0.3 s of shrinking.
// With isAds it also offers the ad button, and type and amount tell that button what to grant.
void UIManager::ShowWarningPanel(bool isAds, const std::string& type, const std::string& text, float amount) {
    if (isAds) {
        // Kept in the manager's own fields as well, where the inspect entries from Awake read
        // them.
        adsNoticeType = type;
        adsNoticeAmount = amount;
        if (adsNotice) {
            adsNotice->type = type;
            adsNotice->amount = amount;
        }
        Activate(btnAdsNotice);
    } else {
        SetActive(btnAdsNotice, false);
    }
    SetText(NoticeNotEnoughText, text);
    Activate(NoticeNotEnoughPanel);
    // An earlier notice may have been caught halfway through its shrinking; the new one starts at
    // full size.
    if (NoticeNotEnoughPanel)
        NoticeNotEnoughPanel->localScale = glm::vec3(1.0f);
    ShrinkPanel(NoticeNotEnoughPanel, kNoticeSeconds, kHideSeconds, Ease::InOutSine);
}

void UIManager::ShowNoti(const std::string& noti) {
    SetText(notiText, noti);
    Activate(notiPanel);
    if (notiPanel)
        notiPanel->localScale = glm::vec3(1.0f);
    ShrinkPanel(notiPanel, kNoticeSeconds, kHideSeconds, Ease::InOutSine);
}

void UIManager::ShowNoticeShop(bool isHasAds, const std::string& type, const std::string& noti, float amount) {
    Activate(noticeShop);
    if (noticeShop)
        noticeShop->localScale = glm::vec3(1.0f);
    if (isHasAds) {
        claimNoticeType = type;
        claimNoticeAmount = amount;
        if (claimNotice) {
            claimNotice->type = type;
            claimNotice->amount = amount;
        }
        Activate(btnClaimNotice);
    } else {
        // The same panel is reused, so a claim button left from an earlier notice has to go.
        SetActive(btnClaimNotice, false);
    }
    SetText(textNoticeShop, noti);
    ShrinkPanel(noticeShop, kNoticeSeconds, kHideSeconds, Ease::InOutSine);
}

void UIManager::HideWarningPanel() {
    // Replaces the waiting animation by one that starts at once and takes 0.5 s.
    ShrinkPanel(NoticeNotEnoughPanel, 0.0f, 0.5f, Ease::InOutSine);
}

void UIManager::HideNotiPanel() {
    ShrinkPanel(notiPanel, 0.0f, 0.5f, Ease::InOutSine);
}

void UIManager::HideNoticeShop() {
    // HideButton runs its own animation on the same scale, so the timed one has to end first.
    // ShowNoticeShop sets the scale to 1 itself, which covers a close made halfway through the
    // shrinking.
    if (auto it = panelTweens_.find(noticeShop); it != panelTweens_.end())
        it->second.Kill();
    HideButton(noticeShop);
}

void UIManager::PlayTrack(const char* track, bool play) {
    if (auto& music = GameSeams::Get().music)
        music(track, play);
}

void UIManager::StopAllMusic() {
    auto& seams = GameSeams::Get();
    if (seams.stopAllMusic) {
        seams.stopAllMusic();
        return;
    }
    // Fallback when no single stop is provided: each track is switched off by name, so a new track
    // has to be added to this list.
    for (const char* track : {kBeforePlaySound, kIntroSound, kPlaySound, kPlayBossSound})
        PlayTrack(track, false);
}

// Starts the tracks that belong to stateCurrent, matching what StartStage chose. Turned on late in
// a normal stage, the music begins with the intro again, and the stage track follows eight seconds
// after the switch and not after the stage's start.
void UIManager::RestartMusicOfState() {
    switch (stateCurrent) {
    case 0:
        PlayTrack(kBeforePlaySound, true);
        break;
    case 1:
        PlayTrack(kBeforePlaySound, true);
        PlayTrack(kIntroSound, true);
        StopRoutine(soundPlay);
        soundPlay = StartRoutine(PlaySoundCor());
        break;
    case 2:
        PlayTrack(kBeforePlaySound, false);
        PlayTrack(kPlayBossSound, true);
        break;
    default:
        break;
    }
}

void UIManager::PressMusic() {
    if (On(Variable::IsMusic)) {
        SetActive(musicOff, true);
        SetActive(musicOn, false);
        PlayerPrefs::SetInt(Variable::IsMusic, 0);
        StopAllMusic();
        // A stage track still waiting for its eight seconds would otherwise start with the music
        // switched off.
        StopRoutine(soundPlay);
    } else {
        SetActive(musicOn, true);
        SetActive(musicOff, false);
        PlayerPrefs::SetInt(Variable::IsMusic, 1);
        RestartMusicOfState();
    }
    PlayerPrefs::Save();
}

void UIManager::PressSound() {
    // The new value is the opposite of the stored one, and the pictures follow it, whatever they
    // showed before.
    bool on = !On(Variable::IsSound);
    PlayerPrefs::SetInt(Variable::IsSound, on ? 1 : 0);
    SetActive(soundOn, on);
    SetActive(soundOff, !on);
    PlayerPrefs::Save();
}

void UIManager::PressViBrate() {
    bool on = !On(Variable::IsVibrate);
    PlayerPrefs::SetInt(Variable::IsVibrate, on ? 1 : 0);
    SetActive(vibrateOn, on);
    SetActive(vibrateOff, !on);
    PlayerPrefs::Save();
}

void UIManager::ShowSettingPanel() {
    // The flag stays down until HideSettingPanel, so a second press while the panel is open
    // neither restarts its pop-in nor the pause timer.
    if (!canShowSetting)
        return;
    canShowSetting = false;
    ShowSwitchPicture(Variable::IsSound, soundOn, soundOff);
    ShowSwitchPicture(Variable::IsMusic, musicOn, musicOff);
    ShowSwitchPicture(Variable::IsVibrate, vibrateOn, vibrateOff);
    // At zero scale: the panel's pop-in (ButtonEffect) grows it as it appears.
    Activate(settingPanel);
    if (settingPanel)
        settingPanel->localScale = glm::vec3(0.0f);
    StopRoutine(pauseCor_);
    // The pause comes 0.3 s later, which leaves the pop-in that long at normal speed.
    pauseCor_ = StartRoutine(PauseCor());
}

Routine UIManager::PauseCor() {
    co_await Wait(kPauseDelay);
    Time::timeScale = 0.0f;
}

void UIManager::HideSettingPanel() {
    canShowSetting = true;
    // Closed within its first 0.3 s, the panel must not pause the game after it has gone.
    StopRoutine(pauseCor_);
    SetActive(settingPanel, false);
    // Set whether or not the pause had begun, so closing the panel leaves the game running at
    // normal speed.
    Time::timeScale = 1.0f;
}

void UIManager::ShowUnlockModeSurvival() {
    Activate(UnlockModeSurvivalPanel);
}

void UIManager::ShowUnlockModeArena() {
    Activate(UnlockModeArenaPanel);
}

// Shrinks a mode panel and brings its side button back only when the panel is gone. The animation
// is kept in panelTweens_, so a repeated close replaces the running one.
void UIManager::CloseModePanel(UIElement* panel, Button* modeButton) {
    if (!panel)
        return;
    if (auto it = panelTweens_.find(panel); it != panelTweens_.end())
        it->second.Kill();
    panelTweens_[panel] = UITween::Scale(*panel, glm::vec3(0.0f), kHideSeconds)
                              .SetEase(Ease::OutSine)
                              .OnComplete([self = Ref<UIManager>(this), panel, modeButton] {
                                  panel->SetActive(false);
                                  panel->localScale = glm::vec3(1.0f);
                                  if (self)
                                      self->Activate(modeButton);
                              });
}

void UIManager::HideUnlockModeSurvivalPanel() {
    CloseModePanel(UnlockModeSurvivalPanel, btnPlaySurvival);
}

void UIManager::HideUnlockModeArenaPanel() {
    CloseModePanel(UnlockModeArenaPanel, btnPlayArena);
}

void UIManager::LoadThroughHandOver(const std::string& scene) {
    // The target is saved before the load, because the hand-over scene learns from the store where
    // to go.
    PlayerPrefs::SetString(Variable::SceneLoading, scene);
    PlayerPrefs::Save();
    // The hand-over scene only opens the stored scene; without it in this build, that opens at once.
    if (!SceneManager::LoadScene(SceneManager::IsRegistered("LoadingScene") ? "LoadingScene" : scene))
        Log::Error("UIManager: scene " + scene + " is not in this build");
}

void UIManager::LoadSceneSurvival() {
    auto& check = GameSeams::Get().checkCanPlaySurvival;
    // With no check provided the mode counts as locked.
    if (!check || !check())
        return;
    LoadThroughHandOver("ModeSurvivor");
}

void UIManager::LoadSceneBonus() {
    auto& check = GameSeams::Get().checkCanPlayArena;
    if (!check || !check())
        return;
    // Counted after the check, so a refused entry adds nothing to the mission.
    MissionManager::IncreaseStatMission(Variable::EnterArenaAchievement);
    LoadThroughHandOver("ModeArena");
}

void UIManager::ShowInventory() {
    Activate(InventoryPanel);
    // The main camera gives way to the interface camera while the inventory is open; HideInvetory
    // swaps them back.
    if (CameraMain)
        CameraMain->SetActive(false);
    if (CameraUI)
        CameraUI->SetActive(true);
    auto& seams = GameSeams::Get();
    if (seams.showInventoryTab)
        seams.showInventoryTab(0);
    // Ends the inventory step if this press was the one it asked for; on other openings it does
    // nothing.
    EndSideTutorial(btnInventory, otherRightPanel, seams.hideTutInvetory);
}

void UIManager::HideInvetory() {
    HideButton(InventoryPanel);
    // The cameras change back at once, while the panel is still shrinking for 0.3 s.
    if (CameraUI)
        CameraUI->SetActive(false);
    if (CameraMain)
        CameraMain->SetActive(true);
}

void UIManager::ShowSkinInvetory() {
    if (auto& tab = GameSeams::Get().showInventoryTab)
        tab(1);
}

void UIManager::ShowDroneInvetory() {
    if (auto& tab = GameSeams::Get().showInventoryTab)
        tab(2);
}

void UIManager::ShowMission() {
    auto& seams = GameSeams::Get();
    // Comes before the panel opens, so the overlay is already down and the mission button back in
    // its group.
    EndSideTutorial(btnMission, otherRightPanel, seams.hideTutMission);
    Activate(missionPanel);
    Call(seams.sellectDailyMission);
    // The door repair indicators are switched off as the mission panel opens.
    if (RepairDoorIndicatorUI::ins)
        RepairDoorIndicatorUI::ins->SetActiveAllIndicator(false);
}

// Jumps to the stage typed into the input field. Text that is not a number, a failed load or a
// stage without rows changes neither the buttons nor the stored stage.
Task<> UIManager::SelectLevel() {
    Ref<UIManager> self(this);
    std::optional<int> n = ParseStage(inputSelect ? inputSelect->text() : std::string());
    if (!n)
        co_return;
    std::vector<SpawnLogicData> rows;
    try {
        rows = co_await SpawnLogic::GetListData(*n);
    } catch (const TaskError&) {
        co_return;
    }
    // A stage without rows has no first row to read: the step ends as the parse failure does.
    if (!self || rows.empty())
        co_return;
    // The first row tells the kind of stage: 0 is a bonus stage, -1 a survival stage, other values
    // a normal one.
    int wave = rows.front().wave;
    if (wave != 0) {
        SetActive(btnLevelBonus, false);
        Activate(btnPlay);
    } else {
        SetActive(btnPlay, false);
        Activate(btnLevelBonus);
    }
    // Has to follow the block above: for -1 that block shows the play button, and this one hides
    // it again in favour of the survival button.
    if (wave == -1) {
        SetActive(btnPlay, false);
        Activate(btnSurvival);
    } else {
        SetActive(btnSurvival, false);
        Activate(btnPlay);
    }
    SetPlayLook(IsBossStage(*n));
    PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, *n);
    PlayerPrefs::Save();
}

void UIManager::AddAI() {
    auto& seams = GameSeams::Get();
    // Takes the manager as an argument and captures nothing, so the video callback can hold it
    // without holding this. It calls addAI without a test; both callers check the slot first.
    auto hire = [](UIManager& ui) {
        SetActive(ui.btnAddAI, false);
        GameSeams::Get().addAI();
        PlayerPrefs::SetInt(Variable::IsAddAI, 1);
        PlayerPrefs::SetInt(Variable::TimeAI, 0);
        PlayerPrefs::Save();
    };
    // Read before EndSideTutorial, which lowers the flag that makes this hire free.
    if (TutorialOnScreen()) {
        // The first hire, during its tutorial step, is free.
        // Its step ends even in a build without allies, so the play button comes back.
        EndSideTutorial(btnAddAI, otherLeftPanel, seams.hideTutAddAI);
        if (seams.addAI)
            hire(*this);
        return;
    }
    // Without the ally subsystem there is nobody to hire.
    if (!seams.addAI)
        return;
    if (!seams.showRewardedVideo)
        return;
    seams.showRewardedVideo(
        [self = Ref<UIManager>(this), hire](bool earned) {
            // Checked again after the video: the slot may have been emptied, or the manager
            // destroyed, while it played.
            if (earned && self && GameSeams::Get().addAI)
                hire(*self.Get());
        },
        "add AI");
}

// Pays gems to repair the doors. With 30 gems and a price of 20, 10 are left on the counter and in
// the store; having exactly the price is enough. Too few gems, or no tower manager, leads to the
// warning with its ad button.
void UIManager::FixAllDoor() {
    EndSideTutorial(btnFixAll, btnPlay ? btnPlay->parent() : nullptr, GameSeams::Get().hideTutFixAll);
    float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    // Held in a local, so the charge equals the price that was tested, whatever the repair does to
    // gemToFixAll.
    float price = TowerManager::ins ? TowerManager::ins->gemToFixAll : 0.0f;
    if (TowerManager::ins && gems >= price) {
        TowerManager::ins->FixAllDoor();
        SetActive(btnFixAll, false);
        UpdateGem(gems - price);
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems - price);
        PlayerPrefs::Save();
    } else {
        ShowWarningPanel(true, "fix door", "Not Enough Gem", 0.0f);
    }
}

// Plays the victory caption in the place of the progress panel. The panel shrinks until 0.5 s and
// the caption grows until 1.0 s; EfxVictoryCor shrinks the caption from 2.0 s to 2.5 s, and the
// panel is back at full size at 3.0 s.
void UIManager::ShowEfxVictory(int levelCurrent) {
    if (!progressPanel || !efxViectoryPanel || !levelText)
        return;
    std::string caption = "Level " + std::to_string(levelCurrent);
    // The closures hold copies of the panel pointers and the caption, so they do not go through
    // the manager when they run.
    UITween::Scale(*progressPanel, glm::vec3(0.0f), 0.5f)
        .SetEase(Ease::InSine)
        .OnComplete([panel = progressPanel, efx = efxViectoryPanel, text = levelText, caption] {
            panel->SetActive(false);
            efx->SetActive(true);
            text->text = caption;
            text->localScale = glm::vec3(0.0f);
            UITween::Scale(*text, glm::vec3(1.0f), 0.5f).SetEase(Ease::InBounce);
        });
    // A second victory within two seconds restarts the wait, or the first one's timer would close
    // the new caption early.
    StopRoutine(efxVictoryCor_);
    efxVictoryCor_ = StartRoutine(EfxVictoryCor());
}

Routine UIManager::EfxVictoryCor() {
    co_await Wait(2.0);
    // levelText needs no test here: this routine is started only after ShowEfxVictory has found
    // all three elements.
    UITween::Scale(*levelText, glm::vec3(0.0f), 0.5f)
        .SetEase(Ease::InBounce)
        .OnComplete([panel = progressPanel, efx = efxViectoryPanel] {
            efx->SetActive(false);
            panel->SetActive(true);
            panel->localScale = glm::vec3(0.0f);
            UITween::Scale(*panel, glm::vec3(1.0f), 0.5f).SetEase(Ease::InSine);
        });
}

void UIManager::ShowCompleteTheme() {
    StartRoutine(ShowCompleteThemeCor());
}

Routine UIManager::ShowCompleteThemeCor() {
    // A pause or slowed time still in force ends here, before the panel opens and its numbers
    // start to count.
    Time::timeScale = 1.0f;
    co_await NextFrame();
    auto& seams = GameSeams::Get();
    if (On(Variable::IsSound) && seams.playSound)
        seams.playSound(kShowCompletePanelSound);
    PlayTrack(kBeforePlaySound, false);
    SetText(textWorldCurrent, "World " + std::to_string(PlayerPrefs::GetInt(Variable::ThemeCurrent, 1)));
    Activate(CompleteTheme);
    // The three totals count up side by side, since each has its own routine.
    StartRoutine(AnimNumber(PlayerPrefs::GetFloat(Variable::KillAmount, 0.0f), killAmountEarned));
    StartRoutine(AnimNumber(PlayerPrefs::GetFloat(Variable::CoinEarnedAmount, 0.0f), coinAmountEarned));
    StartRoutine(AnimNumber(PlayerPrefs::GetFloat(Variable::GemEarnedAmount, 0.0f), gemAmountEarned));
}

Routine UIManager::AnimNumber(float number, Text* text) {
    return CountUpNumber(number, text, 30.0);
}

void UIManager::NextTheme() {
    // The totals belong to the world just finished and start from zero for the next one. Counters
    // still running are not disturbed, as they received their numbers by value.
    PlayerPrefs::SetFloat(Variable::CoinEarnedAmount, 0.0f);
    PlayerPrefs::SetFloat(Variable::GemEarnedAmount, 0.0f);
    PlayerPrefs::SetFloat(Variable::KillAmount, 0.0f);
    PlayerPrefs::Save();
    Activate(HelicoperPanel);
    StartRoutine(NextThemeCor());
    auto& seams = GameSeams::Get();
    if (On(Variable::IsSound) && seams.playSound)
        seams.playSound(kCompleteSound);
}

Routine UIManager::NextThemeCor() {
    // The helicopter panel has 1.5 s on screen before the scene changes.
    co_await Wait(1.5);
    LoadThroughHandOver("GamePlay");
}

// Offers a coin reward based on the last cleared stage. Nothing happens up to stage 3 or while an
// offer is already on screen. Starting stage 5 uses the row of stage 4, and so does ending stage
// 4.
Task<> UIManager::ShowRandomRewardAsync(bool isEnd) {
    Ref<UIManager> self(this);
    int s = StageCurrent();
    if (s <= 3 || !rewardRandom || rewardRandom->activeSelf())
        co_return;
    const SpawnLogicData* row = nullptr;
    try {
        // At the stage end s is still the cleared stage; at a start the last cleared one is s - 1.
        row = co_await SpawnLogic::GetData(isEnd ? s : s - 1);
    } catch (const TaskError&) {
        co_return;
    }
    // A stage without a row has no reward to derive, so the offer is left out.
    if (!self || !row)
        co_return;
    // Seventy percent of the stage's fixed reward, cut down to whole coins: 125 gives 87.5 and is
    // offered as 87.
    randomCoinReward = static_cast<float>(static_cast<int>(row->coinRewardFix * 0.7f));
    StartRoutine(ActivateLaterCor(rewardRandom, 1.0f));
}

void UIManager::ShowBtnNextWorld() {
    SetActive(btnPlay, false);
    Activate(btnShowCompletePanel);
}

Routine UIManager::ActivateLaterCor(UIElement* element, float seconds) {
    co_await Wait(seconds);
    // Goes through Activate, so a hide that is still shrinking the element is cancelled first.
    Activate(element);
}

} // namespace fw
