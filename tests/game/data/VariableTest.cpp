/*
 * Checks the save keys and the two goal lists through which stored progress is found. One test
 * looks goals up by id and tries ids outside the lists; the other compares key constants with
 * texts spelled out here, then walks both goal lists in order. The two belong together: a goal id
 * picks a list entry by position, and that entry is the key its counter is stored under, so
 * spelling and order both decide which saved value is read.
 */
#include "game/data/Variable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace fw {
namespace {

// Ids count from 1 and the lists from 0, so id n reads entry n - 1: daily id 8 reads entry 7,
// KillBigEnemyDaily. The first and last ids are checked because a shift by one shows up there.
TEST(VariableTest, GoalIdsReadTheEntryBeforeThem) {
    EXPECT_EQ(Variable::MissionDailyKey(1), "EnemyAmountKillDaily");
    EXPECT_EQ(Variable::MissionDailyKey(8), "KillBigEnemyDaily");
    EXPECT_EQ(Variable::AchievementKey(1), "EnemyAmountKillAchievement");
    EXPECT_EQ(Variable::AchievementKey(8), "CompleteSurvivalWaveAchievement");
    EXPECT_EQ(Variable::AchievementKey(9), "KillEnemyArenaAchievement");
    // An id without an entry gives a result that tests as false instead of reading outside the
    // list. Id 9 is refused here but accepted for achievements, because there are eight daily
    // goals and nine achievements.
    for (int id : {0, -1, 9}) EXPECT_FALSE(Variable::MissionDailyKey(id)) << id;
    for (int id : {0, 10}) EXPECT_FALSE(Variable::AchievementKey(id)) << id;
}

// Stored saves find their values under these exact texts: a renamed key reads
// its default, and the player's progress is gone. Written out from the key list,
// not from the code.
TEST(VariableTest, SaveKeysKeepTheirTextLetterForLetter) {
    namespace V = Variable;
    // The constant is on the left, the stored text on the right. The text cannot be derived from
    // the constant's name: Level is stored as level and TutUpgrade as tutUpgrade. DailyRewardFree
    // ends in an underscore because a day is appended, so day 3 is stored under DailyRewardFree_3.
    // A constant added to Variable is not checked until it gets a row here.
    const std::pair<const char*, const char*> keys[] = {
        // Progress and wallet.
        {V::StageCurrentPlaypref, "StageCurrentPlaypref"}, {V::ThemeCurrent, "ThemeCurrent"},
        {V::ModePlaying, "ModePlaying"}, {V::CointCountPlaypref, "CointCountPlaypref"},
        {V::GemCountPlaypref, "GemCountPlaypref"}, {V::CoinAdd, "CoinAdd"}, {V::GemAdd, "GemAdd"},
        {V::KillAmount, "KillAmount"}, {V::CoinEarnedAmount, "CoinEarnedAmount"},
        {V::GemEarnedAmount, "GemEarnedAmount"}, {V::SceneLoading, "SceneLoading"},
        // Upgrade levels.
        {V::LevelDamageCurrent, "LevelDamageCurrent"}, {V::LevelFireRateCurrent, "LevelFireRateCurrent"},
        {V::LevelDamageAICurrent, "LevelDamageAICurrent"}, {V::LevelFireRateAICurrent, "LevelFireRateAICurrent"},
        {V::LevelHealthCurrent, "LevelHealthCurrent"}, {V::LevelSpeedCurrent, "LevelSpeedCurrent"},
        {V::LevelSpikeCurrent, "LevelSpikeCurrent"}, {V::LevelBarricadeCurrent, "LevelBarricadeCurrent"},
        {V::DamgeStatPlayerPlaypref, "DamgeStatPlayerPlaypref"},
        {V::FireRateStatPlayerPlaypref, "FireRateStatPlayerPlaypref"}, {V::LevelTower, "LevelTower_"},
        // Weapons and skins.
        {V::IdGunCurrent, "IdGunCurrent"}, {V::IdGunTry, "IdGunTry"}, {V::SkinCurrent, "SkinCurrent"},
        {V::GunId, "GunId"}, {V::SkinId, "SkinId"}, {V::UnlockGun, "UnlockGun"},
        // Base, allies and drone.
        {V::Level, "level"}, {V::Castle, "Castle"}, {V::IsBuildCastlePlaypref, "IsBuildCastlePlaypref"},
        {V::Trap, "Trap"}, {V::IsAddAI, "IsAddAI"}, {V::TimeAI, "TimeAI"}, {V::IsAddDrone, "IsAddDrone"},
        // Daily rewards, missions and achievements.
        {V::DayDailyReward, "DayDailyReward"}, {V::DailyRewardFree, "DailyRewardFree_"},
        {V::DailyRewardVIP, "DailyRewardVIP_"}, {V::GunRewardDaily, "GunRewardDaily"},
        {V::DayOfYear, "DayOfYear"}, {V::DailyMission, "DailyMission_"}, {V::Achievement, "achievement_"},
        {V::EnemyAmountKillDaily, "EnemyAmountKillDaily"}, {V::UnlockRoomDaily, "UnlockRoomDaily"},
        {V::UpgradeAIDaily, "UpgradeAIDaily"}, {V::UnlockWeaponDaily, "UnlockWeaponDaily"},
        {V::KillEnemyArenaDaily, "KillEnemyArenaDaily"}, {V::UpgradeDamageDaily, "UpgradeDamageDaily"},
        {V::RepairBarricadeDaily, "RepairBarricadeDaily"}, {V::KillBigEnemyDaily, "KillBigEnemyDaily"},
        {V::EnemyAmountKillAchievement, "EnemyAmountKillAchievement"},
        {V::RepairBarricadeAchievement, "RepairBarricadeAchievement"},
        {V::FinishLevelAchievement, "FinishLevelAchievement"}, {V::UnlockBaseAchievement, "UnlockBaseAchievement"},
        {V::KillEnemyDroneAchievement, "KillEnemyDroneAchievement"},
        {V::UnlockWeaponAchievement, "UnlockWeaponAchievement"}, {V::EnterArenaAchievement, "EnterArenaAchievement"},
        {V::CompleteSurvivalWaveAchievement, "CompleteSurvivalWaveAchievement"},
        {V::KillEnemyArenaAchievement, "KillEnemyArenaAchievement"},
        // Mode cool-downs, settings, tutorial steps, advertising.
        {V::TimeCountdownModeSurvival, "TimeCountdownModeSurvival"},
        {V::TimeCountdownModeArena, "TimeCountdownModeArena"}, {V::IsSound, "IsSound"}, {V::IsMusic, "IsMusic"},
        {V::IsVibrate, "IsVibrate"}, {V::TutMove, "TutMove"}, {V::TutRepairDoor, "TutRepairDoor"},
        {V::TutPlayBtn, "TutPlayBtn"}, {V::TutBuildBase, "TutBuildBase"}, {V::TutToUpgradeShop, "TutToUpgradeShop"},
        {V::TutUpgrade, "tutUpgrade"}, {V::TutInventory, "TutInventory"}, {V::TutUnlockGun, "TutUnlockGun"},
        {V::TutFixALl, "tutFixALl"}, {V::TutAddAI, "TutAddAI"}, {V::TutBuildCastle, "tutBuildCastle"},
        {V::TutMission, "TutMission"}, {V::ShowGDPR, "showGDPR"},
        // Analytics support.
        {V::LevelBest, "level_best"}, {V::LevelFailCount, "level_fail_count_"},
        {V::CurrLevelComplete, "curr_level_complete"}, {V::TimeFirstOpenGame, "time_first_open_game"},
        {V::CacheRetentGame, "cache_retent_game"}, {V::CountDayPlayGame, "count_day_play_game"},
        {V::DayCheckActive, "day_check_active"}, {V::CountDayActive, "count_day_active"},
    };
    // EXPECT_STREQ compares characters, not pointers, and does not stop the test, so one run
    // reports all the keys that differ.
    for (const auto& [constant, text] : keys) EXPECT_STREQ(constant, text);

    // The goal lists, entry by entry in goal order.
    const char* daily[] = {"EnemyAmountKillDaily", "UnlockRoomDaily",    "UpgradeAIDaily",
                           "UnlockWeaponDaily",    "KillEnemyArenaDaily", "UpgradeDamageDaily",
                           "RepairBarricadeDaily", "KillBigEnemyDaily"};
    const char* achievements[] = {"EnemyAmountKillAchievement", "RepairBarricadeAchievement",
                                  "FinishLevelAchievement",     "UnlockBaseAchievement",
                                  "KillEnemyDroneAchievement",  "UnlockWeaponAchievement",
                                  "EnterArenaAchievement",      "CompleteSurvivalWaveAchievement",
                                  "KillEnemyArenaAchievement"};
    // The sizes must match before the loops run, since the loops index both sides by the local
    // array's length. ASSERT ends the test here if a list is shorter and would be read past its
    // end.
    ASSERT_EQ(Variable::listMissionDaily.size(), std::size(daily));
    ASSERT_EQ(Variable::listAchievement.size(), std::size(achievements));
    // Order matters as much as spelling: with two entries swapped all texts would still be valid,
    // but goals would count under each other's keys. Daily id 7, for example, must find
    // RepairBarricadeDaily at entry 6.
    for (size_t i = 0; i < std::size(daily); ++i) EXPECT_STREQ(Variable::listMissionDaily[i], daily[i]) << i;
    for (size_t i = 0; i < std::size(achievements); ++i)
        EXPECT_STREQ(Variable::listAchievement[i], achievements[i]) << i;
}

} // namespace
} // namespace fw
