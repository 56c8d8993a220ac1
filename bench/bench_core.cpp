#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace fw;

struct Looper : Component {
    int64_t resumes = 0;
    Routine Loop() {
        while (true) {
            ++resumes;
            co_await NextFrame();
        }
    }
};

struct Drifter : Component {
    glm::vec3 velocity{1.0f, 0.0f, 0.5f};
    void Update() override { transform().localPosition += velocity * Time::deltaTime; }
};

// A fresh engine for each benchmark, so one's objects never weigh on another.
struct FreshEngine {
    FreshEngine() { Engine::ResetForTests(); }
    ~FreshEngine() {
        Tweens::Clear();
        Engine::ResetForTests();
    }
    Scene& scene() { return SceneManager::GetActiveScene(); }
};

// The cost of a frame with nothing in it, to read the others against.
void BM_EmptyFrame(benchmark::State& state) {
    FreshEngine engine;
    for (auto _ : state) Engine::Tick(Engine::kHeadlessFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Goal: 10,000 live routines resumed in one frame in at most 1 ms.
void BM_RoutinesResumedInOneFrame(benchmark::State& state) {
    FreshEngine engine;
    const int routines = static_cast<int>(state.range(0));
    std::vector<Looper*> owners;
    for (int i = 0; i < routines / 100; ++i) {
        auto* owner = engine.scene().CreateObject("looper")->AddComponent<Looper>();
        for (int k = 0; k < 100; ++k) owner->StartRoutine(owner->Loop());
        owners.push_back(owner);
    }
    Engine::Tick(Engine::kHeadlessFrame);
    for (auto _ : state) Engine::Tick(Engine::kHeadlessFrame);
    int64_t resumes = 0;
    for (auto* o : owners) resumes += o->resumes;
    state.counters["resumes/frame"] = static_cast<double>(resumes) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_RoutinesResumedInOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Goal: 1,000 objects with one updating component each, one frame in at most 0.2 ms.
void BM_ObjectsUpdatedInOneFrame(benchmark::State& state) {
    FreshEngine engine;
    for (int i = 0; i < state.range(0); ++i) engine.scene().CreateObject("drifter")->AddComponent<Drifter>();
    Engine::Tick(Engine::kHeadlessFrame);
    for (auto _ : state) Engine::Tick(Engine::kHeadlessFrame);
}
BENCHMARK(BM_ObjectsUpdatedInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Not a goal of its own: what a busy screen of tweens adds to a frame.
void BM_TransformTweensInOneFrame(benchmark::State& state) {
    FreshEngine engine;
    Tweens::Install();
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = engine.scene().CreateObject("mover");
        Tweens::Move(o->transform, glm::vec3(10.0f, 0.0f, 0.0f), 1e9f);
    }
    Engine::Tick(Engine::kHeadlessFrame);
    for (auto _ : state) Engine::Tick(Engine::kHeadlessFrame);
}
BENCHMARK(BM_TransformTweensInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
// World poses of the leaves of figure-like trees (four levels), as colliders
// ask for them every physics step; range(1) = 1 moves every root first, so
// each read recomputes up the chain, 0 reads unchanged trees.
void BM_WorldPosesOfLeaves(benchmark::State& state) {
    FreshEngine fresh;
    Scene& scene = SceneManager::GetActiveScene();
    std::vector<GameObject*> roots, leaves;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = scene.CreateObject("root");
        o->transform.localPosition = {static_cast<float>(i), 0.0f, 1.0f};
        roots.push_back(o);
        for (int level = 0; level < 3; ++level) {
            o = scene.CreateObject("part", o);
            o->transform.localPosition = {0.1f, 0.5f, 0.0f};
            o->transform.localRotation = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
        }
        leaves.push_back(o);
    }
    const bool moving = state.range(1) != 0;
    for (auto _ : state) {
        if (moving)
            for (GameObject* r : roots) r->transform.localPosition.y += 1e-3f;
        for (GameObject* leaf : leaves) {
            benchmark::DoNotOptimize(leaf->transform.position());
            benchmark::DoNotOptimize(leaf->transform.rotation());
            benchmark::DoNotOptimize(leaf->transform.lossyScale());
        }
    }
}
BENCHMARK(BM_WorldPosesOfLeaves)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
