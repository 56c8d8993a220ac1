#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/modes/Survival.h"
#include "game/player/PlayerManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace fw;

int Alive() {
    int n = 0;
    for (const EnemyComponent* e : EnemyRegistry::Live()) n += !e->isDie && e->gameObject()->activeInHierarchy();
    return n;
}

// Nobody dies while the frame is measured: neither the enemies under fire nor the character they reach.
void HoldEveryoneUp() {
    for (EnemyComponent* e : EnemyRegistry::Live())
        if (e->hp < 1e5f) e->hp = e->hpCurent = 1e6f;
    if (PlayerManager::ins) PlayerManager::ins->isCanDamage = false;
}

// Survival wave 8 (wave 7's rows, 44 enemies, tougher and faster) all in play around a character that fires.
// Goal: one frame in at most 1 ms.
void BM_SurvivalFrameWave8(benchmark::State& state) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>();
    if (!harness->Load("ModeSurvivor") || !SpawnSurvivorManger::ins) {
        state.SkipWithError("the ModeSurvivor scene did not load");
        return;
    }
    harness->Frames(2);
    // Wave 1 has not spawned anyone yet; its rows give way to wave 8's.
    SpawnSurvivorManger::ins->StopAllRoutines();
    SpawnSurvivorManger::ins->waveCurrent = 8;
    SpawnSurvivorManger::ins->SpawnWaveEnemy();
    for (int i = 0; i < 60 * 90 && Alive() < 44; ++i) {
        HoldEveryoneUp();
        harness->Frame();
    }
    HoldEveryoneUp();
    // Let the last ones reach the crowd round the character.
    for (int i = 0; i < 60 * 3; ++i) harness->Frame();
    const int alive = Alive();
    if (alive < 44) {
        state.SkipWithError("wave 8 did not bring its 44 enemies into play");
        return;
    }
    for (auto _ : state) {
        HoldEveryoneUp();
        harness->Frame();
    }
    state.counters["alive"] = alive;
    harness.reset();
}
BENCHMARK(BM_SurvivalFrameWave8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
