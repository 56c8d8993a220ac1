/*
 * Ties the mode scenes to their data: the anchors in each scene description must cover the wave
 * tables, and a broken description must lead back to the normal game. The first test reads the
 * descriptions on their own and then loads both scenes to compare the built objects. The second
 * swaps the global asset root for a damaged copy and puts it back at the end.
 */
#include "ModeFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "game/scenes/SceneData.h"

#include <filesystem>
#include <fstream>

using namespace fw;

namespace {

class ModeSceneTest : public ModeTest {};

TEST_F(ModeSceneTest, EveryDirectionAndGateTheTablesUseHasItsAnchorInTheScene) {
    std::string error;
    auto survival = LoadModeSceneSpec("ModeSurvivor", "listDirection", &error);
    ASSERT_TRUE(survival) << error;
    auto arena = LoadModeSceneSpec("ModeArena", "listGate", &error);
    ASSERT_TRUE(arena) << error;
    // As many as the table checker allows: directions 0 to 3, gates 1 to 3.
    EXPECT_EQ(survival->points.size(), 4u);
    EXPECT_EQ(arena->points.size(), 3u);
    // Directions are indexes from 0, so they must stay below the count; gates start at 1, so the
    // loop after this one allows the count itself.
    for (const auto& row : LogicSpawnSurvival::listLogicSpawnSurvivalData)
        EXPECT_LT(row.direction, static_cast<int>(survival->points.size())) << "wave " << row.wave;
    for (const auto& row : LogicSpawnArena::listLogicSpawnData)
        EXPECT_LE(row.doorID, static_cast<int>(arena->points.size())) << "wave " << row.wave;

    Play("ModeSurvivor");
    ASSERT_EQ(SpawnSurvivorManger::ins->listDirection.size(), 4u);
    // The far and near edges, then the two sides.
    auto at = [](int i) { return SpawnSurvivorManger::ins->listDirection[static_cast<size_t>(i)]->transform.position(); };
    EXPECT_GT(at(0).z, 0.0f);
    EXPECT_LT(at(1).z, 0.0f);
    EXPECT_LT(at(2).x, 0.0f);
    EXPECT_GT(at(3).x, 0.0f);
    Play("ModeArena");
    ASSERT_EQ(SpawnEnemyArenaManager::ins->listGate.size(), 3u);
    EXPECT_NE(SceneManager::Find("listGate/Gate1"), nullptr);
    EXPECT_NE(SceneManager::Find("listGate/Gate3"), nullptr);
}

TEST_F(ModeSceneTest, AModeSceneTextThatDoesNotLoadIsReportedAndThePlayerGoesBackToGamePlay) {
    // A private copy of the assets with a broken arena text.
    auto original = AssetStore::Root();
    auto root = std::filesystem::temp_directory_path() / "fw_mode_scene_test";
    // Leftovers of an interrupted run have to go first, because a recursive copy without an
    // overwrite option fails on files that already exist.
    std::filesystem::remove_all(root);
    std::filesystem::copy(original, root, std::filesystem::copy_options::recursive);
    // The stream is a temporary, so the cut-off text is flushed and closed at the end of this
    // statement, before the load reads it.
    std::ofstream(root / "scenes" / "ModeArena.json") << "{ \"ground\": [40, 40], ";
    AssetStore::SetRoot(root);
    LogCapture log;
    // Load itself reports failure, yet the game has already named GamePlay as the next scene, and
    // the frames below carry the player there.
    EXPECT_FALSE(harness->Load("ModeArena"));
    EXPECT_TRUE(log.Contains("ModeArena: the scene description did not load"));
    EXPECT_EQ(PlayerPrefs::GetString(Variable::SceneLoading, ""), "GamePlay");
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "GamePlay"; ++i) harness->Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    // The root is global, so it's pointed back at the real assets before the copy is deleted.
    AssetStore::SetRoot(original);
    std::filesystem::remove_all(root);
}

} // namespace
