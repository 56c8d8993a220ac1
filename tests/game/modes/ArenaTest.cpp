/*
 * Plays arena mode from short wave tables and checks how waves advance, when the summary opens and
 * what the counters show. Each test sets its rows before Play loads the scene, then kills enemies
 * through the mode fixture and reads the spawner, the saved values and the on-screen text.
 */
#include "ModeFixture.h"

#include "engine/log/Log.h"

using namespace fw;

namespace {

class ArenaTest : public ModeTest {
protected:
    // Dereferenced without a check, so call these helpers only after Play has brought up the
    // scene.
    SpawnEnemyArenaManager& spawner() { return *SpawnEnemyArenaManager::ins; }
    UIArenaManager& ui() { return *UIArenaManager::ins; }
    bool EndGame() { return GameArenaManager::ins->isEndGame; }

    // Two enemies from gate 1 in each of the five waves.
    void FiveShortWaves() {
        std::vector<LogicSpawnArenaData> rows;
        // The gate is 1 + w % 3, so waves 1 to 5 use gates 2, 3, 1, 2 and 3.
        for (int w = 1; w <= 5; ++w) rows.push_back(ArenaRow(w, 1 + w % 3, 2));
        SetArenaRows(rows);
    }
    // Kills what comes until `wave` is the current one.
    void ClearUntilWave(int wave) {
        // The frame limit ends the loop if a wave never clears, and the assertion below then
        // reports it.
        for (int i = 0; i < 4000 && spawner().waveCurrent < wave; ++i) {
            for (EnemyComponent* e : Alive()) Kill(e);
            harness->Frame();
        }
        ASSERT_EQ(spawner().waveCurrent, wave);
    }
};

TEST_F(ArenaTest, TheLastKillOfWaveThreeStartsWaveFourAtOnceAndTheTextIsTheNumberAlone) {
    FiveShortWaves();
    Play("ModeArena");
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::ModePlaying, 0), 2);
    EXPECT_EQ(TextOf("waveText"), "1");
    ClearUntilWave(3);
    // Waits for the whole wave, so the second kill really is the last.
    ASSERT_TRUE(WaitAlive(2));
    auto enemies = Alive();
    Kill(enemies[0]);
    EXPECT_EQ(spawner().waveCurrent, 3);
    Kill(enemies[1]);
    // Same frame: the death hands over to the next wave straight away.
    EXPECT_EQ(spawner().waveCurrent, 4);
    EXPECT_EQ(TextOf("waveText"), "4");
    harness->Frame();
    EXPECT_EQ(spawner().AmountEnemy, 2);
}

TEST_F(ArenaTest, ClearingWaveFiveShowsTheSummaryAndLoadsNoSixthWave) {
    FiveShortWaves();
    // A sixth wave in the table is never played.
    auto& rows = LogicSpawnArena::listLogicSpawnData;
    // Added straight to the shared list, so it must follow the call that sets the rows.
    rows.push_back(ArenaRow(6, 1, 3));
    Play("ModeArena");
    ClearUntilWave(5);
    ASSERT_TRUE(WaitAlive(2));
    for (EnemyComponent* e : Alive()) Kill(e);
    harness->RunSeconds(3.0);
    EXPECT_TRUE(EndGame());
    EXPECT_EQ(spawner().waveCurrent, 5);
    EXPECT_TRUE(Alive().empty());
    EXPECT_TRUE(Active("completePanel"));
    EXPECT_TRUE(Active("spinReward"));
    harness->RunSeconds(5.5);
    // Five waves of two enemies make 10 kills, at 10 coins and 1 gem each.
    EXPECT_EQ(TextOf("killAmountEarned"), "10");
    EXPECT_EQ(TextOf("coinAmountEarned"), "100");
    EXPECT_EQ(TextOf("gemAmountEarned"), "10");
}

TEST_F(ArenaTest, ADeathInWaveTwoShowsTheSummaryAndStopsTheRowsStillSpawning) {
    auto slow = ArenaRow(2, 2, 10);
    // Equal limits fix the delay at one second, so most of the ten enemies are still due when the
    // player dies.
    slow.timeDelayMin = slow.timeDelaymax = 1.0f;
    SetArenaRows({ArenaRow(1, 1, 1), slow});
    Play("ModeArena");
    ClearUntilWave(2);
    ASSERT_TRUE(WaitAlive(2));
    // Damage equal to the current hit points kills the player in one hit.
    PlayerManager::ins->CheckHp(PlayerManager::ins->hpCurrent);
    harness->RunSeconds(0.5);
    EXPECT_TRUE(EndGame());
    EXPECT_TRUE(Active("completePanel"));
    size_t spawned = Alive().size();
    EXPECT_LT(spawned, 10u);
    // Longer than the remaining enemies would need at one per second, so an unstopped row would
    // show up.
    harness->RunSeconds(15.0);
    EXPECT_EQ(Alive().size(), spawned) << "no enemy comes after the summary";
    // The summary opens once, whatever asks again.
    ui().ShowComplete();
    EXPECT_TRUE(EndGame());
}

TEST_F(ArenaTest, EachKillCountsBothArenaMissionsAndRefreshesTheLiveCounters) {
    SetArenaRows({ArenaRow(1, 1, 3), ArenaRow(2, 3, 1)});
    Play("ModeArena");
    ASSERT_TRUE(WaitAlive(3));
    int k = 0;
    for (EnemyComponent* e : Alive()) {
        Kill(e);
        ++k;
        // Checked after each kill: the second must read 2 kills, 20 coins and 2 gems.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::KillEnemyArenaDaily, 0.0f), static_cast<float>(k));
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::KillEnemyArenaAchievement, 0.0f), static_cast<float>(k));
        EXPECT_EQ(TextOf("killText"), std::to_string(k));
        EXPECT_EQ(TextOf("coinEarnedText"), std::to_string(10 * k));
        EXPECT_EQ(TextOf("gemEarnedText"), std::to_string(k));
        EXPECT_EQ(TextOf("CoinCountText"), std::to_string(10 * k));
    }
    EXPECT_FLOAT_EQ(ui().killAmountEarned, 3.0f);
}

TEST_F(ArenaTest, ARowWithoutItsGateOrTemplateIsLoggedAndLeftOutAndAnEmptyWaveCountsAsCleared) {
    // The rows fail in turn on gate 4, gate 0 and kind 77; only the wave 3 row can spawn, and it
    // brings one enemy.
    SetArenaRows({ArenaRow(1, 4, 5), ArenaRow(1, 0, 2), ArenaRow(1, 2, 3, 77), ArenaRow(3, 1, 1)});
    // Starts before Play, because the rows are reported while the arena starts.
    LogCapture log;
    Play("ModeArena");
    // Wave 1 has nothing it can spawn and wave 2 no row: both count as cleared.
    EXPECT_EQ(spawner().waveCurrent, 3);
    EXPECT_EQ(spawner().AmountEnemy, 1);
    EXPECT_TRUE(log.Contains("arena wave 1 row 1: gate 4 is not in the scene"));
    EXPECT_TRUE(log.Contains("arena wave 1 row 2: gate 0 is not in the scene"));
    EXPECT_TRUE(log.Contains("arena wave 1 row 3: enemy kind 77 has no template"));
}

} // namespace
