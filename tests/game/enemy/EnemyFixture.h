#pragma once

#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/base/Door.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A flat walkable ground, the play scene's singletons, the player (a point
// with a body trigger) and the pools the enemies take from. Player damage and
// death go through the seams, which the fixture records and controls.
class EnemyWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { fw::GameSeams::Reset(); }

    fw::Scene& scene() { return fw::SceneManager::GetActiveScene(); }

    // Takes a fresh enemy of `kind` and spawns it the way a spawn point does.
    fw::EnemyComponent* Spawn(int kind, glm::vec3 at, float hp, float damage = 10.0f, float speed = 3.5f,
                              float coin = 0.0f, float gem = 0.0f);
    void Respawn(fw::EnemyComponent* enemy, glm::vec3 at, float hp);
    // A standing door with that many hit points.
    fw::Door* MakeDoor(glm::vec3 at, float hp = 100.0f);
    // A trigger volume tagged `tag` placed over `at`.
    fw::GameObject* Volume(const std::string& tag, glm::vec3 at, float radius = 1.0f);
    fw::GameObject* Wall(glm::vec3 at, glm::vec3 size);

    float Pref(const char* key) const { return fw::PlayerPrefs::GetFloat(key, 0.0f); }
    float Distance(const fw::GameObject* a, const fw::GameObject* b) const;

    fw::Harness harness;
    fw::GameObject* player = nullptr;
    fw::GameObject* playerBody = nullptr;
    fw::GameManager* game = nullptr;
    fw::EnemySpawnManager* spawner = nullptr;
    fw::ObjectPool* pool = nullptr;

    bool playerDead = false;
    std::vector<float> playerHits;
};
