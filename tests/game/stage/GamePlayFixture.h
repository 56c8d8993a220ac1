#pragma once

#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/base/BaseTower.h"
#include "game/base/DataManager.h"
#include "game/base/Door.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/SpawnEnemy.h"
#include "game/ui/TutManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The GamePlay scene of a fresh save past the tutorial, loaded headless: set prefs in `prefs`
// before Play, then drive it through the harness.
class GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::GameSeams::Reset();
        // The harness reads every table first, as the game has after its first reads.
        harness = std::make_unique<fw::Harness>();
        // Past the tutorial, so play is pressed and the base used as a returning player does;
        // the tutorial's own tests start from an empty store.
        fw::TutManager::StoreFinished();
    }
    void TearDown() override {
        harness.reset();
        fw::GameSeams::Reset();
    }

    // Loads the scene and lets the layout load finish.
    void Play() {
        ASSERT_TRUE(harness->Load("GamePlay"));
        harness->Frames(3);
        ASSERT_NE(fw::TowerManager::ins, nullptr);
        ASSERT_TRUE(fw::DataManager::ins && fw::DataManager::ins->isLoaded());
    }

    fw::TowerManager& towers() { return *fw::TowerManager::ins; }
    fw::EnemySpawnManager& spawner() { return *fw::EnemySpawnManager::ins; }
    fw::BaseTower& room(int i) { return *towers().listBaseTower.at(i); }
    // The door on side `side` (0 top, 1 bot, 2 left, 3 right) of room `r`.
    fw::Door* DoorOf(int r, int side) {
        return room(r).Sides()[side].side->children()[fw::BaseTower::kDoor]->GetComponent<fw::Door>();
    }
    bool InPlay(fw::Door* d) {
        auto& doors = towers().listDoor;
        return std::find(doors.begin(), doors.end(), d) != doors.end();
    }

    std::unique_ptr<fw::Harness> harness;
};
