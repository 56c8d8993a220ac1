#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// A freezing shot: the enemy it hits is slowed, and its short blast slows those around.
class BulletSnow : public BulletModifier {
public:
    GameObject* AOE = nullptr;

    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
