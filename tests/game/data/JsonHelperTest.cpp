/*
 * Feeds JSON texts to JsonHelper::GetJsonList and checks the rows that come back and the errors
 * when a text is refused. Good texts show how numbers, strings and arrays land in the record
 * fields and what an absent key reads as. Bad texts are compared with complete messages, so the
 * wording, row number and column are part of what is held fixed. An error takes one of two routes:
 * to the log under the record type's name, or into a string under the file name the caller passes.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/data/JsonHelper.h"

namespace fw {
namespace {

// The key "bonus" matches no field and is skipped without failing the row. Fields with no key,
// such as gem in the first row and health in the second, must read as zero.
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
    // The array mixes a whole number and a fraction, and both become floats. Exact comparison
    // works because 300 and 240.5 have exact float forms.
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

// What counts is the value, not how it is written: 3.0 fits an int field, while 2.5 is refused in
// the table of bad texts below.
TEST(JsonHelperTest, WholeNumbersWrittenWithAPointStillReadAsInts) {
    auto rows = JsonHelper::GetJsonList<GunStatsData>(R"([{"id": 3.0}, {"id": -2}])");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].id, 3);
    EXPECT_EQ((*rows)[1].id, -2);
}

TEST(JsonHelperTest, BadTextsFailNamingTheRecordTypeAndWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Rows are counted from 1, and the id is added in brackets when it could be read as a number.
    // Columns count from 1 too: the unclosed text [{"id": 1} has ten characters, so its end is
    // reported at column 11.
    const Case cases[] = {
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
             "literal"},
        {"{\"id\": 1}", "expected an array of rows, found an object"},
        {"5", "expected an array of rows, found 5"},
        {"[{\"id\": 1}", "line 1, column 11: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"[1, 2]", "row 1: expected an object of fields, found 1"},
        {"[{\"id\": \"1\"}]", "row 1: id: expected a whole number, found the text \"1\""},
        {"[{\"id\": 1}, {\"id\": 2, \"damage\": \"5\"}]", "row 2 (id 2): damage: expected a number, found the text \"5\""},
        {"[{\"damage\": true}]", "row 1: damage: expected a number, found true"},
        {"[{\"damage\": null}]", "row 1: damage: expected a number, found null"},
        {"[{\"id\": 2.5}]", "row 1 (id 2.5): id: expected a whole number from -2147483648 to 2147483647, found 2.5"},
        {"[{\"id\": 3000000000}]",
         "row 1 (id 3000000000): id: expected a whole number from -2147483648 to 2147483647, found 3000000000"},
        {"[{\"damage\": 1e300}]", "row 1: damage: expected a number within the range of a float, found 1e+300"},
        {"[{\"damage\": [1]}]", "row 1: damage: expected a number, found an array"},
        // Texts that would only parse once wrapped in an object.
        {"[], \"x\": 1", "line 1, column 3: syntax error while parsing value - unexpected ','; expected end of input"},
        {"[], \"list\": [{\"id\": 1}]",
         "line 1, column 3: syntax error while parsing value - unexpected ','; expected end of input"},
        {"[\n{\"id\": 1},\n\n  {\"id\": 2,,}]",
         "line 4, column 12: syntax error while parsing object key - unexpected ','; expected string literal"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(JsonHelper::GetJsonList<GunStatsData>(c.text)) << c.text;
        // Exactly one line per bad text: reading stops at the first fault and does not report it
        // again on the way out.
        ASSERT_EQ(log.lines.size(), 1u) << c.text;
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);
        EXPECT_EQ(log.lines[0].second, std::string("GunStatsData: ") + c.error);

        // With the file it came from, the file names it instead.
        std::string error;
        EXPECT_FALSE(JsonHelper::GetJsonList<GunStatsData>(c.text, "GunStats.json", &error)) << c.text;
        EXPECT_EQ(error, std::string("GunStats.json: ") + c.error);
    }
}

TEST(JsonHelperTest, ATextPastTheSizeLimitIsRefusedUnread) {
    std::string huge = "[" + std::string(json_read::kMaxTableBytes, ' ') + "]";
    std::string error;
    EXPECT_FALSE(JsonHelper::GetJsonList<SpawnLogicData>(huge, "SpawnLogic.json", &error));
    EXPECT_EQ(error, "SpawnLogic.json: " + std::to_string(huge.size()) + " bytes, past the limit of " +
                         std::to_string(json_read::kMaxTableBytes) + " bytes for a table");
    // Just under it still reads.
    huge.erase(1, 2);
    EXPECT_TRUE(JsonHelper::GetJsonList<SpawnLogicData>(huge));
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
        // Only the start of the message is compared, enough to show that the fault is placed at
        // the cost field of row 1 whichever way the array is wrong.
        EXPECT_TRUE(log.Contains("UpgradeTowerData: row 1: cost: ")) << text;
    }
}

TEST(JsonHelperTest, AnEmptyArrayIsAnEmptyTable) {
    auto rows = JsonHelper::GetJsonList<AchievemonetsData>(" [ ] ");
    // A successful read of no rows must differ from a failed one: the result itself holds a value,
    // and the list inside it is empty.
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

} // namespace
} // namespace fw
