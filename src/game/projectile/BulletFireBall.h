#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// A fire ball: the enemy it hits flashes under a short burst of flame.
class BulletFireBall : public BulletModifier {
public:
    GameObject* AOE = nullptr;

    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
