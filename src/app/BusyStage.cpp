#include "app/BusyStage.h"

#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/SpawnEnemy.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

GunController* Gun() {
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    return player ? player->GetComponent<GunController>() : nullptr;
}

} // namespace

bool BusyStage::Start(Harness& harness, int enemies, std::string& error) {
    return Start(harness, enemies, error, nullptr);
}

bool BusyStage::Start(Harness& harness, int enemies, std::string& error, const std::function<void()>& furnish) {
    PlayerPrefs::SetInt(Variable::ShowGDPR, 1);
    PlayerPrefs::SetInt(Variable::ThemeCurrent, 3);
    PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, 31);
    if (!harness.Load("GamePlay") || !EnemySpawnManager::ins || EnemySpawnManager::ins->listSpawnEnemy.empty() ||
        !ObjectPool::ins || !Gun()) {
        error = "the GamePlay scene of world 3 did not load";
        return false;
    }
    harness.Frames(5);
    if (furnish)
        furnish();
    // The stage is played as a player plays it, with its HUD and music, but its
    // own waves are called off once they start: the crowd is the one sent below.
    if (UIManager::ins)
        UIManager::ins->StartStage();
    harness.RunSeconds(2.5);
    EnemySpawnManager::ins->StopAllRoutines();
    auto& points = EnemySpawnManager::ins->listSpawnEnemy;
    // Walkers, runners and brutes that neither blow up nor shoot nor hurt, with health
    // enough that none dies: the crowd stays the same size and presses at the
    // doors for the whole run.
    constexpr int kinds[3] = {1, 2, 3};
    for (int i = EnemiesAlive(); i < enemies; ++i)
        points[static_cast<size_t>(i) % points.size()]->CreateEnemy(kinds[i % 3], 1e6f, 0.0f, 1.5f, 1.0f, 0.0f);
    EnemySpawnManager::ins->AmountEnemy = enemies;
    // Off the spawn points and up to the doors before anything is measured.
    harness.RunSeconds(5.0);
    return true;
}

int BusyStage::TopUp(int shots) {
    if (!Gun() || !ObjectPool::ins)
        return 0;
    int missing = std::max(0, shots - ShotsInFlight());
    Fire(missing);
    return missing;
}

void BusyStage::Fire(int shots) {
    GunController* gun = Gun();
    if (!gun || !ObjectPool::ins)
        return;
    // A fan turning a little each shot, so the stream fills the base in every direction.
    for (int i = 0; i < shots; ++i) {
        float angle = static_cast<float>(turn_++ % 360) * 0.0174533f;
        gun->Fire(40.0f * std::cos(angle), 0.6f, 40.0f * std::sin(angle), 0, 1.0f, 600.0f, gun->akShootPosOrigin);
    }
}

int BusyStage::EnemiesAlive() {
    int alive = 0;
    if (EnemySpawnManager::ins)
        for (auto* p : EnemySpawnManager::ins->listSpawnEnemy)
            for (auto* o : p->listEnemy)
                alive += o->activeInHierarchy();
    return alive;
}

int BusyStage::ShotsInFlight() const {
    int flying = 0;
    if (ObjectPool::ins && !ObjectPool::ins->pooledObjectsListLists.empty())
        for (GameObject* shot : ObjectPool::ins->pooledObjectsListLists[0].pooledObjectsList)
            flying += shot->activeInHierarchy();
    return flying;
}

double MeanOf(const std::vector<double>& values) {
    double sum = 0.0;
    for (double x : values)
        sum += x;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

double Percentile99Of(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

} // namespace fw
