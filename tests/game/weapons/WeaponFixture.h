#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/data/Layers.h"
#include "game/data/ObjectPool.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/player/CharacterAssembly.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"

#include "game/data/TableFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fw {

// The assembled character on a flat ground at the origin, facing +z, with the
// projectile pools, on a gun table of its own: every gun deals 10 at fire rate
// 5 (0.225 s) and reaches 8 m, unless a test writes other rows before Build.
class WeaponWorld : public fw::testing::TableFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Engine::ResetForTests();
        Tweens::Install();
        Input::Reset();
        GameSeams::Reset();
        PlayerPrefs::UseStore(PrefStore::OpenMemory());
        Random::InitState(7);
        TableFixture::SetUp();
        std::string rows = "[";
        for (int id = 1; id <= 20; ++id) {
            if (id > 1)
                rows += ",";
            rows += R"({"id": )";
            rows += std::to_string(id);
            rows += R"(, "damage": 10, "fireRate": 5, "range": 20, "AOE": 0})";
        }
        WriteTable("GunStats", rows + "]");
        WriteTable("ItemSkinStats", R"([{"id": 0, "damage": 0, "firerate": 0, "speed": 0, "health": 0}])");
        WriteTable("StatUpgrade", R"([{"level": 1, "damage": 7, "fireRate": 3}])");
    }

    void TearDown() override {
        Engine::ResetForTests();
        Input::Reset();
        GameSeams::Reset();
        TableFixture::TearDown();
    }

    Scene& scene() { return SceneManager::GetActiveScene(); }

    // The scene as a play scene builds it, with gun `gun` equipped.
    void Build(int gun = 1) {
        PlayerPrefs::SetInt(Variable::IdGunCurrent, gun);
        scene().BeginBuild();
        Populate();
        scene().EndBuild();
        Started();
    }

    // The same scene loaded again through the scene manager, over whatever the save holds now.
    void Reload() {
        SceneManager::Register("WeaponWorld", [this](Scene&) { Populate(); });
        ASSERT_TRUE(SceneManager::LoadScene("WeaponWorld"));
        Frames(1);
        Started();
    }

    void Frames(int n) { Engine::RunFrames(n, kFrame); }
    void Seconds(double s) { Engine::RunSeconds(s); }

    // The ground, the projectile pools and the assembled character, into the scene being built.
    void Populate() {
        GameObject* ground = scene().CreateObject("Ground");
        ground->layer = Layers::Ground;
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {80.0f, 0.2f, 80.0f};
        floor->center = {0.0f, -0.1f, 0.0f};
        pool = scene().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        pool->amountToPool = 2;
        FillProjectilePools(*pool);
        player = scene().CreateObject("Player");
        player->tag = Variable::TagPlayer;
        AssembleCharacter(*player);
    }

    void Started() {
        gun_ = player->GetComponent<GunController>();
        manager = player->GetComponent<PlayerManager>();
        controller = player->GetComponent<PlayerController>();
        // Start, then the table reads of the weapon set and the character.
        Frames(10);
    }

    // An enemy stand-in as the enemy pool makes them: tagged, on the enemy layer,
    // a body without gravity and a capsule trigger; hurt only through CheckHpCurrent.
    EnemyComponent* Enemy(glm::vec3 at, float hp = 1000.0f) {
        GameObject* e = scene().CreateObject("Enemy" + std::to_string(++enemies_));
        e->tag = Variable::TagEnemy;
        e->layer = Layers::Enemy;
        e->transform.SetPosition(at);
        auto* body = e->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        auto* volume = e->AddComponent<CapsuleCollider>();
        volume->isTrigger = true;
        volume->radius = 0.4f;
        volume->height = 1.8f;
        volume->center = {0.0f, 0.9f, 0.0f};
        auto* enemy = e->AddComponent<EnemyComponent>();
        enemy->hp = hp;
        enemy->hpCurent = hp;
        return enemy;
    }

    GameObject* Wall(glm::vec3 centre, glm::vec3 size) {
        GameObject* w = scene().CreateObject("Wall");
        w->layer = Layers::Wall;
        w->transform.SetPosition(centre);
        w->AddComponent<BoxCollider>()->size = size;
        return w;
    }

    static float Lost(const EnemyComponent* e) { return e->hp - e->hpCurent; }

    // The pooled copies of a projectile kind that are in flight or showing a hit.
    std::vector<GameObject*> Active(int kind) const {
        std::vector<GameObject*> out;
        for (GameObject* o : pool->pooledObjectsListLists[kind].pooledObjectsList)
            if (o->activeInHierarchy())
                out.push_back(o);
        return out;
    }
    static std::vector<GameObject*> Active(const std::vector<GameObject*>& list) {
        std::vector<GameObject*> out;
        for (GameObject* o : list)
            if (o->activeInHierarchy())
                out.push_back(o);
        return out;
    }

    GunController& gun() { return *gun_; }

    GameObject* player = nullptr;
    ObjectPool* pool = nullptr;
    PlayerManager* manager = nullptr;
    PlayerController* controller = nullptr;

private:
    GunController* gun_ = nullptr;
    int enemies_ = 0;
};

} // namespace fw
