#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// A sun shot: a hit that kills, or nearly kills, sets off a sun blast at the enemy.
class BulletSun : public BulletModifier {
public:
    GameObject* AOE = nullptr;

    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
