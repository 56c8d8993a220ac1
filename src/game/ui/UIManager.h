#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/SeamFills.h"

#include <glm/glm.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

class BtnAds;
class CastleDefence;
class ItemUnlockGun;
class TrapBase;

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class ShadowText;
class Text;
class UIElement;

// The controller of the normal-mode HUD: the play button and its boss
// look, the counters, the defeat panel, the side buttons and their first-time
// tutorials, settings and the pause, the notices, the mode panels, the stage
// selector, and the music of each state of the stage. It also opens and closes
// the ground-spot panels and shows the stage-clear effect and the
// world-complete panel. While it lives it fills the HUD's GameSeams
// slots, through which the spawner, the base and the character reach it.
//
// Calls into subsystems that come later go through GameSeams slots; with a slot
// empty the HUD does what the game does without that subsystem (no video is
// available, no tutorial is shown, a mode cannot be started yet).
class UIManager : public Component {
public:
    inline static UIManager* ins = nullptr;

    // 0 between stages, 1 while a normal stage is played, 2 while a boss-music stage is played.
    int stateCurrent = 0;
    // Kind of the next stage as the spawner set it: 0 ordinary, 1 first row of wave 0, 2 of wave -1.
    int modeCurrent = 0;
    // The routine that starts the in-stage track 8 s into a normal stage.
    RoutineHandle soundPlay;
    bool canShowSetting = true;
    float randomCoinReward = 0.0f;
    // What the notices' rewarded buttons grant (their BtnAds type and amount).
    std::string adsNoticeType;
    float adsNoticeAmount = 0.0f;
    std::string claimNoticeType;
    float claimNoticeAmount = 0.0f;

    // Scene references, set by the HUD builder.
    Canvas* UI = nullptr;
    GameObject* CameraMain = nullptr;
    GameObject* CameraUI = nullptr;
    Button* btnPlay = nullptr;
    Image* btnPlayImage = nullptr;
    UIElement* btnPlayBoss = nullptr;
    ShadowText* CoinCountText = nullptr;
    ShadowText* gemCountText = nullptr;
    UIElement* replayPanel = nullptr;
    Text* levelTextRePlay = nullptr;
    Button* btnReplay = nullptr;
    Button* btnRevive = nullptr;
    Button* btnInventory = nullptr;
    Button* btnHideInvetory = nullptr;
    UIElement* InventoryPanel = nullptr;
    Button* btnGunIn = nullptr;
    Button* btnSkinIn = nullptr;
    Button* btnDrone = nullptr;
    Button* btnMission = nullptr;
    UIElement* missionPanel = nullptr;
    Button* btnFixAll = nullptr;
    Text* gemToFixAll = nullptr;
    Button* btnAddAI = nullptr;
    Button* btnPlaySurvival = nullptr;
    UIElement* UnlockModeSurvivalPanel = nullptr;
    Button* btnPlayModeSurvival = nullptr;
    Button* btnCloseUnlockModeSurvivalPanel = nullptr;
    Button* btnPlayArena = nullptr;
    UIElement* UnlockModeArenaPanel = nullptr;
    Button* btnPlayModeArena = nullptr;
    Button* btnClodeUnlockModeArenaPanel = nullptr;
    Button* btnSetting = nullptr;
    UIElement* settingPanel = nullptr;
    Button* btnCloseSetting = nullptr;
    Button* btnSound = nullptr;
    Button* btnMusic = nullptr;
    Button* btnVibrate = nullptr;
    UIElement* soundOn = nullptr;
    UIElement* soundOff = nullptr;
    UIElement* musicOn = nullptr;
    UIElement* musicOff = nullptr;
    UIElement* vibrateOn = nullptr;
    UIElement* vibrateOff = nullptr;
    UIElement* NoticeNotEnoughPanel = nullptr;
    Text* NoticeNotEnoughText = nullptr;
    Button* btnAdsNotice = nullptr;
    // The notices' video buttons; they pay what the notice last asked for.
    BtnAds* adsNotice = nullptr;
    BtnAds* claimNotice = nullptr;
    Button* btnHideNoticeNotEnoughPanel = nullptr;
    UIElement* notiPanel = nullptr;
    Text* notiText = nullptr;
    Button* btnHideNotiPanel = nullptr;
    UIElement* noticeShop = nullptr;
    Text* textNoticeShop = nullptr;
    Button* btnClaimNotice = nullptr;
    Button* btnHideNoticeShop = nullptr;
    UIElement* tryGunPanel = nullptr;
    UIElement* spinReward = nullptr;
    UIElement* rewardRandom = nullptr;
    UIElement* otherLeftPanel = nullptr;
    UIElement* otherRightPanel = nullptr;
    Button* btnSellect = nullptr;
    InputField* inputSelect = nullptr;
    Button* btnLevelBonus = nullptr;
    Button* btnSurvival = nullptr;
    // The tutorial's dimming overlay (TutManager.tut): a side button is lifted under it for its first-time step.
    UIElement* tut = nullptr;
    // World progression.
    UIElement* progressPanel = nullptr;
    UIElement* efxViectoryPanel = nullptr;
    Text* levelText = nullptr;
    UIElement* CompleteTheme = nullptr;
    Text* textWorldCurrent = nullptr;
    Text* killAmountEarned = nullptr;
    Text* coinAmountEarned = nullptr;
    Text* gemAmountEarned = nullptr;
    Button* btnNextTheme = nullptr;
    Button* btnShowCompletePanel = nullptr;
    UIElement* HelicoperPanel = nullptr;
    // The panels of the ground spots.
    UIElement* UpgradePanel = nullptr;
    UIElement* UpgradeAIPanel = nullptr;
    UIElement* UpgradePowerPanel = nullptr;
    UIElement* UpgradeTrapPanel = nullptr;
    UIElement* upgradeTowerPanel = nullptr;
    UIElement* buildCastlePanel = nullptr;
    UIElement* buildTrapPanel = nullptr;
    UIElement* UnlockGunPanel = nullptr;

    // One level column of a stat-upgrade panel: its level and price texts, the top-level
    // marker, the rewarded-video badge (shown, it turns a purchase short of coins into a
    // free step by video) and the buy button.
    struct LevelColumn {
        Text* textLevel = nullptr;
        Text* textPrice = nullptr;
        UIElement* max = nullptr;
        UIElement* badge = nullptr;
        Button* btnUpgrade = nullptr;
    };
    LevelColumn columnDamage, columnFirerate, columnAIDamage, columnAIFirerate, columnHealth, columnSpeed,
        columnSpike, columnBarricade;
    // The turret panel.
    Button* btnUpgradeTower = nullptr;
    UIElement* bgMaxLevelUpgradeTower = nullptr;
    UIElement* adsUpgradeTower = nullptr;
    Text* textUpgradeTower = nullptr;
    // The castle build panel (world space).
    Text* textCoinBuildCastle = nullptr;
    UIElement* bgNotEnoughBuildCastle = nullptr;
    UIElement* btnAdsBuildCastle = nullptr;
    Button* btnUnlockBuildCastle = nullptr;
    // The trap build panel (world space).
    Text* textCoinBuildFlameTower = nullptr;
    Text* textCoinBuildTrap = nullptr;
    UIElement* bgNotEnoughBuildTrap = nullptr;
    UIElement* bgNotEnoughBuildFlame = nullptr;
    Button* btnBuildTrap = nullptr;
    Button* btnBuildFlameTower = nullptr;
    // The weapon pedestal panel (world space).
    Text* unlockPrice = nullptr;
    UIElement* bgNotEnoughUnlockGun = nullptr;
    Text* unlockGunName = nullptr;
    Text* textDamageGunUnlock = nullptr;
    Text* textFireRateUnlock = nullptr;
    UIElement* buttonAdsUnlockGun = nullptr;
    Button* btnUnlock = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shrink-and-hide: scale to zero over 0.3 s, then deactivate with the scale put back.
    void HideButton(UIElement* element);

    void StartStage();
    void EndTurn();
    // The stage the play button asked for did not start: back to the state before it was pressed.
    void StageNotStarted();
    void ShowBtnPlay();
    void ShowBtnPlayBoss();
    void ShowBtnInvetory(bool isShow);
    void ShowBtnMission();
    void ShowBtnFixAll();
    void ShowAddAIBtn();

    void ShowReplay();
    void ReplayGame();
    void Revive();

    void UpdateCoin(float coin);
    void UpdateGem(float gem);

    void ShowWarningPanel(bool isAds, const std::string& type, const std::string& text, float amount);
    void ShowNoticeShop(bool isHasAds, const std::string& type, const std::string& noti, float amount);
    void ShowNoti(const std::string& noti);
    void HideWarningPanel();
    void HideNotiPanel();
    void HideNoticeShop();

    void PressSound();
    void PressMusic();
    void PressViBrate();
    void ShowSettingPanel();
    void HideSettingPanel();

    void ShowUnlockModeSurvival();
    void ShowUnlockModeArena();
    void HideUnlockModeSurvivalPanel();
    void HideUnlockModeArenaPanel();
    void LoadSceneSurvival();
    void LoadSceneBonus();

    void ShowInventory();
    void HideInvetory();
    void ShowSkinInvetory();
    void ShowDroneInvetory();
    void ShowMission();

    // The stage selector: the field's text as a stage number; text that is not one ends quietly.
    Task<> SelectLevel();

    // The two purchases on the HUD, and the ground-spot panels. What the panels
    // show (levels, prices, badges) and their purchase buttons come with the issue.
    void AddAI();
    void FixAllDoor();
    void ShowUpgradePanel();
    void HideUpgradePanel();
    void ShowUpgradeAIPanel();
    void HideUpgradeAIPanel();
    void ShowUpgradePower();
    void HideUpgradePower();
    void ShowUpgradeTrap();
    void HideUpgradeTrap();
    void ShowUpgradeTower();
    void HideUpgradeTower();
    void ShowBuildCaslePanel();
    void HideBuildCaslePanel();
    void ShowBuildTapPanel();
    void HideBuildTrapPanel();
    void ShowUnlockGunPanel();
    void HideUnlockGunPanel();

    // The purchases of the panels. Each takes the turret, trap site or pedestal recorded
    // when it starts and acts on that one to its end, its video's answer included.
    void UpgradeDamage();
    void UpgradeFirerate();
    void UpgradeAIDamage();
    void UpgradeAIFirerate();
    void UpgradeHealth();
    void UpgradeSpeed();
    void UpgradeSpike();
    void UpgradeBarricade();
    void UpgradeTower();
    void BuildCastle();
    void BuidFlameTower();
    void BuildTrap();
    void UnlockGun();
    // The pedestal's try button: a video, then the weapon lent until the trial ends.
    void TryUnlockGun();

    enum class Column { Damage, Firerate, AIDamage, AIFirerate, Health, Speed, Spike, Barricade };

    // Stage-clear effect, world-complete panel, next world, random coin offer check.
    void ShowEfxVictory(int levelCurrent);
    void ShowCompleteTheme();
    void NextTheme();
    Task<> ShowRandomRewardAsync(bool isEnd);
    // Play button off, the world-complete panel's reopener on.
    void ShowBtnNextWorld();

private:
    Task<> BuyLevel(Column column);
    Task<> FillLevelPanel(UIElement* panel, Column first, Column second);
    void AfterLevelStep(Column column);
    LevelColumn& ColumnOf(Column column);
    void FillUpgradeTower(CastleDefence* turret);
    void BuildCastleOn(CastleDefence* turret);
    void BuildTrapOn(TrapBase* site, int kind, const char* warning);
    Task<> FillUnlockGun(ItemUnlockGun* pedestal);
    Task<> UnlockGunOn(ItemUnlockGun* pedestal);
    // A world-space panel above its spot, with its tap buttons placed and shown alongside.
    void ShowWorldPanel(UIElement* panel, GameObject* spot, float height, std::initializer_list<GameObject*> buttons);
    void HideWorldPanel(UIElement* panel, std::initializer_list<GameObject*> buttons);
    void PlayBuySound();
    // A rewarded video; `earned` runs only when it was watched to its end.
    void PlayVideo(const char* placement, std::function<void(UIManager&)> earned);

    void WireButtons();
    Task<> SceneStartAsync();
    void FillSeams();
    void EmptySeams();

    // Activates an element, first undoing a shrink-and-hide still under way on it,
    // so that the hide's end cannot deactivate what was just shown.
    void Activate(UIElement* element);
    void SetPlayLook(bool boss);
    // Lifts a side button under the tutorial overlay for its first-time step, when a
    // tutorial is in this build and the step was never shown.
    bool StartSideTutorial(const char* key, Button* button, const std::function<void()>& showStep);
    // A side button pressed while its tutorial is on screen goes back to its group.
    void EndSideTutorial(Button* button, UIElement* group, const std::function<void()>& hideStep);
    bool TutorialOnScreen() const;
    // Shrinks a panel to zero after `delay` over `duration`, then deactivates it at scale one. A
    // panel has one such shrink at a time: a new one replaces the one under way.
    void ShrinkPanel(UIElement* panel, float delay, float duration, Ease ease);
    void CloseModePanel(UIElement* panel, Button* modeButton);
    void LoadThroughHandOver(const std::string& scene);

    void RestartMusicOfState();
    void PlayTrack(const char* track, bool play);
    void StopAllMusic();

    Routine PlaySoundCor();
    Routine StartStageCor();
    Routine PauseCor();
    Routine ShowCompleteThemeCor();
    Routine AnimNumber(float number, Text* text);
    Routine ActivateLaterCor(UIElement* element, float seconds);
    Routine EfxVictoryCor();
    Routine NextThemeCor();

    RoutineHandle pauseCor_;
    RoutineHandle efxVictoryCor_;
    // Elements being shrunk-and-hidden, with the scale they get back.
    std::unordered_map<UIElement*, glm::vec3> hiding_;
    std::unordered_map<UIElement*, TweenHandle> panelTweens_;
    // Empty again the GameSeams slots this HUD filled.
    SeamFills seams_;
    InspectRegistrations inspect_;
};

} // namespace fw
