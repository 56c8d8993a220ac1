/*
 * Keeps one process-wide list of enemies as plain pointers, without owning them. Adding a listed
 * enemy or removing an absent one changes nothing, so either call may be repeated. The scenario
 * hook reaches the kill loop, which deals its damage through CheckHpCurrent.
 */
#include "game/enemy/EnemyRegistry.h"

#include "engine/core/GameObject.h"
#include "game/enemy/EnemyComponent.h"
#include "game/testing/ScenarioHooks.h"

#include <algorithm>

namespace fw {
namespace {

std::vector<EnemyComponent*>& List() {
    static std::vector<EnemyComponent*> live;
    return live;
}

} // namespace

void EnemyRegistry::Add(EnemyComponent* enemy) {
    auto& live = List();
    if (std::find(live.begin(), live.end(), enemy) == live.end()) live.push_back(enemy);
}

void EnemyRegistry::Remove(EnemyComponent* enemy) {
    auto& live = List();
    live.erase(std::remove(live.begin(), live.end(), enemy), live.end());
}

const std::vector<EnemyComponent*>& EnemyRegistry::Live() { return List(); }

void EnemyRegistry::KillAll() {
    // A kill may start blasts and counts that touch the list; work on a copy.
    std::vector<EnemyComponent*> targets = List();
    for (EnemyComponent* enemy : targets) {
        // Looked up by address before the pointer is used, because an earlier kill in this loop
        // may have removed this enemy.
        if (std::find(List().begin(), List().end(), enemy) == List().end()) continue;
        if (!enemy->gameObject()->activeInHierarchy() || enemy->isDie || enemy->hpCurent <= 0.0f) continue;
        enemy->CheckHpCurrent(enemy->hp);
    }
}

void InstallEnemyHooks() { ScenarioHooks::Get().killAllEnemies = [] { EnemyRegistry::KillAll(); }; }

} // namespace fw
