#include "app/BusyStage.h"
#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/ally/BotManager.h"
#include "game/ally/TargetList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fw;

// The busy stage's frame without (0) and with (1) the allied gunner and the drone at the
// character's side. Goal: the two add at most 0.2 ms to the frame.
void BM_BusyStageFrameWithAllies(benchmark::State& state) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>();
    BusyStage busy;
    std::string error;
    if (!busy.Start(*harness, BusyStage::kEnemies, error) || !BotManager::ins) {
        state.SkipWithError(error.empty() ? "no BotManager in the scene" : error.c_str());
        return;
    }
    if (state.range(0) == 1) {
        BotManager::ins->AddAI();
        BotManager::ins->AddDrone();
    }
    harness->RunSeconds(2.0);
    for (auto _ : state) {
        busy.TopUp(BusyStage::kShots);
        harness->Frame();
    }
    state.counters["alive"] = busy.EnemiesAlive();
    harness.reset();
}
BENCHMARK(BM_BusyStageFrameWithAllies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One target choice over a list of n enemies: linear in n.
void BM_NearestOfList(benchmark::State& state) {
    Scene scene("Nearest");
    std::vector<GameObject*> list;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = scene.CreateObject("Enemy" + std::to_string(i));
        o->transform.SetPosition({static_cast<float>(i % 17) - 8.0f, 0.0f, static_cast<float>(i % 13) - 6.0f});
        list.push_back(o);
    }
    for (auto _ : state) benchmark::DoNotOptimize(NearestOf(list, glm::vec3(0.5f, 0.0f, 0.5f)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NearestOfList)->RangeMultiplier(4)->Range(4, 1024)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
