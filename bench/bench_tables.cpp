// Loading and parsing every balance table from disk, as the first stage of a
// run does. Goal: under 5 ms for all seventeen.
#include <benchmark/benchmark.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Task.h"
#include "game/data/Tables.h"

namespace {

void LoadAllTables(benchmark::State& state) {
    fw::AssetStore::SetRoot(FW_SOURCE_DIR "/assets");
    for (auto _ : state) {
        fw::TableCaches::ResetAllForTests();
        size_t rows = 0;
        fw::ForEachTable([&](auto table) {
            auto task = decltype(table)::type::GetListData();
            fw::RunUntilDone(task);
            if (task.Failed()) state.SkipWithError(task.Error().c_str());
            else rows += task.Result()->size();
        });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(LoadAllTables)->Unit(benchmark::kMillisecond);

// The same requests once the caches hold every table: what every later
// lookup in a run costs.
void CachedLookups(benchmark::State& state) {
    fw::AssetStore::SetRoot(FW_SOURCE_DIR "/assets");
    fw::TableCaches::ResetAllForTests();
    fw::ForEachTable([](auto table) { fw::RunUntilDone(decltype(table)::type::GetListData()); });
    for (auto _ : state) {
        auto row = fw::SpawnLogic::GetData(50);
        benchmark::DoNotOptimize(row.Result());
    }
}
BENCHMARK(CachedLookups);

} // namespace

BENCHMARK_MAIN();
