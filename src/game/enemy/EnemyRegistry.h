#pragma once

#include <vector>

namespace fw {

class EnemyComponent;

// The enemies in play: spawned and not yet back in their pool. Scripted
// drivers reach every live enemy through it without walking the scene.
class EnemyRegistry {
public:
    static void Add(EnemyComponent* enemy);
    static void Remove(EnemyComponent* enemy);
    static const std::vector<EnemyComponent*>& Live();
    // Deals every active, spawned, living enemy its full health through the one damage entry point.
    static void KillAll();
};

// Offers the scenario step autoKill the enemies' kill; set once per process.
void InstallEnemyHooks();

} // namespace fw
