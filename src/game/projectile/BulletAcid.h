#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// An acid shot: it leaves a burning acid pool where it hits.
class BulletAcid : public BulletModifier {
public:
    GameObject* AOE = nullptr;

    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
