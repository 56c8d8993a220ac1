#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// A lava shot: it leaves a lava pool under the enemy it hits, for five seconds.
class BulletLava : public BulletModifier {
public:
    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
