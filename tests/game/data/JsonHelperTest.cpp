#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/data/JsonHelper.h"

namespace fw {
namespace {

TEST(JsonHelperTest, ReadsRowsInFileOrderWithZeroForAbsentKeys) {
    auto rows = JsonHelper::GetJsonList<SpawnLogicData>(
        R"([{"stage": 2, "wave": -1, "enemyID": 3, "gemRewad": 5, "coinRewardFix": 100, "health": 12.5, "bonus": [1]},
            {"stage": 1, "enemyAmount": 4}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].stage, 2);
    EXPECT_EQ((*rows)[0].wave, -1);
    EXPECT_EQ((*rows)[0].gemRewad, 5.0f);
    EXPECT_EQ((*rows)[0].coinRewardFix, 100.0f);
    EXPECT_EQ((*rows)[0].health, 12.5f);
    EXPECT_EQ((*rows)[0].gem, 0.0f);
    EXPECT_EQ((*rows)[1].stage, 1);
    EXPECT_EQ((*rows)[1].enemyAmount, 4);
    EXPECT_EQ((*rows)[1].health, 0.0f);
}

TEST(JsonHelperTest, ReadsStringsAndArrays) {
    auto towers = JsonHelper::GetJsonList<UpgradeTowerData>(R"([{"id": 1, "cost": [300, 240.5], "damage": []}])");
    ASSERT_TRUE(towers);
    EXPECT_EQ((*towers)[0].cost, (std::vector<float>{300.0f, 240.5f}));
    EXPECT_TRUE((*towers)[0].damage.empty());
    EXPECT_TRUE((*towers)[0].fireRate.empty());

    auto days = JsonHelper::GetJsonList<DailyRewardData>(R"([{"day": 7, "gun": [3, 6]}])");
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)[0].gun, (std::vector<int32_t>{3, 6}));

    auto skins = JsonHelper::GetJsonList<ItemSkinData>(R"([{"name": "Scout", "decription": "Fast \u00e9"}])");
    ASSERT_TRUE(skins);
    EXPECT_EQ((*skins)[0].name, "Scout");
    EXPECT_EQ((*skins)[0].decription, "Fast \xc3\xa9");
}

TEST(JsonHelperTest, WholeNumbersWrittenWithAPointStillReadAsInts) {
    auto rows = JsonHelper::GetJsonList<GunStatsData>(R"([{"id": 3.0}, {"id": -2}])");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].id, 3);
    EXPECT_EQ((*rows)[1].id, -2);
}

TEST(JsonHelperTest, BadTextsFailWithTheRecordTypeName) {
    const char* texts[] = {
        "",                            // nothing
        "{\"id\": 1}",                 // an object, not an array
        "5",                           // a number
        "[{\"id\": 1}",                // cut short
        "[1, 2]",                      // rows that are not objects
        "[{\"id\": \"1\"}]",           // a string where a number belongs
        "[{\"damage\": true}]",        // a boolean is not a number
        "[{\"damage\": null}]",        // neither is null
        "[{\"id\": 2.5}]",             // a fraction in an int field
        "[{\"id\": 3000000000}]",      // beyond 32 bits
        "[{\"damage\": 1e300}]",       // beyond a float
        "[{\"damage\": [1]}]",         // an array where a number belongs
        "[], \"x\": 1",                // a text that only parses once wrapped
        "[], \"list\": [{\"id\": 1}]", // the same, smuggling in rows
    };
    for (const char* text : texts) {
        LogCapture log;
        EXPECT_FALSE(JsonHelper::GetJsonList<GunStatsData>(text)) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);
        EXPECT_EQ(log.lines[0].second, "GunStatsData");
    }
}

TEST(JsonHelperTest, WrongArrayShapesFail) {
    const char* texts[] = {
        R"([{"cost": {"0": 300}}])", // an object where an array belongs
        R"([{"cost": 300}])",        // a number where an array belongs
        R"([{"cost": [300, "x"]}])", // a bad element
    };
    for (const char* text : texts) {
        LogCapture log;
        EXPECT_FALSE(JsonHelper::GetJsonList<UpgradeTowerData>(text)) << text;
        EXPECT_TRUE(log.Contains("UpgradeTowerData")) << text;
    }
}

TEST(JsonHelperTest, AnEmptyArrayIsAnEmptyTable) {
    auto rows = JsonHelper::GetJsonList<AchievemonetsData>(" [ ] ");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

} // namespace
} // namespace fw
