#include "app/Harness.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/economy/MissionUIManager.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/TutManager.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace fw;

// The GamePlay scene over a save file in a temporary folder, with the missions panel awake on the
// shipped tables (loaded and cached) and its date check done.
class MissionScene {
public:
    bool Open(benchmark::State& state) {
        char tmpl[] = "/tmp/fw-bench-missions-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("mkdtemp failed");
            return false;
        }
        dir_ = tmpl;
        Log::SetQuiet(true);
        harness_ = std::make_unique<Harness>();
        if (!PlayerPrefs::Open(dir_ + "/save.db")) {
            state.SkipWithError("the save did not open");
            return false;
        }
        TutManager::StoreFinished();
        ScenarioHooks::Get().timeServerAnswer = "12/22/2026 10:00:00";
        if (!harness_->Load("GamePlay") || !MissionUIManager::ins) {
            state.SkipWithError("the GamePlay scene did not load");
            return false;
        }
        for (int i = 0; i < 600 && MissionUIManager::ins->dateCheck == DateCheck::Pending; ++i)
            harness_->Frame();
        if (MissionUIManager::ins->dateCheck == DateCheck::Pending) {
            state.SkipWithError("the date check did not end");
            return false;
        }
        return true;
    }
    ~MissionScene() {
        harness_.reset();
        PlayerPrefs::Close();
        ScenarioHooks::Get().timeServerAnswer.reset();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
    std::unique_ptr<Harness> harness_;
};

// A kill as the game counts it: the counter raised, saved, and the three badges refreshed
// from the cached tables. Goal: at most 5 us above BM_CounterWriteAndSave.
void BM_CounterRaiseWithBadges(benchmark::State& state) {
    MissionScene scene;
    if (!scene.Open(state))
        return;
    for (auto _ : state)
        MissionManager::IncreaseStatMission(Variable::EnemyAmountKillDaily);
}
BENCHMARK(BM_CounterRaiseWithBadges)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The same write and save with no refresh, on the same scene and save file.
void BM_CounterWriteAndSave(benchmark::State& state) {
    MissionScene scene;
    if (!scene.Open(state))
        return;
    const std::string key = Variable::EnemyAmountKillDaily;
    for (auto _ : state) {
        PlayerPrefs::SetFloat(key, PlayerPrefs::GetFloat(key, 0.0f) + 1.0f);
        PlayerPrefs::Save();
    }
}
BENCHMARK(BM_CounterWriteAndSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The refresh alone: what the raise adds.
void BM_BadgeRefresh(benchmark::State& state) {
    MissionScene scene;
    if (!scene.Open(state))
        return;
    for (auto _ : state)
        MissionUIManager::ins->CheckComplete();
}
BENCHMARK(BM_BadgeRefresh)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
