/*
 * Runs CheckTables over a private copy of the shipped tables and reads its exit status and printed
 * report. A test changes one or more tables on disk, calls Run, and then searches the stored
 * output for the expected line. Faults in a single value are told apart from faults between
 * tables, such as a wave naming an enemy with no row. Because the data is the real set, the
 * expected row numbers, ids and counts depend on the shipped tables and have to follow when those
 * change.
 */
#include "TableFixture.h"

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/TableCheck.h"

namespace fw::testing {
namespace {

// Runs the checker over a temporary copy of the shipped tables, after an
// optional change to one of them.
class TableCheckTest : public TableFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since it creates the temporary root that the copy
        // goes into.
        TableFixture::SetUp();
        FreshCopy();
    }

    void FreshCopy() {
        // The old folder goes first, because a plain copy fails on files that already exist. It
        // also clears the change made by the previous case of a loop.
        std::filesystem::remove_all(root / "tables");
        std::filesystem::copy(std::filesystem::path(FW_SOURCE_DIR) / "assets/tables", root / "tables");
    }

    nlohmann::json ReadTable(const std::string& address) {
        std::ifstream in(root / "tables" / (address + ".json"));
        return nlohmann::json::parse(in);
    }
    // Reads the table, applies the change and writes it back. Rows keep their order, which matters
    // because the expected messages name rows by position.
    void Change(const std::string& address, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json table = ReadTable(address);
        change(table);
        WriteTable(address, table.dump());
    }

    // The report is kept in output, so LastLine and the searches refer to the latest run only.
    int Run() {
        std::ostringstream out;
        int status = CheckTables(out);
        output = out.str();
        return status;
    }
    std::string LastLine() const {
        std::string text = output;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // With no line break left, rfind returns npos and adding 1 wraps to 0, so a one-line
        // report is returned whole.
        return text.substr(text.rfind('\n') + 1);
    }

    std::string output;
};

TEST_F(TableCheckTest, ShippedTablesPass) {
    EXPECT_EQ(Run(), 0) << output;
    EXPECT_EQ(LastLine(), "17 tables ok");
    // The row counts are those of the shipped tables, so adding a gun or a skin means changing the
    // number here.
    EXPECT_NE(output.find("GunStats ok (20 rows)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("ItemSkinStats ok (14 rows)\n"), std::string::npos) << output;
}

TEST_F(TableCheckTest, UnparsableTableIsNamedByItsFile) {
    WriteTable("GunStats", "{\"id\": 1}");
    EXPECT_EQ(Run(), 1);
    // The line starts with the table's own name and then gives the file, and the two can differ,
    // as DailyMissionStats and DailyTask do in the next test.
    EXPECT_NE(output.find("GunStats: GunStats.json: expected an array of rows, found an object\n"), std::string::npos) << output;
    EXPECT_NE(LastLine(), "17 tables ok");
    // The other tables are still checked and reported.
    EXPECT_NE(output.find("ItemGunStats ok"), std::string::npos) << output;
}

TEST_F(TableCheckTest, MissingTableIsReported) {
    std::filesystem::remove(root / "tables/DailyTask.json");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(output.find("DailyMissionStats: missing asset: DailyTask"), std::string::npos) << output;
}

TEST_F(TableCheckTest, MissingOrWrongRowsAreReportedWithTableRowAndField) {
    struct Case {
        const char* what;
        std::string address;
        std::function<void(nlohmann::json&)> change;
        std::string expected;
    };
    // The key and value are captured by copy because the returned function runs long after this
    // call has ended. A row without the key counts as 0, so it stays unless 0 is the value being
    // removed.
    auto removeWhere = [](const char* key, int value) {
        return [=](nlohmann::json& t) {
            t.erase(std::remove_if(t.begin(), t.end(), [&](auto& r) { return r.value(key, 0) == value; }), t.end());
        };
    };
    // Changes index rows from 0 while messages count from 1, so t[3] is reported as row 4. The
    // table named in a message need not be the one changed: taking the price from weapon 3 in
    // ItemGunStats is reported against the DailyRewardStats row that gives it away.
    const Case cases[] = {
        {"a weapon without a gun row", "GunStats", removeWhere("id", 20), "GunStats: no row for id 20"},
        {"a weapon without a shop row", "ItemGunStats", removeWhere("id", 4), "ItemGunStats: no row for id 4"},
        {"a stage without rows", "SpawnLogic", removeWhere("stage", 17), "SpawnLogic: no row for stage 17"},
        {"a wave row naming an unknown enemy", "SpawnLogic", [](auto& t) { t[3]["enemyID"] = 11; },
         "SpawnLogic row 4 (stage 2) enemyID: 11 has no EnemyStats row"},
        {"an enemy kind that waves use, removed", "EnemyStats", removeWhere("id", 10),
         "enemyID: 10 has no EnemyStats row"},
        {"a survival row on a side with no anchor", "LogicSpawnSurvival", [](auto& t) { t[0]["direction"] = 4; },
         "LogicSpawnSurvival row 1 (wave 1) direction: 4, must be 0 to 3"},
        {"an arena wave without enemies", "SpawnLogicArena", removeWhere("wave", 5),
         "LogicSpawnArena: wave 5 has no enemies"},
        {"a ninth daily mission", "DailyTask",
         [](auto& t) {
             t.push_back(t[0]);
             // The copied row gets an id of its own, so that the row count is at fault and not a
             // repeated id.
             t.back()["id"] = 9;
         },
         "DailyMissionStats: 9 rows, at most 8"},
        {"an achievement beyond the key list", "Achievements", [](auto& t) { t[8]["id"] = 10; },
         "AchievementsStats row 9 (id 10) id: must be a whole number from 1 to 9"},
        {"a price level the limits reach", "UpgradeGunStats", removeWhere("level", 15),
         "UpgradeGunStats: no row for level 15"},
        {"a trap level world 3 reaches", "UpgradeTrapStats", removeWhere("level", 7),
         "UpgradeTrapStats: no row for level 7"},
        {"a turret out of id order", "UpgradeTower", [](auto& t) { std::swap(t[0], t[1]); },
         "UpgradeTowerStats row 1 (id 2) id: must be 1"},
        {"a second equipped weapon", "ItemGunStats", [](auto& t) { t[5]["status"] = 0; },
         "ItemGunStats row 6 (id 6) status: 0, only the default item starts equipped"},
        {"a weapon day without weapons", "DailyReward", [](auto& t) { t[0]["gem"] = 0; },
         "DailyRewardStats row 1 (day 1) gun: empty, but gem 0 pays a weapon"},
        {"a calendar weapon worth nothing once owned", "ItemGunStats", [](auto& t) { t[2]["price"] = 0; },
         "DailyRewardStats row 7 (day 7) gun: weapon 3 has no price to pay out when owned"},
        {"a duplicate skin", "ItemSkinStats", [](auto& t) { t[3]["id"] = 2; },
         "ItemSkinStats row 4 (id 2) id: repeats row 3"},
    };
    for (const auto& c : cases) {
        FreshCopy();
        Change(c.address, c.change);
        EXPECT_EQ(Run(), 1) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << c.what << "\n" << output;
        // The number of failed tables is left open, as one change may upset more than the table it
        // was made in.
        EXPECT_NE(LastLine().find("of 17 tables failed"), std::string::npos) << c.what << "\n" << output;
    }
}

TEST_F(TableCheckTest, ValuesTheGameCannotPlayAreRefusedOnceEach) {
    struct Case {
        const char* what;
        std::string address;
        std::function<void(nlohmann::json&)> change;
        std::string expected;
    };
    // Rows are counted from 1 but entries inside an array from 0, so t[1]["cost"][2] is reported
    // as row 2, cost entry 2. Large values appear in short form, such as 1e+09 for 1000000000.
    const Case cases[] = {
        {"a reach past the ground", "GunStats", [](auto& t) { t[0]["range"] = 1e15; },
         "GunStats: GunStats.json: row 1 (id 1): range: 1e+15, must be from 0 to 300\n"},
        {"a level no price row can follow", "LevelMaxUpgrade", [](auto& t) { t[0]["damage"] = 2147483647; },
         "LevelMaxUpgradeStats: LevelMaxUpgrade.json: row 1 (theme 1): damage: 2147483647, must be from 0 to 100\n"},
        {"a wave row larger than a stage can hold", "SpawnLogic",
         [](auto& t) {
             t[0]["enemyAmount"] = 2147483647;
             // Two rows at the largest int would overflow if added up, so the amounts must be
             // refused before any total is taken.
             t[1]["enemyAmount"] = 2147483647;
         },
         "SpawnLogic: SpawnLogic.json: row 1 (stage 1): enemyAmount: 2147483647, must be from 0 to 1000\n"},
        {"a negative wait", "SpawnLogicArena", [](auto& t) { t[2]["timeStart"] = -1; },
         "LogicSpawnArena: SpawnLogicArena.json: row 3 (wave 1): timeStart: -1, must be from 0 to 3600\n"},
        {"a turret level price past a wallet", "UpgradeTower", [](auto& t) { t[1]["cost"][2] = 1e9; },
         "UpgradeTowerStats: UpgradeTower.json: row 2 (id 2): cost entry 2: 1e+09, must be from 0 to 1e+07\n"},
        {"an enemy faster than any agent walks", "EnemyStats", [](auto& t) { t[4]["speed"] = 1e6; },
         "EnemyStats: EnemyStats.json: row 5 (id 5): speed: 1e+06, must be from 0 to 20\n"},
    };
    for (const auto& c : cases) {
        FreshCopy();
        Change(c.address, c.change);
        EXPECT_EQ(Run(), 1) << c.what << "\n" << output;
        // Printed once, and nothing else comes of it: no sums wrapped, no walk to the top level.
        size_t at = output.find(c.expected);
        EXPECT_NE(at, std::string::npos) << c.what << "\n" << output;
        // Searching again from one place past the first hit finds a second copy of the line, if
        // there is one.
        EXPECT_EQ(output.find(c.expected, at + 1), std::string::npos) << c.what << "\n" << output;
        EXPECT_EQ(output.find("has no enemies"), std::string::npos) << c.what << "\n" << output;
        // A checker that listed each missing level up to 2147483647 would go far beyond this size.
        EXPECT_LT(output.size(), 4096u) << c.what;
        // Exactly one table fails: checks that depend on the refused table must not blame the
        // others for it.
        EXPECT_EQ(LastLine(), "1 of 17 tables failed") << c.what << "\n" << output;
    }
}

TEST_F(TableCheckTest, ManyBadValuesAreCappedAndARunOfMissingKeysIsOneLine) {
    size_t rows = 0;
    Change("SpawnLogic", [&](auto& t) {
        // The row count is taken from the table itself, so the expected remainder of rows minus 20
        // follows the shipped data.
        rows = t.size();
        for (auto& row : t) row["time"] = -5;
    });
    Change("UpgradeGunStats", [](auto& t) {
        // Removing level 10 and up leaves a gap through 15, the highest level needed. A lone gap
        // is worded "no row for level 15", while a run is joined into a single line.
        t.erase(std::remove_if(t.begin(), t.end(), [](auto& r) { return r.value("level", 0) >= 10; }), t.end());
    });
    EXPECT_EQ(Run(), 1);
    // Twenty are listed, one a line; the rest are counted.
    EXPECT_NE(output.find("SpawnLogic: SpawnLogic.json: and " + std::to_string(rows - 20) + " more values out of range\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("UpgradeGunStats: no rows for level 10 to 15\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("no row for level 11"), std::string::npos) << output;
}

// Skins have no video unlock, so a skin row at 4 would stay locked for good.
TEST_F(TableCheckTest, SkinFreeForAVideoIsRefused) {
    // Skin ids start at 0, so the id is also the row's index and its row number is one more: skin
    // 6 is row 7. The last value, 13, is the final row of 14.
    for (int skin : {1, 6, 13}) {
        FreshCopy();
        Change("ItemSkinStats", [skin](auto& t) { t[skin]["status"] = 4; });
        EXPECT_EQ(Run(), 1) << output;
        std::string expected = "ItemSkinStats row " + std::to_string(skin + 1) + " (id " + std::to_string(skin) +
                               ") status: 4, a skin cannot be unlocked by a video";
        EXPECT_NE(output.find(expected), std::string::npos) << output;
    }
    // Weapons keep their video unlock.
    FreshCopy();
    // The same status value passes in the weapon table, which shows the rule is about skins and
    // not about the value 4.
    Change("ItemGunStats", [](auto& t) { t[5]["status"] = 4; });
    EXPECT_EQ(Run(), 0) << output;
}

} // namespace
} // namespace fw::testing
