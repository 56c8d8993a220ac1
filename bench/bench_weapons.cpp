#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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
#include "game/player/PlayerManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using namespace fw;

// The character with the sniper (the longest reach, 12 m) in the middle of a
// crowd of enemy stand-ins that never die, with the game's own gun table.
struct Battle {
    explicit Battle(int enemyCount) {
        Engine::ResetForTests();
        Tweens::Install();
        Input::Reset();
        GameSeams::Reset();
        PlayerPrefs::UseStore(PrefStore::OpenMemory());
        PlayerPrefs::SetInt(Variable::IdGunCurrent, 9);
        Random::InitState(3);
        AssetStore::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
        TableCaches::ResetAllForTests();
        Scene& scene = SceneManager::GetActiveScene();
        scene.BeginBuild();
        GameObject* ground = scene.CreateObject("Ground");
        ground->layer = Layers::Ground;
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {200.0f, 0.2f, 200.0f};
        floor->center = {0.0f, -0.1f, 0.0f};
        pool = scene.CreateObject("ObjectPool")->AddComponent<ObjectPool>();
        pool->amountToPool = 80;
        FillProjectilePools(*pool);
        player = scene.CreateObject("Player");
        player->tag = Variable::TagPlayer;
        AssembleCharacter(*player);
        scene.EndBuild();
        gun = player->GetComponent<GunController>();
        manager = player->GetComponent<PlayerManager>();
        // Enemies on the half disc in front of the character, between 2 and 11 m.
        for (int i = 0; i < enemyCount; ++i) {
            float angle = Random::Range(0.1f, 3.04f);
            float r = Random::Range(2.0f, 11.0f);
            GameObject* e = scene.CreateObject("Enemy");
            e->tag = Variable::TagEnemy;
            e->layer = Layers::Enemy;
            e->transform.SetPosition({r * std::cos(angle), 0.0f, r * std::sin(angle)});
            auto* body = e->AddComponent<Rigidbody>();
            body->useGravity = false;
            body->isKinematic = true;
            auto* capsule = e->AddComponent<CapsuleCollider>();
            capsule->isTrigger = true;
            capsule->radius = 0.4f;
            capsule->height = 1.8f;
            capsule->center = {0.0f, 0.9f, 0.0f};
            auto* enemy = e->AddComponent<EnemyComponent>();
            enemy->hp = enemy->hpCurent = 1e9f;
        }
        Engine::RunFrames(30);
    }
    ~Battle() {
        Tweens::Clear();
        Engine::ResetForTests();
        GameSeams::Reset();
        TableCaches::ResetAllForTests();
        AssetStore::SetRoot({});
    }

    // Keeps `count` plain shots flying away from the crowd, behind the character.
    void KeepInFlight(int count) {
        int flying = 0;
        for (GameObject* shot : pool->pooledObjectsListLists[0].pooledObjectsList)
            if (shot->activeInHierarchy())
                ++flying;
        for (; flying < count; ++flying) {
            float angle = Random::Range(3.3f, 6.1f);
            gun->Fire(40.0f * std::cos(angle), 0.6f, 40.0f * std::sin(angle), 0, 1.0f, 600.0f, gun->akShootPosOrigin);
        }
    }

    // One target choice as the character makes it: a distance and a sight ray per enemy in range.
    GameObject* ChooseTarget() {
        auto& list = manager->enemyCanFireList;
        if (list.empty())
            return nullptr;
        PhysicsWorld& world = PhysicsWorld::Of(*player->scene());
        glm::vec3 self = player->transform.position();
        glm::vec3 eye = self + glm::vec3(0.0f, 0.5f, 0.0f);
        GameObject* candidate = list.back();
        float best = glm::distance(candidate->transform.position(), self);
        for (GameObject* e : list) {
            glm::vec3 to = e->transform.position() - self;
            float d = glm::length(to);
            if (d < best && !world.Raycast(eye, to / d, d, Layers::WallMask)) {
                best = d;
                candidate = e;
            }
        }
        return candidate;
    }

    ObjectPool* pool = nullptr;
    GameObject* player = nullptr;
    GunController* gun = nullptr;
    PlayerManager* manager = nullptr;
};

// Goal: a frame with 300 enemies in range and 1,000 shots in flight in at most 2 ms.
void BM_WeaponFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Battle battle(static_cast<int>(state.range(0)));
    const int shots = static_cast<int>(state.range(1));
    battle.KeepInFlight(shots);
    Engine::RunFrames(5);
    double choosing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.KeepInFlight(shots);
        state.ResumeTiming();
        Engine::Tick(Engine::kHeadlessFrame);
    }
    // The character walks its list once per 0.02 s and a wait ends on a frame, so at 60
    // frames a second it chooses every other frame; time the same walk apart.
    const int walks = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < walks; ++i)
        benchmark::DoNotOptimize(battle.ChooseTarget());
    choosing = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / walks;
    state.counters["inRange"] = static_cast<double>(battle.manager->enemyCanFireList.size());
    state.counters["choice_us"] = choosing;
    state.counters["choice_us_per_frame"] = choosing / 2.0;
}
BENCHMARK(BM_WeaponFrame)->Args({300, 1000})->Args({300, 0})->Args({0, 1000})->Unit(benchmark::kMicrosecond);

// The target choice alone, for its growth with the list: it should stay linear.
void BM_TargetChoice(benchmark::State& state) {
    Log::SetQuiet(true);
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(battle.ChooseTarget());
    state.counters["inRange"] = static_cast<double>(battle.manager->enemyCanFireList.size());
    state.SetComplexityN(static_cast<int64_t>(battle.manager->enemyCanFireList.size()));
}
BENCHMARK(BM_TargetChoice)
    ->Arg(75)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
