#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/SpawnEnemy.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace fw;

// World 3 fully built has the most doors; the enemies spread over all of them.
// Goal: one frame with 150 live enemies in at most 1 ms.
void BM_StageFrameWith150Enemies(benchmark::State& state) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>();
    PlayerPrefs::SetInt(Variable::ThemeCurrent, 3);
    PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, 31);
    if (!harness->Load("GamePlay") || !EnemySpawnManager::ins || EnemySpawnManager::ins->listSpawnEnemy.empty()) {
        state.SkipWithError("the GamePlay scene did not load");
        return;
    }
    harness->Frames(5);
    const int enemies = static_cast<int>(state.range(0));
    auto& points = EnemySpawnManager::ins->listSpawnEnemy;
    for (int i = 0; i < enemies; ++i) {
        // Walkers, runners and brutes, which neither blow up nor shoot, with health enough that nobody dies meanwhile.
        const int kinds[3] = {1, 2, 3};
        points[i % points.size()]->CreateEnemy(kinds[i % 3], 1e6f, 1.0f, 1.5f, 1.0f, 0.0f);
    }
    EnemySpawnManager::ins->AmountEnemy = enemies;
    // Let them walk off the spawn points and reach their doors before measuring.
    harness->RunSeconds(5.0);
    int alive = 0;
    for (auto* p : points)
        for (auto* o : p->listEnemy)
            alive += o->activeInHierarchy();
    for (auto _ : state)
        harness->Frame();
    state.counters["alive"] = alive;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    harness.reset();
}
BENCHMARK(BM_StageFrameWith150Enemies)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
