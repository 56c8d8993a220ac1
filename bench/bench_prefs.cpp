#include "engine/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

namespace {

// What the game does after every change: one write, then Save(). Goal: median at
// most 50 us on a file save.
void BM_WriteAndSave(benchmark::State& state) {
    char tmpl[] = "/tmp/fw-bench-prefs-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string dir = tmpl;
    {
        auto opened = fw::PrefStore::Open(dir + "/save.db");
        if (!opened.store) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        auto& store = *opened.store;
        // A save of realistic size: a few hundred keys and a base layout.
        for (int i = 0; i < 300; ++i) store.SetInt("GunId" + std::to_string(i), i % 5);
        store.SetString("level1", std::string(4000, 'x'));
        store.Save();
        float coins = 0;
        for (auto _ : state) {
            coins += 1;
            store.SetFloat("CointCountPlaypref", coins);
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteAndSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    auto store = fw::PrefStore::OpenMemory();
    for (int i = 0; i < 300; ++i) store->SetInt("GunId" + std::to_string(i), i);
    int64_t sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += store->GetInt("GunId150", 0));
}
BENCHMARK(BM_ReadInt);

} // namespace

BENCHMARK_MAIN();
