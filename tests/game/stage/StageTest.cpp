/*
 * Covers a stage from its wave rows to its end: how a row is split over the spawn points, when its
 * enemies appear and whom they go for, what a win pays and unlocks, and the kill camera. Many
 * expected values are read through Rows from the same SpawnLogic data the spawner uses, so a
 * change to the tables moves both sides together. The stage is chosen by a preference that has to
 * be written before Play or StartStage reads it. From there the harness clock drives the spawning,
 * and the tests read the spawner's lists and its AmountEnemy count.
 */
#include "GamePlayFixture.h"

#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/view/CameraRig.h"
#include "game/data/Config.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Tables.h"
#include "game/enemy/EnemyComponent.h"

#include <numeric>
#include <vector>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;

struct SplitCase {
    int amount, points;
    std::vector<int> expected;
};

// Ten over three points gives 3 each and the spare one to the last point. With fewer enemies than
// points, as in 2 over 5, the first points get one each and the others none.
TEST(StageSplit, EachRowSpreadsOverTheSpawnPointsInListOrder) {
    const SplitCase cases[] = {
        {10, 3, {3, 3, 4}}, {2, 5, {1, 1, 0, 0, 0}}, {3, 3, {1, 1, 1}}, {7, 1, {7}}, {0, 3, {0, 0, 0}},
        {5, 0, {}},         {4, 3, {1, 1, 2}},
    };
    for (const auto& c : cases) {
        auto counts = fw::EnemySpawnManager::SplitRow(c.amount, c.points);
        EXPECT_EQ(counts, c.expected) << c.amount << " over " << c.points;
        // With no points the result is empty, so its sum of 0 could not match an amount of 5.
        if (c.points > 0) {
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), c.amount);
        }
    }
}

// Drives the loading task to its end on the spot, so callers get finished rows. EXPECT is used
// because ASSERT cannot return from a function that yields a value.
std::vector<fw::SpawnLogicData> Rows(int stage) {
    auto t = fw::SpawnLogic::GetListData(stage);
    EXPECT_TRUE(fw::RunUntilDone(t));
    return t.Result();
}

class StageTest : public GamePlayTest {
protected:
    // One count per spawn point in list order, which lets the result be compared directly with
    // what SplitRow returns.
    std::vector<int> Created() {
        std::vector<int> n;
        for (auto* p : spawner().listSpawnEnemy)
            n.push_back(static_cast<int>(p->listEnemy.size()));
        return n;
    }
    int CreatedOfKind(int kind) {
        int n = 0;
        // Sums over all points; each comparison adds 1 for an enemy of the wanted kind and 0 for
        // another.
        for (auto* p : spawner().listSpawnEnemy)
            for (auto* e : p->listEnemy)
                n += e->GetComponent<fw::EnemyComponent>()->id == kind;
        return n;
    }
};

TEST_F(StageTest, WorldOneStartsWithThreeDoorsOneOfThemBroken) {
    Play();
    EXPECT_EQ(fw::Inspect::ReadField("EnemySpawnManager.spawnPoints"), 3);
    EXPECT_EQ(fw::Inspect::ReadField("TowerManager.doors"), 3);
    EXPECT_EQ(fw::Inspect::ReadField("TowerManager.brokenDoors"), 1);
    EXPECT_EQ(fw::Inspect::ReadField("Door[0].isOpened"), true);
    EXPECT_EQ(fw::Inspect::ReadField("Door[1].hpCurrent"), 4.0f);
    // Three doors have indices 0 to 2, so reading index 3 gives null instead of a value.
    EXPECT_EQ(fw::Inspect::ReadField("Door[3].hpCurrent"), nullptr);
    EXPECT_EQ(fw::Inspect::ReadField("EnemySpawnManager.AmountEnemy"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::ModePlaying), 1);
    EXPECT_EQ(fw::Config::currLevel, 1);
    ASSERT_NE(fw::GameManager::ins->Player, nullptr);
    EXPECT_EQ(fw::GameManager::ins->Player->tag, V::TagPlayer);
}

TEST_F(StageTest, StageOneReleasesItsRowAtTheRowsTimesWithTheRowsValues) {
    Play();
    auto rows = Rows(1);
    auto row = rows.at(0);
    ASSERT_TRUE(fw::Inspect::Call("EnemySpawnManager.StartStage"));
    // The stage counts every row's enemies from the start; the first row comes first.
    int total = 0;
    for (const auto& r : rows) {
        total += r.enemyAmount;
        // The checks on timing below rely on the first row being the earliest; if another came
        // sooner, the lists would not be empty before row.time.
        EXPECT_GE(r.time, row.time);
    }
    EXPECT_EQ(spawner().AmountEnemy, total);
    auto split = fw::EnemySpawnManager::SplitRow(row.enemyAmount, 3);

    // Stops 0.1 s short of the row's time, when nothing may exist yet. The next step of 0.2 s ends
    // 0.1 s past it, when each point has released its first enemy.
    harness->RunSeconds(row.time - 0.1);
    EXPECT_EQ(Created(), std::vector<int>(3, 0));
    harness->RunSeconds(0.2);
    EXPECT_EQ(Created(), std::vector<int>(3, 1));
    // The last point has the largest share and releases one enemy per spawnDelay. With a split of
    // 3, 3, 4 its first is already out, so three more delays complete the row.
    harness->RunSeconds(row.spawnDelay * (split.back() - 1));
    EXPECT_EQ(Created(), split);

    auto* e = spawner().listSpawnEnemy.back()->listEnemy.front()->GetComponent<fw::EnemyComponent>();
    EXPECT_EQ(e->hp, row.health);
    EXPECT_EQ(e->damageEnemy, row.damage);
    EXPECT_EQ(e->speed, row.speed);
    EXPECT_EQ(e->coin, row.coin);
    EXPECT_EQ(e->id, row.enemyID);
}

TEST_F(StageTest, RowsWithDifferentStartTimesEachWaitTheirOwnTime) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 3);
    Play();
    auto rows = Rows(3);
    // These are conditions on the table, not on the spawner: the test needs two rows that differ
    // in time and kind to tell them apart.
    ASSERT_GE(rows.size(), 2u);
    ASSERT_LT(rows[0].time, rows[1].time);
    ASSERT_NE(rows[0].enemyID, rows[1].enemyID);
    spawner().StartStage();
    int total = 0;
    for (const auto& r : rows) total += r.enemyAmount;
    EXPECT_EQ(spawner().AmountEnemy, total);
    harness->RunSeconds(rows[0].time + 0.1);
    EXPECT_GT(CreatedOfKind(rows[0].enemyID), 0);
    EXPECT_EQ(CreatedOfKind(rows[1].enemyID), 0);
    // The clock stood 0.1 s past the first row's time, so adding the difference leaves it 0.1 s
    // past the second row's time.
    harness->RunSeconds(rows[1].time - rows[0].time);
    // The second row has fewer enemies than there are points: one each for the first ones.
    std::vector<int> second;
    // The points also hold enemies of the first row by now, so only the second row's kind is
    // counted.
    for (auto* p : spawner().listSpawnEnemy) {
        int n = 0;
        for (auto* o : p->listEnemy)
            n += o->GetComponent<fw::EnemyComponent>()->id == rows[1].enemyID;
        second.push_back(n);
    }
    EXPECT_EQ(second, fw::EnemySpawnManager::SplitRow(rows[1].enemyAmount, 3));
}

TEST_F(StageTest, ADoorBrokenBeforeOrAfterASpawnTurnsOnlyItsOwnEnemiesOnThePlayer) {
    Play();
    auto row = Rows(1).at(0);
    spawner().StartStage();
    // Just after the row's time each point has its first enemy, which the lambda below needs
    // because it calls front() on the list.
    harness->RunSeconds(row.time + 0.1);
    auto& points = spawner().listSpawnEnemy;
    ASSERT_EQ(points.size(), 3u);
    ASSERT_TRUE(points[0]->door->isOpened);
    fw::GameObject* player = fw::GameManager::ins->Player;
    auto target = [](fw::SpawnEnemy* p) { return p->listEnemy.front()->GetComponent<fw::EnemyComponent>()->Target; };
    // Spawned at an already broken door: straight for the player.
    EXPECT_EQ(target(points[0]), player);
    // Behind a door that still stands, an enemy's target is the object of its own spawn point.
    EXPECT_EQ(target(points[1]), points[1]->gameObject());
    EXPECT_EQ(target(points[2]), points[2]->gameObject());

    fw::Door* door = points[1]->door;
    // One hit point left and a hit of one bring the door exactly to zero, which opens it.
    door->hpCurrent = 1.0f;
    door->canUpdateHp = true;
    door->UpdateHp(1.0f);
    ASSERT_TRUE(door->isOpened);
    // This enemy was spawned before its door broke, so breaking the door has to redirect enemies
    // already out. The neighbour's target must stay as it was.
    EXPECT_EQ(target(points[1]), player);
    EXPECT_EQ(target(points[2]), points[2]->gameObject());
}

struct EndCase {
    int stage, nextStage, themeBefore, themeAfter;
};

TEST_F(StageTest, WinningAStagePaysTwiceTheFirstRowAndAdvancesStageAndWorld) {
    // The theme rises on passing stages 10 and 30 but not 20. Stage 50 is the last, so winning it
    // leaves both stage and theme unchanged.
    const EndCase cases[] = {{1, 2, 1, 1}, {10, 11, 1, 2}, {20, 21, 2, 2}, {30, 31, 2, 3}, {50, 50, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // Runs the fixture's own teardown and setup so that each case starts from a new scene. The
        // preferences are written after SetUp and before Play, so the scene starts with them.
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        PlayerPrefs::SetInt(V::ThemeCurrent, c.themeBefore);
        PlayerPrefs::SetFloat(V::CointCountPlaypref, 30.0f);
        PlayerPrefs::SetFloat(V::GemCountPlaypref, 4.0f);
        PlayerPrefs::SetFloat(V::CoinEarnedAmount, 7.0f);
        int endTurns = 0, bossButtons = 0, mode = -1;
        auto& seams = fw::GameSeams::Get();
        seams.endTurn = [&] { ++endTurns; };
        seams.showBtnPlayBoss = [&] { ++bossButtons; };
        seams.setModeCurrent = [&](int m) { mode = m; };
        Play();

        const fw::SpawnLogicData first = Rows(c.stage).at(0);
        const fw::SpawnLogicData next = Rows(c.nextStage).at(0);
        // No enemies are spawned here; the count is set by hand. Each CheckEnemyCount takes one
        // off, so the first call leaves 1 and the second reaches 0 and ends the stage.
        spawner().AmountEnemy = 2;
        spawner().CheckEnemyCount();
        harness->Frames(2);
        EXPECT_EQ(endTurns, 0) << "an enemy is still alive";
        EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), c.stage);

        spawner().CheckEnemyCount();
        harness->Frames(2);
        EXPECT_EQ(endTurns, 1);
        EXPECT_EQ(spawner().coinAdd, 2.0f * first.coinRewardFix);
        EXPECT_EQ(spawner().gemAdd, 2.0f * first.gemRewad);
        // The wallet starts at 30, so the reward must be added to it and not replace it. The gems
        // start at 4 and the earned total at 7 for the same reason.
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 30.0f + spawner().coinAdd);
        EXPECT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 4.0f + spawner().gemAdd);
        EXPECT_EQ(fw::GameManager::ins->coinCurrent, 30.0f + spawner().coinAdd);
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CoinEarnedAmount), 7.0f + spawner().coinAdd);
        EXPECT_EQ(PlayerPrefs::GetFloat(V::FinishLevelAchievement), 1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), c.nextStage);
        EXPECT_EQ(PlayerPrefs::GetInt(V::ThemeCurrent), c.themeAfter);
        EXPECT_EQ(fw::Config::currLevel, c.nextStage);
        // The mode follows the first row of the stage to come, not of the one just won: wave 0
        // gives mode 1, wave -1 gives mode 2 and other waves give 0.
        EXPECT_EQ(mode, next.wave == 0 ? 1 : next.wave == -1 ? 2 : 0);
        bool boss = c.nextStage == 10 || c.nextStage == 30 || c.nextStage == 50;
        // Of the cases above only the last leads to a boss stage, 50 again, so it alone expects
        // one call.
        EXPECT_EQ(bossButtons, boss ? 1 : 0);
    }
}

TEST_F(StageTest, TheFirstStagesRewardIsTwiceItsFixedCoinsAndTwoGems) {
    Play();
    spawner().AmountEnemy = 1;
    spawner().CheckEnemyCount();
    harness->Frames(2);
    // Unlike the test above, this pins the table's data: 124 is twice a fixed reward of 62 coins,
    // and 2 is twice one gem. Changing the first stage's reward means changing these.
    EXPECT_EQ(spawner().coinAdd, 124.0f);
    EXPECT_EQ(spawner().gemAdd, 2.0f);
}

TEST_F(StageTest, KillCameraSlowsTimeThenHandsOverToTheWorldPanel) {
    Play();
    int panels = 0;
    fw::GameSeams::Get().showCompleteTheme = [&] {
        ++panels;
        fw::Time::timeScale = 1.0f;
    };
    auto* gm = fw::GameManager::ins;
    fw::GameObject* target = towers().listDoor.front()->gameObject();
    auto* rig = gm->mainCamera->GetComponent<fw::CameraRig>();
    ASSERT_NE(rig, nullptr);
    // Remembered now, because ZoomToTarget changes whom the rig follows and must give the view
    // back at the end.
    fw::GameObject* followed = rig->target();
    gm->ZoomToTarget(target);
    harness->Frames(1);
    EXPECT_TRUE(gm->cmCamTarget->activeSelf());
    harness->RunSeconds(0.7);
    // The view has closed in on the target.
    EXPECT_EQ(rig->target(), target);
    EXPECT_LT(rig->zoom(), 0.5f);
    EXPECT_LT(glm::distance(rig->focus(), target->transform.position() + rig->focusOffset), 0.5f);
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    // About 0.85 s in, the slow motion has begun; at 0.7 s time still ran normally. A further 0.25
    // s brings the panel.
    harness->RunSeconds(0.15);
    EXPECT_FLOAT_EQ(fw::Time::timeScale, 0.1f);
    EXPECT_EQ(panels, 0);
    harness->RunSeconds(0.25);
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(gm->cmCamTarget->activeSelf());
    // And hands the view back to whom it followed before.
    EXPECT_EQ(rig->target(), followed);
    harness->RunSeconds(0.6);
    EXPECT_FLOAT_EQ(rig->zoom(), 1.0f);
}

TEST_F(StageTest, WithoutTheWorldPanelTheKillCameraRestoresTimeItself) {
    Play();
    fw::GameManager::ins->ZoomToTarget(fw::GameManager::ins->Player);
    // Longer than the roughly 1.1 s the test above needs to reach its panel, so the whole sequence
    // is over by the time the clock is read.
    harness->RunSeconds(1.5);
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
}

TEST_F(StageTest, OnlyTheLastEnemyOfABossStageStartsTheKillCamera) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 10);
    Play();
    int total = 0;
    for (const auto& r : Rows(10))
        total += r.enemyAmount;
    spawner().StartStage();
    // Gathers the list anew at each call, since the points' lists grow while the stage runs.
    auto created = [&] {
        std::vector<fw::EnemyComponent*> all;
        for (auto* p : spawner().listSpawnEnemy)
            for (auto* o : p->listEnemy)
                all.push_back(o->GetComponent<fw::EnemyComponent>());
        return all;
    };
    // All enemies must be out before the killing starts, or firstAlive could come back empty while
    // AmountEnemy still counts some to come. The limit stops a stage that never finishes spawning.
    for (int i = 0; i < 600 && static_cast<int>(created().size()) < total; ++i)
        harness->RunSeconds(1.0);
    ASSERT_EQ(static_cast<int>(created().size()), total);
    auto firstAlive = [&]() -> fw::EnemyComponent* {
        for (auto* e : created())
            if (!e->isDie)
                return e;
        return nullptr;
    };
    // Ends with one enemy left. Should a kill fail to lower the count, firstAlive would run out of
    // enemies and the assertion would end the loop.
    while (spawner().AmountEnemy > 1) {
        auto* e = firstAlive();
        ASSERT_NE(e, nullptr);
        // Passing the enemy's whole hp as the damage kills it in one call.
        e->CheckHpCurrent(e->hp);
        harness->Frames(1);
        ASSERT_FALSE(fw::GameManager::ins->cmCamTarget->activeSelf()) << spawner().AmountEnemy << " left";
    }
    auto* last = firstAlive();
    ASSERT_NE(last, nullptr);
    last->CheckHpCurrent(last->hp);
    harness->Frames(2);
    EXPECT_TRUE(fw::GameManager::ins->cmCamTarget->activeSelf());
}

TEST_F(StageTest, AStageWithoutRowsOrWithoutTemplatesSpawnsNothingAndSaysWhy) {
    Play();
    {
        fw::LogCapture log;
        // One past stage 50, the last, so the table holds no rows for it.
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, 51);
        spawner().StartStage();
        harness->Frames(2);
        EXPECT_EQ(spawner().AmountEnemy, 0);
        EXPECT_TRUE(log.Contains("stage 51 has no wave rows"));
    }
    {
        fw::LogCapture log;
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, 1);
        // Index 0 holds the template for kind 1, as the expected log line shows. An empty one
        // stands for a kind that cannot be created.
        fw::PoolEnemy::ins->enemyTemplates[0] = fw::Template{};
        spawner().StartStage();
        harness->RunSeconds(8.0);
        // The count has to come back to zero although nothing spawned, or the stage would wait for
        // kills that cannot happen.
        EXPECT_EQ(spawner().AmountEnemy, 0);
        EXPECT_TRUE(log.Contains("enemy kind 1, which has no template"));
        for (auto* p : spawner().listSpawnEnemy)
            EXPECT_TRUE(p->listEnemy.empty());
    }
}

} // namespace
