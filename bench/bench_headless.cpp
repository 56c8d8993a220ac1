#include "app/BusyStage.h"
#include "app/Harness.h"
#include "app/Sim.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace fw;

// `fortwave sim --stages N` from a fresh save, as the command plays it; the figure that
// counts is the sim's own: game seconds per CPU second (goal: at least 1000 over ten stages).
void BM_SimStagesFromAFreshSave(benchmark::State& state) {
    Log::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / ("fw_bench_sim_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    app::SimOptions options;
    options.stages = static_cast<int>(state.range(0));
    options.report = (dir / "report.json").string();
    double gameSeconds = 0.0, cpuSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (app::RunSim(options, out, err) != 0) {
            state.SkipWithError(("the sim did not play through: " + err.str()).c_str());
            break;
        }
        std::ifstream file(*options.report);
        nlohmann::json report = nlohmann::json::parse(file, nullptr, false);
        if (report.is_discarded()) {
            state.SkipWithError("the sim's report could not be read");
            break;
        }
        gameSeconds += report.value("gameSeconds", 0.0);
        cpuSeconds += report.value("cpuSeconds", 0.0);
        for (const auto& stage : report["stages"])
            won += stage.value("result", std::string()) == "won";
    }
    std::filesystem::remove_all(dir);
    state.counters["gameSecondsPerCpuSecond"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimStagesFromAFreshSave)
    ->Arg(10)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The frame `fortwave play --bench-frames` times without a display: the busy stage's
// crowd pressing at the doors under a stream of shots, nothing drawn. perEnemy is the
// frame per live enemy with its shots (goal: at most 2 us).
void BM_HeadlessBusyFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>();
    Engine::drawOnlyWork = false;
    BusyStage busy;
    std::string error;
    if (!busy.Start(*harness, BusyStage::kEnemies, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        busy.TopUp(BusyStage::kShots);
        harness->Frame();
    }
    const int alive = busy.EnemiesAlive();
    state.counters["alive"] = alive;
    state.counters["perEnemy"] =
        benchmark::Counter(alive, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    harness.reset();
}
BENCHMARK(BM_HeadlessBusyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
