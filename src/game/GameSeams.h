#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <utility>

namespace fw {

class GameObject;
class ShopUpgrade;

// Calls from the stage, the enemies and the base into subsystems that are
// built later (player, HUD, tutorial, progress, ally, weapon trial, turrets).
// Each slot is filled by the subsystem that owns the behaviour when its scene
// object wakes, and emptied when it goes; an empty slot means that subsystem is
// not in this build or scene, and the caller goes on as the game does without it.
struct GameSeams {
    // Player character.
    std::function<void(float damage)> hurtPlayer;       // PlayerManager.CheckHp
    std::function<bool()> isPlayerDead;                 // PlayerManager.isDie
    std::function<void(GameObject* enemy)> forgetEnemy; // drop from every shooter's target list

    // The player character's calls into the HUD, the base's spots, the tutorial,
    // the modes and the currency tokens.
    std::function<void()> showReplay;                // UIManager.ShowReplay: the defeat panel
    std::function<void()> arenaShowComplete;         // UIArenaManager.ShowComplete
    std::function<void()> survivalShowCompletePanel; // UISurvivalManager.ShowCompletePanel
    // Panels of the base's ground spots (UIManager), opened and closed by the character's feet.
    std::function<void()> showUpgradePanel;
    std::function<void()> hideUpgradePanel;
    std::function<void()> showUnlockGunPanel;
    std::function<void()> hideUnlockGunPanel;
    std::function<void()> showBuildCaslePanel;
    std::function<void()> hideBuildCaslePanel;
    std::function<void()> showBuildTapPanel;
    std::function<void()> hideBuildTrapPanel;
    std::function<void()> showUpgradeAIPanel;
    std::function<void()> hideUpgradeAIPanel;
    std::function<void()> showUpgradePower;
    std::function<void()> hideUpgradePower;
    std::function<void()> showUpgradeTrap;
    std::function<void()> hideUpgradeTrap;
    std::function<void()> showUpgradeTower;
    std::function<void()> hideUpgradeTower;
    // The spot object whose behaviour the panel acts on: TowerManager.itemUnlockGun,
    // castleDefence and trapBase become the ItemUnlockGun, CastleDefence or TrapBase on `owner`.
    std::function<void(GameObject* owner)> selectItemUnlockGun;
    std::function<void(GameObject* owner)> selectCastleDefence;
    std::function<void(GameObject* owner)> selectTrapBase;
    std::function<void(GameObject* chest)> unlockDrone; // ChestUnlockDrone.UnlockDrone on that object
    // Tutorial hints (TutManager).
    std::function<void()> hideTutMove;
    std::function<void()> hideTutRepair;
    std::function<void()> hideTutToUpgradeShop;
    std::function<void()> hideTutUnlockGun;
    std::function<void()> hideTutBuildCastle;
    std::function<void()> roomBuilt; // a room of the base was built: the tutorial's pointers look for its spots
    // Survival pickups: ModeSurvivorManaager.isExistItemBoomb / isExistItemHealth,
    // ItemSurvival.SetOffItemIndicator and HealthItem.Helath on the given object.
    std::function<void(bool exists)> survivalSetItemBoomb;
    std::function<void(bool exists)> survivalSetItemHealth;
    std::function<void(GameObject* item)> setOffItemIndicator;
    std::function<void(GameObject* item)> healthItemHelath;
    // A pooled coin token, placed and shown, flying into a door upgrade spot
    // (CoinGemMove.SetInit, then MoveToUpgrade to `target`); it hides itself on arrival.
    std::function<void(GameObject* coin, const glm::vec3& target)> flyCoinToUpgrade;
    std::function<void(bool play)> coinMoveBaseSound; // the coin-flow loop of the sound manager

    // HUD (UIManager).
    std::function<void(float)> updateCoin;
    std::function<void(float)> updateGem;
    std::function<void(bool)> showBtnInvetory;
    std::function<void()> showBtnMission;
    std::function<void()> endTurn;
    // The spawner could not start the stage it was asked for (a table it cannot play, no rows,
    // no spawn point): the HUD leaves its playing state so the player is not left without a way on.
    std::function<void()> stageNotStarted;
    std::function<void(int stage)> showEfxVictory;
    std::function<void()> showAddAIBtn;
    std::function<void()> showBtnPlayBoss;
    std::function<void(bool show)> showBtnFixAll;
    std::function<void()> showUnlockModeSurvival;
    std::function<void()> showUnlockModeArena;
    std::function<void()> showCompleteTheme;
    std::function<void(int mode)> setModeCurrent;
    std::function<void()> hideTutBuildBase;
    std::function<void(const std::string& text)> setFixAllPrice; // the fix-all button's gem price text

    // The HUD's calls out (UIManager) into subsystems built later.
    // A rewarded video (AdsController.ShowRewardedVideo): `onCompleted` runs exactly once, true when the
    // reward is earned. Empty means no video is available, which the HUD treats as a video not earned.
    std::function<void(std::function<void(bool earned)> onCompleted, const std::string& where)> showRewardedVideo;
    std::function<void()> addAI;                   // BotManager.AddAI
    std::function<bool()> checkCanPlaySurvival;    // TimeCountDown.CheckCanPlaySurvival (records the start)
    std::function<bool()> checkCanPlayArena;       // TimeCountDown.CheckCanPlayArena (records the start)
    std::function<void(int tab)> showInventoryTab; // InventoryManager: 0 weapons, 1 skins, 2 drone
    std::function<void()> sellectDailyMission;     // MissionUIManager.SellectDailyMission
    // Tutorial steps the HUD starts and ends (TutManager); isShowTut is TutManager.isShowTut.
    std::function<void()> hideTutPlayBtn;
    std::function<void()> showTutInventory;
    std::function<void()> hideTutInvetory;
    std::function<void()> showTutMission;
    std::function<void()> hideTutMission;
    std::function<void()> showTutFixAll;
    std::function<void()> hideTutFixAll;
    std::function<void()> showTutAddAI;
    std::function<void()> hideTutAddAI;
    std::function<bool()> isShowTut;
    // The weapon upgrade panel's step: shown by ShowUpgradePanel while "tutUpgrade" is 0, ended by the
    // first weapon damage purchase attempt.
    std::function<void()> showTutUpgrade;
    std::function<void()> hideTutUpagrade;
    // True while an overlay step is on screen or about to be: no other side button is lifted meanwhile.
    std::function<bool()> tutOverlayTaken;

    // Other subsystems.
    std::function<void()> expiredTryGun;      // GunController.ExpiredTryGun
    std::function<void()> checkTimeAI;        // BotManager.CheckTimeAI
    std::function<void()> addDrone;           // BotManager.AddDrone: the drone chest's reward
    std::function<void()> showTutBuildBase;   // TutManager.ShowTutBuildBase
    std::function<void()> checkStageCurrent;  // ProgressUIManager.CheckStageCurrent
    std::function<void()> checkMissionBadge;  // MissionUIManager.CheckComplete
    // The sound manager's sources by name ("beforePlaySound", "playBossSound", "coinAddSound", ...):
    // `music` plays a track or loop from its start, or pauses it; `playSound` plays one effect.
    std::function<void(const std::string& track, bool play)> music;
    std::function<void(const std::string& clip)> playSound;
    std::function<void()> stopAllMusic;             // the sound manager: stop every track of listMusic
    // An upgrade stand's turn switch (ShopUpgrade): scared and spot hidden while a stage runs.
    std::function<void(ShopUpgrade* stand, bool stageInPlay)> upgradeStandTurn;

    // Enemies: screen-edge indicators (TargetIndicatorsUI.AddTargetIndicator, TargetIndicator.SetOff).
    std::function<void(GameObject* enemy, bool isBoss)> addTargetIndicator;
    std::function<void(GameObject* enemy)> removeTargetIndicator;
    // The world coin token of a kill (CoinGemMove.SetInit and MoveLast from that point); the drop is already banked.
    std::function<void(const glm::vec3& from)> flyCoinToPlayer;
    // An enemy shot meeting the allied gunner's body (AIManager.CheckHp on the body's parent).
    std::function<void(GameObject* body)> hurtAIBot;

    // A kill banked in arena or survival: the new stored balances and the drop, for the mode's HUD and tally.
    struct KillBanked {
        float coins = 0.0f;
        float gems = 0.0f;
        float dropCoin = 0.0f;
        float dropGem = 0.0f;
    };
    // Arena mode (SpawnEnemyArenaManager, UIArenaManager).
    std::function<void()> arenaCheckEnemyCurrent;
    std::function<void(const KillBanked&)> arenaBankKill;
    // Survival mode (SpawnSurvivorManger, ModeSurvivorManaager, UISurvivalManager).
    std::function<void()> survivalCheckEnemyCurrent;
    std::function<bool()> survivalIsExistItemHealth;
    std::function<bool()> survivalIsExistItemBoomb;
    std::function<void(int type, const glm::vec3& at)> survivalSpawnItem;
    std::function<void(const KillBanked&)> survivalBankKill;
    // The reward multiplier panel of a mode's summary: the run's coin and gem totals it
    // multiplies, and the way back to the normal mode once it has paid.
    struct RunReward {
        float coins = 0.0f;
        float gems = 0.0f;
    };
    std::function<RunReward()> survivalRunReward;
    std::function<RunReward()> arenaRunReward;
    std::function<void()> survivalReturnScene;   // UISurvivalManager.ReturnScene
    std::function<void()> arenaReturnModeNormal; // UIArenaManager.ReturnModeNormal

    static GameSeams& Get();
    // Empties every slot; a new play scene starts from nothing.
    static void Reset();
};

} // namespace fw
