/*
 * Common ground for the player tests: a reset engine, input and seams, prefs held in memory, small
 * balance tables, and helpers that build objects and run time. SetUp writes the tables before a
 * test calls BuildPlayer, which reads them during its first frames. Prefs that affect the starting
 * stats, such as levels and skin, therefore have to be set before BuildPlayer.
 */
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/CharacterAssembly.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"

#include "game/data/TableFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fw {

// The character alone in an empty scene, on balance tables of its own so that
// retuning the game's tables never moves these numbers.
class PlayerFixture : public fw::testing::TableFixture {
protected:
    // Default step of Frames, so Frames(30) covers half a second.
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Engine::ResetForTests();
        Input::Reset();
        GameSeams::Reset();
        PlayerPrefs::UseStore(PrefStore::OpenMemory());
        TableFixture::SetUp();
        // Expected values in the tests rest on these rows. The 2 health of skin 9, for example,
        // lifts a starting health of 2 to 4.
        WriteTable("ItemSkinStats", R"([
            {"id": 0, "damage": 0, "firerate": 0, "speed": 0, "health": 0},
            {"id": 2, "damage": 10, "firerate": 20, "speed": 0, "health": 0},
            {"id": 3, "damage": 0, "firerate": 0, "speed": 0, "health": 1},
            {"id": 9, "damage": 0, "firerate": 0, "speed": 20, "health": 2},
            {"id": 10, "damage": 0, "firerate": 0, "speed": 0, "health": 0}])");
        WriteTable("GunStats", R"([{"id": 1, "damage": 10, "fireRate": 5, "range": 15, "AOE": 0}])");
        WriteTable("StatUpgrade", R"([{"level": 1, "damage": 7, "fireRate": 3}])");
    }

    void TearDown() override {
        Engine::ResetForTests();
        Input::Reset();
        GameSeams::Reset();
        TableFixture::TearDown();
    }

    Scene& scene() { return SceneManager::GetActiveScene(); }


    // The character as a scene builds it: assembled first, woken with the rest of the scene, then started.
    void BuildPlayer(glm::vec3 at = glm::vec3(0.0f)) {
        scene().BeginBuild();
        player = scene().CreateObject("Player");
        player->tag = Variable::TagPlayer;
        player->transform.SetPosition(at);
        AssembleCharacterBody(*player);
        scene().EndBuild();
        manager = player->GetComponent<PlayerManager>();
        controller = player->GetComponent<PlayerController>();
        // Start, then the table reads of the stats, which take a few frames the first time.
        Frames(20);
    }

    void Frames(int n, double dt = kFrame) { Engine::RunFrames(n, dt); }
    void Seconds(double s) { Engine::RunSeconds(s); }

    // The volume is a trigger, so an enemy is noticed on overlap without blocking the character's
    // way. Its centre is raised by 1 while the object itself stays at the given position.
    GameObject* Enemy(const std::string& name, glm::vec3 at) {
        GameObject* e = scene().CreateObject(name);
        e->tag = Variable::TagEnemy;
        e->transform.SetPosition(at);
        auto* volume = e->AddComponent<CapsuleCollider>();
        volume->isTrigger = true;
        volume->radius = 0.4f;
        volume->center = {0.0f, 1.0f, 0.0f};
        return e;
    }

    // The position is the middle of the box, not its foot: a wall 4 high needs a centre at y = 2
    // to stand on the ground.
    GameObject* Wall(glm::vec3 centre, glm::vec3 size, const char* tag = Variable::TagUntagged) {
        GameObject* w = scene().CreateObject("Wall");
        w->tag = tag;
        w->layer = Layers::Wall;
        w->transform.SetPosition(centre);
        w->AddComponent<BoxCollider>()->size = size;
        return w;
    }

    // These are null until BuildPlayer has run and must not be used after the scene has destroyed
    // the player.
    GameObject* player = nullptr;
    PlayerManager* manager = nullptr;
    PlayerController* controller = nullptr;

private:
};

} // namespace fw
