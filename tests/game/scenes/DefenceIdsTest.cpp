/*
 * Works out which turret ids belong to each world from the loaded world specs, then holds the
 * upgrade table and the loaded scene against those spans. The id helpers need the specs in world
 * order, so they are gathered in one vector from world 1 upwards. The highest price of one world
 * is carried into the next pass of the loop, which therefore has to visit the worlds in ascending
 * order.
 */
#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/CastleDefence.h"
#include "game/base/TowerManager.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/scenes/DefenceBuilder.h"
#include "game/scenes/SceneData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every turret of every world has its row of the tower upgrade table, under its own id, and
// a later world's turrets cost more to build than an earlier world's. The scene of each world
// holds exactly its own turrets, named by id.
TEST(DefenceIds, EveryTurretOfEveryWorldHasItsTowerRowAndLaterWorldsCostMore) {
    auto harness = std::make_unique<fw::Harness>();
    std::vector<fw::WorldSpec> worlds;
    for (int w = 1; w <= 3; ++w) {
        std::string error;
        auto spec = fw::LoadWorldSpec("GamePlayWorld" + std::to_string(w), &error);
        ASSERT_TRUE(spec) << error;
        worlds.push_back(*spec);
    }
    auto read = fw::UpgradeTowerStats::GetListData();
    ASSERT_TRUE(fw::RunUntilDone(read));
    const std::vector<fw::UpgradeTowerData>* rows = read.Result();
    ASSERT_NE(rows, nullptr);
    // Ids run from 1 without gaps, so the count over all worlds is also the highest id.
    int turrets = fw::DefenceIdCounts(worlds).nextTurret;
    ASSERT_GT(turrets, 0);
    ASSERT_GE(static_cast<int>(rows->size()), turrets);
    float dearestBefore = 0.0f;
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        int first = fw::FirstDefenceIds(worlds, w).nextTurret;
        // A world ends one id before the next one begins, and the last world ends at the total.
        // With first ids 1, 4 and 9 and 12 turrets in all, the spans are 1 to 3, 4 to 8 and 9 to
        // 12.
        int last = w < 3 ? fw::FirstDefenceIds(worlds, w + 1).nextTurret - 1 : turrets;
        ASSERT_LE(first, last) << "every world has a turret";
        float dearest = 0.0f;
        for (int id = first; id <= last; ++id) {
            const fw::UpgradeTowerData& row = (*rows)[static_cast<size_t>(id - 1)];
            EXPECT_EQ(row.id, id);
            // An empty list has to stop the test here, because cost[0] is read below.
            ASSERT_FALSE(row.cost.empty()) << "turret " << id;
            EXPECT_EQ(row.damage.size(), row.cost.size()) << "turret " << id;
            EXPECT_EQ(row.fireRate.size(), row.cost.size()) << "turret " << id;
            EXPECT_GT(row.cost[0], dearestBefore) << "turret " << id << " is dearer than every earlier world's";
            dearest = std::max(dearest, row.cost[0]);
        }
        // Overwriting is enough: each cost of this world had to exceed the old value, so the new
        // maximum covers the earlier worlds too.
        dearestBefore = dearest;

        fw::PlayerPrefs::SetInt(fw::Variable::ThemeCurrent, w);
        ASSERT_TRUE(harness->Load("GamePlay"));
        harness->Frames(2);
        // Goes through the ids of all worlds, so a turret that belongs to another world's scene is
        // caught as well as a missing one.
        for (int id = 1; id <= turrets; ++id) {
            fw::CastleDefence* c = fw::CastleDefence::WithId(id);
            bool ours = id >= first && id <= last;
            EXPECT_EQ(c != nullptr, ours) << "turret " << id;
            if (c) {
                EXPECT_EQ(c->gameObject()->name, "CastleDefence" + std::to_string(id));
            }
        }
        ASSERT_NE(fw::TowerManager::ins, nullptr);
        EXPECT_EQ(fw::TowerManager::ins->castleIdCount, turrets);
    }
}

} // namespace
