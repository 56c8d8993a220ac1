// Loading and parsing every balance table from disk, as the first stage of a
// run does. Goal: under 5 ms for all seventeen.
#include <benchmark/benchmark.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Task.h"
#include "game/data/JsonHelper.h"
#include "game/data/Tables.h"

#include <string>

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

// Parsing a wave table of 1k to 8k rows: the time should double with the rows.
void ParseRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += i ? ",\n" : "\n";
        text += R"({"stage": )" + std::to_string(i % 50 + 1) +
                R"(, "wave": 1, "enemyID": 3, "enemyAmount": 12, "time": 4.5, "spawnDelay": 1.25, "coinReward": 6,)"
                R"( "gemRewad": 1, "coinRewardFix": 120, "health": 45.5, "damage": 1, "speed": 1.4, "coin": 8, "gem": 0})";
    }
    text += "\n]";
    for (auto _ : state) {
        auto parsed = fw::JsonHelper::GetJsonList<fw::SpawnLogicData>(text);
        if (!parsed) state.SkipWithError("did not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] = rows;
}
BENCHMARK(ParseRows)->RangeMultiplier(2)->Range(1024, 8192)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
