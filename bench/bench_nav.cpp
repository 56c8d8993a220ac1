/*
 * Times two navigation jobs on a randomly furnished base: building the navmesh, and moving a crowd
 * of agents across it. Both benchmarks take their ground, walls and doors from a Base, which
 * resets the engine at both ends of its life. The crowd benchmark builds the mesh before it
 * creates agents, then runs the same frame step for its warm-up and its timed part.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/nav/NavMeshWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace fw;

// A square base of `side` metres with 40 wall boxes in a grid of rooms and a
// door gap in each of a few of them.
struct Base {
    explicit Base(float side, int walls = 40) : rng(11) {
        // The reset comes before the scene is looked up, so the stored pointers belong to the
        // fresh scene. With the fixed seed, repeated runs of one binary get the same layout.
        Engine::ResetForTests();
        scene = &SceneManager::GetActiveScene();
        nav = &NavMeshWorld::Of(*scene);
        Add(NavBoxKind::Ground, glm::vec3(0, -0.5f, 0), glm::vec3(side, 1, side));
        // Centres reach 0.4 of the side and a wall's half-length is 0.06, so walls end at 0.46,
        // inside the ground's edge at 0.5.
        std::uniform_real_distribution<float> across(-side * 0.4f, side * 0.4f);
        for (int i = 0; i < walls; ++i) {
            glm::vec3 at(across(rng), 1.5f, across(rng));
            glm::vec3 size = (i % 2) ? glm::vec3(side * 0.12f, 3, 0.4f) : glm::vec3(0.4f, 3, side * 0.12f);
            Add(NavBoxKind::Obstacle, at, size);
            if (i % 8 == 0) Add(NavBoxKind::Door, at + glm::vec3(0, 0, 0), glm::vec3(2, 3, 2));
        }
    }
    ~Base() { Engine::ResetForTests(); }
    void Add(NavBoxKind kind, glm::vec3 at, glm::vec3 size) {
        auto* o = scene->CreateObject("box");
        o->transform.localPosition = at;
        o->AddComponent<NavMeshBox>(kind, size);
    }
    std::mt19937 rng;
    Scene* scene = nullptr;
    NavMeshWorld* nav = nullptr;
};

void BM_NavRebuild(benchmark::State& state) {
    Base base(60.0f);
    for (auto _ : state) benchmark::DoNotOptimize(base.nav->Build());
    state.counters["polygons"] = base.nav->polygonCount();
}
BENCHMARK(BM_NavRebuild)->Unit(benchmark::kMillisecond);

// 300k agents chasing goals over a base whose area grows with k, so the
// crowd keeps the density of play; one crowd update per iteration.
void BM_CrowdUpdate(benchmark::State& state) {
    int k = static_cast<int>(state.range(0));
    // Area grows with k: k = 4 gives a side of 120, 160 walls and 1200 agents, still one agent per
    // 12 square metres.
    float side = 60.0f * std::sqrt(static_cast<float>(k));
    Base base(side, 40 * k);
    base.nav->Build();
    std::uniform_real_distribution<float> across(-side * 0.45f, side * 0.45f);
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < 300 * k; ++i) {
        auto* o = base.scene->CreateObject("Enemy");
        o->transform.localPosition = glm::vec3(across(base.rng), 0, across(base.rng));
        auto* a = o->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->speed = 3.0f;
        agents.push_back(a);
        goals.emplace_back(across(base.rng), 0, across(base.rng));
        a->SetDestination(goals.back());
    }
    auto frame = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            // Agents near their goal get a new one, so the crowd keeps walking however many
            // iterations run. These new destinations are part of the timed work.
            if (agents[i]->remainingDistance() < 1.0f) {
                goals[i] = glm::vec3(across(base.rng), 0, across(base.rng));
                agents[i]->SetDestination(goals[i]);
            }
        }
        base.nav->Update(1.0f / 60.0f);
    };
    // Two simulated seconds pass untimed, so the agents' initial path requests and start from rest
    // come before the clock.
    for (int i = 0; i < 120; ++i) frame();
    for (auto _ : state) frame();
    state.counters["agents"] = base.nav->agentCount();
    state.SetComplexityN(k);
}
BENCHMARK(BM_CrowdUpdate)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
