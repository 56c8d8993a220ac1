/*
 * Checks the cached table accessors through their tasks: a first request starts a load and
 * finishes on a later pump of the main queue, and once rows are cached a request is complete on
 * return. Tests write small tables into the private root, request rows, and use Finish to pump
 * until the answer is there. ManagerAsset's load counts show whether an answer came from the cache
 * or from a new load. The caches are static and shared by all callers, so a test that loads the
 * same table afresh in a loop has to reset them itself.
 */
#include "TableFixture.h"

#include "engine/log/Log.h"

namespace fw::testing {
namespace {

class TablesTest : public TableFixture {
protected:
    // The ids have gaps, so a lookup that used the id as a position would return the wrong row: id
    // 3 is the second row.
    const char* guns = R"([{"id": 1, "damage": 5}, {"id": 3, "damage": 7, "range": 15}, {"id": 7, "damage": 4}])";
};

TEST_F(TablesTest, FirstRequestLoadsOnceLaterOnesCompleteAtOnce) {
    WriteTable("GunStats", guns);

    auto first = GunStats::GetData(3);
    EXPECT_FALSE(first.IsDone()) << "an uncached table answers on a later pump";
    Finish(first);
    ASSERT_FALSE(first.Failed()) << first.Error();
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result()->damage, 7.0f);
    EXPECT_EQ(first.Result()->range, 15.0f);

    // The asset going away proves the second answer comes from the cache.
    std::filesystem::remove(root / "tables/GunStats.json");
    // This request is not pumped at all: with the table cached, the task must already be done when
    // it is returned.
    auto second = GunStats::GetData(7);
    ASSERT_TRUE(second.IsDone());
    ASSERT_NE(second.Result(), nullptr);
    EXPECT_EQ(second.Result()->damage, 4.0f);
    EXPECT_EQ(ManagerAsset::LoadCount("GunStats"), 1);
    EXPECT_EQ(GunStats::listGunStats.size(), 3u);
}

TEST_F(TablesTest, CallersShareTheCachedRecords) {
    WriteTable("GunStats", guns);
    // The temporary task lives until the end of the statement, so the reference Finish returns is
    // still good when the pointer is copied out of it.
    const GunStatsData* a = Finish(GunStats::GetData(1)).Result();
    const GunStatsData* b = GunStats::GetData(1).Result();
    const auto* list = GunStats::GetListData().Result();
    EXPECT_EQ(a, b);
    // The results point into the static list itself, so they are valid only while that list is
    // left unchanged.
    EXPECT_EQ(a, &list->front());
    EXPECT_EQ(list, &GunStats::listGunStats);
}

TEST_F(TablesTest, DuplicateKeysPointLookupTakesTheEarlierRowFilterKeepsBoth) {
    // The two rows with id 2 stand apart with another between them, so the filter has to go
    // through the whole table and keep file order.
    WriteTable("EnemyStats",
               R"([{"id": 2, "name": "first"}, {"id": 1, "name": "other"}, {"id": 2, "name": "second"}])");

    auto one = Finish(EnemyStats::GetData(2));
    ASSERT_NE(one.Result(), nullptr);
    EXPECT_EQ(one.Result()->name, "first");

    auto both = EnemyStats::GetListData(2);
    ASSERT_TRUE(both.IsDone());
    // This copy is taken for the checks, because the task's own result is emptied and refilled
    // further down.
    std::vector<EnemyStatsData> rows = both.Result();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "first");
    EXPECT_EQ(rows[1].name, "second");

    // The filtered list is the caller's own.
    both.Result().clear();
    both.Result().push_back(EnemyStatsData{});
    EXPECT_EQ(EnemyStats::listEnemyStats.size(), 3u);
    // Filtering again still gives the two original rows, so changing the earlier result did not
    // reach the cache.
    EXPECT_EQ(EnemyStats::GetListData(2).Result().size(), 2u);
}

TEST_F(TablesTest, NoMatchingRowGivesNothingAndAnEmptyList) {
    WriteTable("SpawnLogic", R"([{"stage": 1, "enemyAmount": 4}, {"stage": 50, "enemyAmount": 9}])");
    auto row = Finish(SpawnLogic::GetData(51));
    ASSERT_FALSE(row.Failed()) << row.Error();
    // A key that is not in the table is not an error: the task succeeds with a null pointer, which
    // callers must test before use.
    EXPECT_EQ(row.Result(), nullptr);

    auto list = SpawnLogic::GetListData(51);
    ASSERT_TRUE(list.IsDone());
    EXPECT_TRUE(list.Result().empty());
    EXPECT_EQ(SpawnLogic::GetListData(50).Result().size(), 1u);
}

TEST_F(TablesTest, FloatKeysCompareAsFloats) {
    WriteTable("UpgradePowerStats", R"([{"level": 1, "health": 150}, {"level": 2, "health": 450}])");
    WriteTable("UpgradeTower", R"([{"id": 1, "cost": [300]}, {"id": 2, "cost": [700]}])");
    WriteTable("DailyTask", R"([{"id": 1, "amout": 50}, {"id": 8, "amout": 3}])");

    auto power = Finish(UpgradePowerStats::GetData(2.0f));
    ASSERT_NE(power.Result(), nullptr);
    EXPECT_EQ(power.Result()->health, 450.0f);
    EXPECT_EQ(UpgradePowerStats::GetData(1.5f).Result(), nullptr);

    // An int key field answers a float argument only when the values are equal.
    auto tower = Finish(UpgradeTowerStats::GetData(2.0f));
    ASSERT_NE(tower.Result(), nullptr);
    EXPECT_EQ(tower.Result()->cost, std::vector<float>{700.0f});
    // If the argument were cut down to an int, 2.5 would become 2 and find the second row. Getting
    // nothing shows that the id is compared as a float.
    EXPECT_EQ(UpgradeTowerStats::GetData(2.5f).Result(), nullptr);

    auto mission = Finish(DailyMissionStats::GetData(8.0f));
    ASSERT_NE(mission.Result(), nullptr);
    EXPECT_EQ(mission.Result()->amout, 3.0f);
}

TEST_F(TablesTest, EachAccessorReadsItsOwnAddress) {
    // Seven addresses differ from their accessor's name.
    struct Case {
        std::string address;
        std::function<Task<bool>()> request;
    };
    // The accessors return tasks of different pointer types, and this turns each into a plain yes
    // or no so they fit one table. The task is passed by value, so the coroutine keeps it alive
    // while it waits.
    auto found = [](auto task) -> Task<bool> { co_return (co_await task) != nullptr; };
    const Case cases[] = {
        {"StatUpgrade", [&] { return found(UpgradeStats::GetData(1)); }},
        {"UpgradeTower", [&] { return found(UpgradeTowerStats::GetData(1.0f)); }},
        {"SpawnLogicArena", [&] { return found(LogicSpawnArena::GetData(1)); }},
        {"LevelMaxUpgrade", [&] { return found(LevelMaxUpgradeStats::GetData(1)); }},
        {"DailyReward", [&] { return found(DailyRewardStats::GetData(1.0f)); }},
        {"DailyTask", [&] { return found(DailyMissionStats::GetData(1.0f)); }},
        {"Achievements", [&] { return found(AchievementsStats::GetData(1.0f)); }},
    };
    for (const auto& c : cases) {
        // One row carries each key name used by these tables, all set to 1. It serves every case
        // because keys without a matching field are ignored.
        WriteTable(c.address, R"([{"level": 1, "id": 1, "wave": 1, "theme": 1, "day": 1}])");
        auto task = c.request();
        Finish(task);
        ASSERT_FALSE(task.Failed()) << c.address << ": " << task.Error();
        EXPECT_TRUE(task.Result()) << c.address;
        // The count is kept by address, so a load under the accessor's own name would leave this
        // at 0.
        EXPECT_EQ(ManagerAsset::LoadCount(c.address), 1) << c.address;
    }
}

TEST_F(TablesTest, AbsentGemReadsAsZero) {
    WriteTable("SpawnLogic", R"([{"stage": 1, "coin": 6}])");
    auto row = Finish(SpawnLogic::GetData(1));
    ASSERT_NE(row.Result(), nullptr);
    EXPECT_EQ(row.Result()->gem, 0.0f);
    EXPECT_EQ(row.Result()->coin, 6.0f);
}

TEST_F(TablesTest, BadTableFailsNamingItsFileAndWhereAndIsLoadedAgainNextTime) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"stage\": 1}", "SpawnLogic.json: expected an array of rows, found an object"},
        {"[{\"stage\": \"1\"}]", "SpawnLogic.json: row 1: stage: expected a whole number, found the text \"1\""},
        {"[{\"stage\": 1, \"gem\": {}}]", "SpawnLogic.json: row 1 (stage 1): gem: expected a number, found an object"},
        {"[\n  {\"stage\": 1},\n  {\"stage\" 2}\n]",
         "SpawnLogic.json: line 3, column 12: syntax error while parsing object separator - unexpected number literal; "
         "expected ':'"},
        // A value the game cannot play is refused like one that does not parse.
        {"[{\"stage\": 1, \"speed\": 1}, {\"stage\": 1, \"speed\": 500}]",
         "SpawnLogic.json: row 2 (stage 1): speed: 500, must be from 0 to 20"},
    };
    for (const auto& c : cases) {
        // The previous case ended with a good table in the cache, which would answer the next
        // request and hide the bad text.
        TableCaches::ResetAllForTests();
        ManagerAsset::ResetLoadCounts();
        WriteTable("SpawnLogic", c.text);
        LogCapture log;
        auto bad = Finish(SpawnLogic::GetListData(1));
        EXPECT_TRUE(bad.Failed()) << c.text;
        EXPECT_EQ(bad.Error(), c.error) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
        // Nothing is kept from a refused table, not even good rows: in the last case the first row
        // is valid and the second has the speed of 500.
        EXPECT_TRUE(SpawnLogic::listSpawnLogic.empty());

        WriteTable("SpawnLogic", R"([{"stage": 1, "enemyAmount": 3}])");
        auto good = Finish(SpawnLogic::GetData(1));
        ASSERT_FALSE(good.Failed()) << good.Error();
        ASSERT_NE(good.Result(), nullptr);
        EXPECT_EQ(good.Result()->enemyAmount, 3);
        // The failed load counts as well, so one failure and one success make 2.
        EXPECT_EQ(ManagerAsset::LoadCount("SpawnLogic"), 2) << c.text;
    }
}

TEST_F(TablesTest, MissingAssetFailsWithTheStoreErrorAndIsLoadedAgainNextTime) {
    auto missing = Finish(GunStats::GetData(1));
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Error(), "missing asset: GunStats");
    // Reading the result of a failed task throws, so callers have to check Failed first.
    EXPECT_THROW(missing.Result(), TaskError);

    WriteTable("GunStats", guns);
    auto found = Finish(GunStats::GetData(1));
    ASSERT_FALSE(found.Failed()) << found.Error();
    EXPECT_EQ(found.Result()->damage, 5.0f);
    // The failure was not remembered, so the second request went back to the store and found the
    // new file.
    EXPECT_EQ(ManagerAsset::LoadCount("GunStats"), 2);
}

TEST_F(TablesTest, AnEmptyTableIsNotCachedSoItIsLoadedAgain) {
    WriteTable("Achievements", "[]");
    auto empty = Finish(AchievementsStats::GetListData());
    ASSERT_FALSE(empty.Failed());
    // Having no rows is a success, and the caller gets a list rather than a null pointer.
    EXPECT_TRUE(empty.Result()->empty());
    Finish(AchievementsStats::GetData(1.0f));
    // An empty cache counts as not yet loaded, so a table without rows costs a load on every
    // request.
    EXPECT_EQ(ManagerAsset::LoadCount("Achievements"), 2);
}

TEST_F(TablesTest, FirstCompletedLoadFillsTheCacheOnce) {
    WriteTable("GunStats", R"([{"id": 1, "damage": 5}, {"id": 2, "damage": 6}])");
    auto first = GunStats::GetData(2);
    // The second request starts before the first has finished, and its load
    // reads a newer text; the first completed load must win.
    WriteTable("GunStats", R"([{"id": 2, "damage": 99}])");
    auto second = GunStats::GetData(2);
    // Both loads have begun before the queue is pumped, because the second request found the cache
    // still empty.
    EXPECT_EQ(ManagerAsset::LoadCount("GunStats"), 2);

    Finish(first);
    Finish(second);
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result(), second.Result());
    // The second task answers from the rows the first one stored, with damage 6, although its own
    // text said 99.
    EXPECT_EQ(second.Result()->damage, 6.0f);
    // The size tells the outcomes apart: 2 rows means the first table was kept, 1 would mean it
    // was replaced, and 3 that the second was added to it.
    EXPECT_EQ(GunStats::listGunStats.size(), 2u);
}

} // namespace
} // namespace fw::testing
