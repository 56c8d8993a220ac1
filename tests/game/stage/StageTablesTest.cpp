#include "GamePlayFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/data/Tables.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/UIManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// The GamePlay scene over a copy of the shipped assets in which one table value
// is past what the game can play.
class StageTablesTest : public GamePlayTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fw_stage_tables_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::copy(std::filesystem::path(FW_SOURCE_DIR) / "assets", root,
                              std::filesystem::copy_options::recursive);
        previousRoot = fw::AssetStore::Root();
        fw::AssetStore::SetRoot(root);
        fw::TableCaches::ResetAllForTests();
    }
    void TearDown() override {
        GamePlayTest::TearDown();
        fw::TableCaches::ResetAllForTests();
        fw::AssetStore::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // Replaces the first match of `pattern` in a table's text.
    void Edit(const std::string& address, const std::string& pattern, const std::string& with) {
        const auto path = root / "tables" / (address + ".json");
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string edited = std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
        ASSERT_NE(edited, text) << address;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;
    }

    std::filesystem::path root, previousRoot;
};

TEST_F(StageTablesTest, AStageOnATableValueTheGameCannotPlayIsNotStartedAndTheLogSaysWhich) {
    // The first gun's reach: at 1e15 it broke the physics broadphase mid-stage.
    Edit("GunStats", R"("range":\s*[0-9.]+)", R"("range": 1e15)");
    fw::LogCapture log;
    GamePlayTest::SetUp();
    Play();
    spawner().StartStage();
    harness->RunSeconds(5.0);
    EXPECT_TRUE(log.Contains(
        "EnemySpawnManager: stage 1 not started: GunStats: GunStats.json: row 1 (id 1): range: 1e+15, must be from 0 to 300"));
    EXPECT_EQ(spawner().AmountEnemy, 0);
    for (auto* p : spawner().listSpawnEnemy)
        EXPECT_TRUE(p->listEnemy.empty());
}

// Pressed from the HUD, a refused stage gives the play button back and says so, rather
// than leaving the HUD in a stage that never comes.
TEST_F(StageTablesTest, APlayPressOnATableTheGameCannotPlayLeavesTheHudReadyToPlay) {
    Edit("GunStats", R"("range":\s*[0-9.]+)", R"("range": 1e15)");
    GamePlayTest::SetUp();
    Play();
    ASSERT_NE(fw::UIManager::ins, nullptr);
    fw::Canvas* hud = fw::UIManager::ins->UI;
    ASSERT_TRUE(fw::ScenarioHooks::Get().pressButton("btnPlay"));
    harness->RunSeconds(0.5);
    ASSERT_FALSE(hud->Find("btnPlay")->activeInHierarchy()) << "the press starts the stage's lead-in";
    harness->RunSeconds(2.5);
    EXPECT_EQ(spawner().AmountEnemy, 0);
    EXPECT_TRUE(hud->Find("btnPlay")->activeInHierarchy());
    EXPECT_EQ(fw::UIManager::ins->stateCurrent, 0);
    auto* noti = dynamic_cast<fw::Text*>(hud->Find("notiText"));
    ASSERT_NE(noti, nullptr);
    EXPECT_EQ(noti->text, "This stage cannot start");
}

TEST_F(StageTablesTest, WithTheValueMendedTheSameSceneStartsItsStage) {
    GamePlayTest::SetUp();
    Play();
    spawner().StartStage();
    harness->RunSeconds(5.0);
    EXPECT_GT(spawner().AmountEnemy, 0);
}

} // namespace
