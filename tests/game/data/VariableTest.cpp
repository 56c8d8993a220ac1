#include "game/data/Variable.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(VariableTest, GoalIdsReadTheEntryBeforeThem) {
    EXPECT_EQ(Variable::MissionDailyKey(1), "EnemyAmountKillDaily");
    EXPECT_EQ(Variable::MissionDailyKey(8), "KillBigEnemyDaily");
    EXPECT_EQ(Variable::AchievementKey(1), "EnemyAmountKillAchievement");
    EXPECT_EQ(Variable::AchievementKey(8), "CompleteSurvivalWaveAchievement");
    EXPECT_EQ(Variable::AchievementKey(9), "KillEnemyArenaAchievement");
    for (int id : {0, -1, 9}) EXPECT_FALSE(Variable::MissionDailyKey(id)) << id;
    for (int id : {0, 10}) EXPECT_FALSE(Variable::AchievementKey(id)) << id;
}

} // namespace
} // namespace fw
