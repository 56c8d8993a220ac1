#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace fw;

constexpr int kEnemy = 8, kProjectile = 9, kRange = 10;

struct Counter : Component {
    int64_t touches = 0;
    void OnTriggerEnter(Collider*) override { ++touches; }
    void OnTriggerStay(Collider*) override { ++touches; }
    void OnTriggerExit(Collider*) override { ++touches; }
};

// A base under attack at scale k: 300k enemies (body and trigger), 1000k
// projectile triggers living one second each, 20k range spheres and 40k
// walls. By default the ground grows with k, so the crowd keeps its density
// and the work per object stays what it is in play. On the same ground the
// density grows with k and so does every object's share of overlaps: the
// true overlap count grows as k squared there, whatever the broadphase.
struct Battle {
    explicit Battle(int k, bool sameGround = false) : rng(7) {
        Engine::ResetForTests();
        Scene& scene = SceneManager::GetActiveScene();
        world = &PhysicsWorld::Of(scene);
        for (int a : {kProjectile, kRange})
            for (int b : {kProjectile, kRange}) world->SetLayerCollision(a, b, false);
        world->SetLayerCollision(kEnemy, kEnemy, false);
        world->SetLayerCollision(kRange, Layers::Wall, false);
        half = sameGround ? 30.0f : 30.0f * std::sqrt(static_cast<float>(k));
        std::uniform_real_distribution<float> across(-half, half);
        for (int i = 0; i < 40 * k; ++i) {
            auto* o = scene.CreateObject("Wall");
            o->layer = Layers::Wall;
            o->transform.localPosition = glm::vec3(across(rng), 1.5f, across(rng));
            auto* c = o->AddComponent<BoxCollider>();
            c->size = (i % 2) ? glm::vec3(8, 3, 0.4f) : glm::vec3(0.4f, 3, 8);
        }
        for (int i = 0; i < 300 * k; ++i) {
            auto* o = scene.CreateObject("Enemy");
            o->tag = "Enemy";
            o->layer = kEnemy;
            o->transform.localPosition = glm::vec3(across(rng), 0, across(rng));
            auto* c = o->AddComponent<CapsuleCollider>();
            c->isTrigger = true;
            c->radius = 0.4f;
            c->center = glm::vec3(0, 1, 0);
            auto* rb = o->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->freezeRotation = true;
            o->AddComponent<Counter>();
            enemies.push_back(o);
        }
        for (int i = 0; i < 20 * k; ++i) {
            auto* o = scene.CreateObject("Range");
            o->layer = kRange;
            o->transform.localPosition = glm::vec3(across(rng), 0.5f, across(rng));
            auto* c = o->AddComponent<SphereCollider>();
            c->isTrigger = true;
            c->radius = 6.0f;
            o->AddComponent<Counter>();
        }
        for (int i = 0; i < 1000 * k; ++i) {
            auto* o = scene.CreateObject("Bullet");
            o->layer = kProjectile;
            auto* c = o->AddComponent<SphereCollider>();
            c->isTrigger = true;
            c->radius = 0.15f;
            auto* rb = o->AddComponent<Rigidbody>();
            rb->useGravity = false;
            projectiles.push_back(o);
            Fire(o, i % 50);
        }
        world->FixedStep(0.02f);
    }
    ~Battle() { Engine::ResetForTests(); }

    // Shot from a random spot at 15 units/s, already `age` steps old.
    void Fire(GameObject* o, int age) {
        std::uniform_real_distribution<float> across(-half, half), turn(0.0f, 6.2831853f);
        float a = turn(rng);
        glm::vec3 v(std::cos(a) * 15.0f, 0, std::sin(a) * 15.0f);
        o->transform.localPosition = glm::vec3(across(rng), 0.8f, across(rng)) + v * (0.02f * age);
        o->GetComponent<Rigidbody>()->SetVelocity(v);
    }

    // One physics step of play: enemies walk, the oldest fiftieth of the
    // shots is pooled and fired again.
    void Step() {
        for (size_t i = 0; i < enemies.size(); ++i) {
            float a = 0.37f * static_cast<float>(i) + 0.01f * static_cast<float>(frame);
            enemies[i]->transform.localPosition += glm::vec3(std::cos(a), 0, std::sin(a)) * 0.05f;
        }
        size_t per = projectiles.size() / 50;
        for (size_t i = 0; i < per; ++i) {
            GameObject* o = projectiles[(frame % 50) * per + i];
            o->SetActive(false);
            Fire(o, 0);
            o->SetActive(true);
        }
        ++frame;
        world->FixedStep(0.02f);
    }

    std::mt19937 rng;
    PhysicsWorld* world = nullptr;
    float half = 30.0f;
    int64_t frame = 0;
    std::vector<GameObject*> enemies, projectiles;
};

void BM_PhysicsStep(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) battle.Step();
    for (auto _ : state) battle.Step();
    state.counters["colliders"] = battle.world->colliderCount();
    state.counters["contacts"] = battle.world->contactCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same crowds packed on the ground of scale 1.
void BM_PhysicsStepSameGround(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 50; ++i) battle.Step();
    for (auto _ : state) battle.Step();
    state.counters["colliders"] = battle.world->colliderCount();
    state.counters["contacts"] = battle.world->contactCount();
}
BENCHMARK(BM_PhysicsStepSameGround)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Rays between random points across the base of the busy scene.
void CastRays(benchmark::State& state, uint32_t mask) {
    Battle battle(1);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1024; ++i)
        rays.emplace_back(glm::vec3(across(battle.rng), 0.5f, across(battle.rng)),
                          glm::vec3(across(battle.rng), 0.5f, across(battle.rng)));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto& [from, to] = rays[i++ & 1023];
        hits += battle.world->Raycast(from, to - from, glm::distance(from, to), mask);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
    state.SetItemsProcessed(static_cast<int64_t>(i));
}

// Line of sight against the wall layer, as every shooter asks it each step.
void BM_Raycast(benchmark::State& state) { CastRays(state, Layers::WallMask); }
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// The same rays asking for enemies and walls: the layers of moving colliders
// take the broadphase of the whole scene.
void BM_RaycastEnemies(benchmark::State& state) { CastRays(state, Layers::WallMask | (1u << kEnemy)); }
BENCHMARK(BM_RaycastEnemies)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
