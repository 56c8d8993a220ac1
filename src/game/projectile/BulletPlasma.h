#pragma once

#include "game/projectile/BulletModifier.h"

namespace fw {

// A plasma shot: a flash of its blast where it hits, nothing more.
class BulletPlasma : public BulletModifier {
public:
    GameObject* AOE = nullptr;

    void OnHitEnemy(EnemyComponent& enemy) override;
};

} // namespace fw
