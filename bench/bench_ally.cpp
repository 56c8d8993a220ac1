#include "app/BusyStage.h"
#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/ally/AIGunController.h"
#include "game/ally/AIManager.h"
#include "game/ally/AIMove.h"
#include "game/ally/BotManager.h"
#include "game/ally/Drone.h"
#include "game/ally/TargetList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fw;

constexpr uint64_t kSeed = 7;
// Frames after the two come in and before the clock starts: the drone's flight and the
// ally's first engagements are over by then.
constexpr int kSettleFrames = 90;
// Timed frames per repetition: 20 s of play, so a few slow frames do not decide the figure.
constexpr int kTimedFrames = 1200;

// The busy stage, started and warmed up with the character's stream topped up as usual.
// Identical in both variants: the ally and the drone come in only afterwards.
std::unique_ptr<Harness> BusyStageWarm(BusyStage& busy, std::string& error) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>(Harness::Options{kSeed, std::nullopt});
    if (!busy.Start(*harness, BusyStage::kEnemies, error) || !BotManager::ins) {
        if (error.empty()) error = "no BotManager in the scene";
        return nullptr;
    }
    for (int i = 0; i < 120; ++i) {
        busy.TopUp(BusyStage::kShots);
        harness->Frame();
    }
    return harness;
}

// How many shots the top-up fires each frame of the busy stage without the two, recorded
// once. Both variants fire exactly these: the ally's and the drone's plain shots count as
// shots in flight, so topping up in their presence would fire fewer of the character's
// and hide their cost.
const std::vector<int>& ShotSchedule() {
    static const std::vector<int> schedule = [] {
        std::vector<int> counts;
        BusyStage busy;
        std::string error;
        auto harness = BusyStageWarm(busy, error);
        if (!harness) return counts;
        Random::InitState(kSeed);
        for (int i = 0; i < kSettleFrames + kTimedFrames; ++i) {
            counts.push_back(busy.TopUp(BusyStage::kShots));
            harness->Frame();
        }
        return counts;
    }();
    return schedule;
}

// The busy stage's frame without (0) and with (1) the allied gunner and the drone at the
// character's side, both firing the same shots from the same seed. The ally holds gun 1,
// so the figure does not depend on the draw. Goal: the two add at most 0.2 ms to the frame.
void BM_BusyStageFrameWithAllies(benchmark::State& state) {
    const std::vector<int>& schedule = ShotSchedule();
    BusyStage busy;
    std::string error;
    auto harness = BusyStageWarm(busy, error);
    if (!harness || schedule.size() < static_cast<size_t>(kSettleFrames + kTimedFrames)) {
        state.SkipWithError(error.empty() ? "the busy stage did not play" : error.c_str());
        return;
    }
    const bool allies = state.range(0) == 1;
    if (allies) {
        BotManager::ins->AddAI();
        BotManager::ins->AddDrone();
        if (AIGunController* gun = BotManager::ins->_aiManager->_aiGunController) gun->SetGun(1);
    }
    Random::InitState(kSeed);
    size_t frame = 0;
    for (; frame < static_cast<size_t>(kSettleFrames); ++frame) {
        busy.Fire(schedule[frame]);
        harness->Frame();
    }
    AIManager& ally = *BotManager::ins->_aiManager;
    const int droneShots = BotManager::ins->_droneController->shots;
    int targetFrames = 0, firingFrames = 0;
    for (auto _ : state) {
        busy.Fire(schedule[frame++]);
        harness->Frame();
        targetFrames += ally.aiMove->enemyMinDistance != nullptr;
        firingFrames += !ally._aiGunController->canShoot;
    }
    // What the two did meanwhile: the drone's shots, and the share of frames in which
    // the ally had a target and in which it fired (walls between hold its fire).
    state.counters["alive"] = busy.EnemiesAlive();
    state.counters["droneShots"] = BotManager::ins->_droneController->shots - droneShots;
    state.counters["allyTarget"] = static_cast<double>(targetFrames) / kTimedFrames;
    state.counters["allyFiring"] = static_cast<double>(firingFrames) / kTimedFrames;
    harness.reset();
}
BENCHMARK(BM_BusyStageFrameWithAllies)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames)
    ->Repetitions(7)
    // Other work on the machine only ever slows a repetition down: the fastest of them
    // is the figure to compare, the median the check on it.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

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
