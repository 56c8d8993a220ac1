#pragma once

#include "engine/core/Component.h"

namespace fw {

class EnemyComponent;
class GameObject;

// The ranged enemy's shot, lobbed at the player by its attack animation.
class EnemyShoot : public Component {
public:
    GameObject* posShootOrigin = nullptr;
    EnemyComponent* _enemyComponent = nullptr;

    void Awake() override;
    void Shoot();
};

} // namespace fw
