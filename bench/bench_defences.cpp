#include "app/BusyStage.h"
#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/base/BaseTower.h"
#include "game/base/CastleDefence.h"
#include "game/base/DoorUpdate.h"
#include "game/base/FlameTower.h"
#include "game/base/TowerManager.h"
#include "game/base/TrapBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fw;

// Every room of the world, as the coin walls build them: the turret and trap sites stand in
// the rooms round the first. Both runs of the frame benchmark build them, so the rooms'
// own cost is in both figures.
void BuildEveryRoom(Harness& harness) {
    TowerManager* tm = TowerManager::ins;
    for (int pass = 0; tm && pass < 16; ++pass) {
        std::vector<DoorUpdate*> open;
        for (BaseTower* room : tm->listBaseTower)
            if (room->isActive)
                for (DoorUpdate* spot : room->listDoorUpdate)
                    if (spot->baseUpdate && !spot->baseUpdate->activeSelf()) open.push_back(spot);
        if (open.empty()) break;
        for (DoorUpdate* spot : open)
            if (!spot->baseUpdate->activeSelf()) spot->BuildPaid();
        // The rooms grow to their size and the enemies' ground is laid again.
        harness.RunSeconds(0.7);
    }
}

// Every turret and every flame tower of the loaded world, built as a player who bought them all.
void BuildEveryDefence(int& turrets, int& flames) {
    turrets = flames = 0;
    TowerManager* tm = TowerManager::ins;
    if (!tm) return;
    for (int id = 1; id <= tm->castleIdCount; ++id)
        if (CastleDefence* c = CastleDefence::WithId(id); c && c->gameObject()->activeInHierarchy()) {
            c->CheckState(true);
            ++turrets;
        }
    for (int id = 1; id <= tm->trapIdCount; ++id)
        if (TrapBase* t = TrapBase::WithId(id); t && t->gameObject()->activeInHierarchy()) {
            t->CheckState(1);
            ++flames;
        }
}

// World 3's busy stage without (0) and with (1) every turret and flame tower built. The
// difference of the two is the defences' frame cost; goal: at most 0.3 ms.
void BM_BusyStageFrameWithDefences(benchmark::State& state) {
    Log::SetQuiet(true);
    auto harness = std::make_unique<Harness>();
    BusyStage busy;
    std::string error;
    int turrets = 0, flames = 0;
    bool built = state.range(0) == 1;
    auto furnish = [&] {
        BuildEveryRoom(*harness);
        if (built) BuildEveryDefence(turrets, flames);
    };
    if (!busy.Start(*harness, BusyStage::kEnemies, error, furnish) || !TowerManager::ins) {
        state.SkipWithError(error.empty() ? "no TowerManager in the scene" : error.c_str());
        return;
    }
    // Long enough for every flame tower to be somewhere in its burn-and-rest cycle.
    harness->RunSeconds(6.0);
    int shotsBefore = 0;
    for (CastleDefence* c : TowerManager::ins->lisCastleDefence) shotsBefore += c->shots;
    for (auto _ : state) {
        busy.TopUp(BusyStage::kShots);
        harness->Frame();
    }
    int shots = -shotsBefore;
    for (CastleDefence* c : TowerManager::ins->lisCastleDefence) shots += c->shots;
    state.counters["turrets"] = turrets;
    state.counters["flameTowers"] = flames;
    state.counters["turretShots"] = shots;
    state.counters["alive"] = busy.EnemiesAlive();
    harness.reset();
}
BENCHMARK(BM_BusyStageFrameWithDefences)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One target choice of a turret (and of a flame tower, which uses the same pick) over a
// list of n enemies: linear in n.
void BM_TurretPickOfList(benchmark::State& state) {
    Scene scene("Pick");
    std::vector<GameObject*> list;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = scene.CreateObject("Enemy" + std::to_string(i));
        o->transform.SetPosition({static_cast<float>(i % 17) - 8.0f, 0.0f, static_cast<float>(i % 13) - 6.0f});
        list.push_back(o);
    }
    for (auto _ : state) benchmark::DoNotOptimize(CastleDefence::PickNearest(list, glm::vec3(0.5f, 0.0f, 0.5f)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TurretPickOfList)->RangeMultiplier(4)->Range(4, 1024)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
