#pragma once

#include <array>
#include <optional>
#include <string>

namespace fw {

// Every preference key, key prefix, scene tag and animation state the game uses.
// Code names them only through these constants, so a misspelt key cannot silently
// read a default. The text of each is fixed: saves already on players' phones use it.
//
// Prefix keys are completed with the decimal id and nothing between:
// Variable::GunId + std::to_string(3) is "GunId3".
namespace Variable {

// Progress and wallet.
inline constexpr const char* StageCurrentPlaypref = "StageCurrentPlaypref";
inline constexpr const char* ThemeCurrent = "ThemeCurrent";
inline constexpr const char* ModePlaying = "ModePlaying";
inline constexpr const char* CointCountPlaypref = "CointCountPlaypref";
inline constexpr const char* GemCountPlaypref = "GemCountPlaypref";
inline constexpr const char* CoinAdd = "CoinAdd";
inline constexpr const char* GemAdd = "GemAdd";
inline constexpr const char* KillAmount = "KillAmount";
inline constexpr const char* CoinEarnedAmount = "CoinEarnedAmount";
inline constexpr const char* GemEarnedAmount = "GemEarnedAmount";
inline constexpr const char* SceneLoading = "SceneLoading";

// Upgrade levels.
inline constexpr const char* LevelDamageCurrent = "LevelDamageCurrent";
inline constexpr const char* LevelFireRateCurrent = "LevelFireRateCurrent";
inline constexpr const char* LevelDamageAICurrent = "LevelDamageAICurrent";
inline constexpr const char* LevelFireRateAICurrent = "LevelFireRateAICurrent";
inline constexpr const char* LevelHealthCurrent = "LevelHealthCurrent";
inline constexpr const char* LevelSpeedCurrent = "LevelSpeedCurrent";
inline constexpr const char* LevelSpikeCurrent = "LevelSpikeCurrent";
inline constexpr const char* LevelBarricadeCurrent = "LevelBarricadeCurrent";
inline constexpr const char* DamgeStatPlayerPlaypref = "DamgeStatPlayerPlaypref";
inline constexpr const char* FireRateStatPlayerPlaypref = "FireRateStatPlayerPlaypref";
inline constexpr const char* LevelTower = "LevelTower_"; // + turret id

// Weapons and skins.
inline constexpr const char* IdGunCurrent = "IdGunCurrent";
inline constexpr const char* IdGunTry = "IdGunTry";
inline constexpr const char* SkinCurrent = "SkinCurrent";
inline constexpr const char* GunId = "GunId";         // + weapon id, from 1
inline constexpr const char* SkinId = "SkinId";       // + skin id, from 0
inline constexpr const char* UnlockGun = "UnlockGun"; // + weapon id

// Base, allies and drone.
inline constexpr const char* Level = "level"; // + world number: the base layout JSON
inline constexpr const char* Castle = "Castle"; // + turret id
inline constexpr const char* IsBuildCastlePlaypref = "IsBuildCastlePlaypref";
inline constexpr const char* Trap = "Trap"; // + trap base id
inline constexpr const char* IsAddAI = "IsAddAI";
inline constexpr const char* TimeAI = "TimeAI";
inline constexpr const char* IsAddDrone = "IsAddDrone";

// Daily rewards, missions and achievements.
inline constexpr const char* DayDailyReward = "DayDailyReward";
inline constexpr const char* DailyRewardFree = "DailyRewardFree_"; // + day
inline constexpr const char* DailyRewardVIP = "DailyRewardVIP_";   // + day
inline constexpr const char* GunRewardDaily = "GunRewardDaily";
inline constexpr const char* DayOfYear = "DayOfYear";
// The year of "DayOfYear", so that a date a year on, or one before it, is told apart.
inline constexpr const char* YearDailyCheck = "YearDailyCheck";
inline constexpr const char* DailyMission = "DailyMission_"; // + position, from 0
inline constexpr const char* Achievement = "achievement_";   // + position, from 0

// Daily mission counters.
inline constexpr const char* EnemyAmountKillDaily = "EnemyAmountKillDaily";
inline constexpr const char* UnlockRoomDaily = "UnlockRoomDaily";
inline constexpr const char* UpgradeAIDaily = "UpgradeAIDaily";
inline constexpr const char* UnlockWeaponDaily = "UnlockWeaponDaily";
inline constexpr const char* KillEnemyArenaDaily = "KillEnemyArenaDaily";
inline constexpr const char* UpgradeDamageDaily = "UpgradeDamageDaily";
inline constexpr const char* RepairBarricadeDaily = "RepairBarricadeDaily";
inline constexpr const char* KillBigEnemyDaily = "KillBigEnemyDaily";

// Achievement counters.
inline constexpr const char* EnemyAmountKillAchievement = "EnemyAmountKillAchievement";
inline constexpr const char* RepairBarricadeAchievement = "RepairBarricadeAchievement";
inline constexpr const char* FinishLevelAchievement = "FinishLevelAchievement";
inline constexpr const char* UnlockBaseAchievement = "UnlockBaseAchievement";
inline constexpr const char* KillEnemyDroneAchievement = "KillEnemyDroneAchievement";
inline constexpr const char* UnlockWeaponAchievement = "UnlockWeaponAchievement";
inline constexpr const char* EnterArenaAchievement = "EnterArenaAchievement";
inline constexpr const char* CompleteSurvivalWaveAchievement = "CompleteSurvivalWaveAchievement";
inline constexpr const char* KillEnemyArenaAchievement = "KillEnemyArenaAchievement";

// A goal with table id k counts the entry k - 1.
inline constexpr std::array<const char*, 8> listMissionDaily = {
    EnemyAmountKillDaily, UnlockRoomDaily,    UpgradeAIDaily,       UnlockWeaponDaily,
    KillEnemyArenaDaily,  UpgradeDamageDaily, RepairBarricadeDaily, KillBigEnemyDaily,
};
inline constexpr std::array<const char*, 9> listAchievement = {
    EnemyAmountKillAchievement, RepairBarricadeAchievement, FinishLevelAchievement,
    UnlockBaseAchievement,      KillEnemyDroneAchievement,  UnlockWeaponAchievement,
    EnterArenaAchievement,      CompleteSurvivalWaveAchievement, KillEnemyArenaAchievement,
};
// The counter key of a goal's table id; nothing for an id outside the list, so a bad
// table row counts nothing instead of reading past the end.
std::optional<std::string> MissionDailyKey(int id);
std::optional<std::string> AchievementKey(int id);

// Mode cool-downs: seconds since the start of the year at the last start of the mode.
inline constexpr const char* TimeCountdownModeSurvival = "TimeCountdownModeSurvival";
inline constexpr const char* TimeCountdownModeArena = "TimeCountdownModeArena";

// Settings.
inline constexpr const char* IsSound = "IsSound";
inline constexpr const char* IsMusic = "IsMusic";
inline constexpr const char* IsVibrate = "IsVibrate";

// Tutorial steps.
inline constexpr const char* TutMove = "TutMove";
inline constexpr const char* TutRepairDoor = "TutRepairDoor";
inline constexpr const char* TutPlayBtn = "TutPlayBtn";
inline constexpr const char* TutBuildBase = "TutBuildBase";
inline constexpr const char* TutToUpgradeShop = "TutToUpgradeShop";
inline constexpr const char* TutUpgrade = "tutUpgrade";
inline constexpr const char* TutInventory = "TutInventory";
inline constexpr const char* TutUnlockGun = "TutUnlockGun";
inline constexpr const char* TutFixALl = "tutFixALl";
inline constexpr const char* TutAddAI = "TutAddAI";
inline constexpr const char* TutBuildCastle = "tutBuildCastle";
inline constexpr const char* TutMission = "TutMission";

// Advertising: the consent popup was shown; the player's answer (1 agreed, 2 declined).
inline constexpr const char* ShowGDPR = "showGDPR";
inline constexpr const char* AdsConsent = "AdsConsent";

// Service settings: which rewarded-video provider plays ("sponsor", or the test
// providers "reward", "unavailable", "closed-early"), the mediation's app key, the
// key the consent answer is stored under, where the remote configuration is fetched
// from (a file path or an http:// URL) and the host of the network time service.
inline constexpr const char* SettingAdsProvider = "ads_provider";
inline constexpr const char* SettingAdsAppKey = "ads_app_key";
inline constexpr const char* SettingAdsConsentKey = "ads_consent_key";
inline constexpr const char* SettingRemoteConfig = "remote_config";
inline constexpr const char* SettingTimeServer = "time_server";

// Analytics support, kept by Config.
inline constexpr const char* LevelBest = "level_best";
inline constexpr const char* LevelFailCount = "level_fail_count_"; // + stage
inline constexpr const char* CurrLevelComplete = "curr_level_complete";
inline constexpr const char* TimeFirstOpenGame = "time_first_open_game";
inline constexpr const char* CacheRetentGame = "cache_retent_game";
inline constexpr const char* CountDayPlayGame = "count_day_play_game";
inline constexpr const char* DayCheckActive = "day_check_active";
inline constexpr const char* CountDayActive = "count_day_active";

// Scene tags.
inline constexpr const char* TagPlayer = "Player";
inline constexpr const char* TagAIBot = "AIBot";
inline constexpr const char* TagBodyAIBot = "BodyAIBot";
inline constexpr const char* TagBodyPlayer = "BodyPlayer";
inline constexpr const char* TagEnemy = "Enemy";
inline constexpr const char* TagUntagged = "Untagged";
inline constexpr const char* TagPosBuildDoor = "PosBuildDoor";
inline constexpr const char* TagWallUpdate = "WallUpdate";
inline constexpr const char* TagPosUpgrade = "PosUpgrade";
inline constexpr const char* TagPositionUnlockGun = "PositionUnlockGun";
inline constexpr const char* TagPosBuildCastle = "PosBuildCastle";
inline constexpr const char* TagPosBuildTrap = "PosBuildTrap";
inline constexpr const char* TagPosUpgradeAI = "PosUpgradeAI";
inline constexpr const char* TagPosUpgradePower = "PosUpgradePower";
inline constexpr const char* TagPosUpgradeTrap = "PosUpgradeTrap";
inline constexpr const char* TagPosUpgradeTowerDefence = "PosUpgradeTowerDefence";
inline constexpr const char* TagChestUnlockDrone = "ChestUnlockDrone";
inline constexpr const char* TagShortGunRange = "ShortGunRange";
inline constexpr const char* TagLavaBoom = "LavaBoom";
inline constexpr const char* TagAOE = "AOE";
inline constexpr const char* TagFreezerRange = "FreezerRange";
inline constexpr const char* TagFireBallRange = "FireBallRange";
inline constexpr const char* TagFireRange = "FireRange";
inline constexpr const char* TagLightSaberRange = "LightSaberRange";
inline constexpr const char* TagBoxingRange = "BoxingRange";
inline constexpr const char* TagReaperRange = "ReaperRange";
inline constexpr const char* TagSunAOERange = "SunAOERange";
inline constexpr const char* TagTrapRange = "TrapRange";
inline constexpr const char* TagRangeAcid = "RangeAcid";
inline constexpr const char* TagEnemyBomb = "EnemyBomb";
inline constexpr const char* TagBoombItem = "BoombItem";
inline constexpr const char* TagHealthItem = "HealthItem";
inline constexpr const char* TagRevivePlayer = "RevivePlayer";
inline constexpr const char* TagCollection = "Collection";
inline constexpr const char* TagButtonUnlockGun = "ButtonUnlockGun";
inline constexpr const char* TagButtonUnlockCastle = "ButtonUnlockCastle";
inline constexpr const char* TagButtonUnlockTrap = "ButtonUnlockTrap";
inline constexpr const char* TagButtonUnlockFlame = "ButtonUnlockFlame";
inline constexpr const char* TagButtonTryGun = "ButtonTryGun";

// Animation states.
inline constexpr const char* AnimIdle = "Idle";
inline constexpr const char* AnimMove = "Move";
inline constexpr const char* AnimAK47Fire = "AK47Fire";
inline constexpr const char* AnimEnemyDie = "EnemyDie";
inline constexpr const char* AnimEnemyAttack = "EnemyAttack";
inline constexpr const char* AnimEnemyRun = "EnemyRun";
inline constexpr const char* AnimEnemyIdle = "EnemyIdle";
inline constexpr const char* AnimUnlockDrone = "UnlockDrone";
inline constexpr const char* AnimFallStart = "FallStart";
inline constexpr const char* AnimFallEnd = "FallEnd";

} // namespace Variable
} // namespace fw
