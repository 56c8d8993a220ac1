#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fw {

class Door;
class GameObject;

// One spawn point, on a door object of the base, next to its Door.
class SpawnEnemy : public Component {
public:
    GameObject* enemyParent = nullptr;
    std::vector<GameObject*> listEnemy;
    Door* door = nullptr;

    void Start() override;
    void OnDestroy() override;

    void CreateEnemy(int indexEnemy, float hp, float damage, float speed, float coin, float gem);
    // The door broke: every active enemy of this point turns on the player.
    void EnemyAttackPlayer();
};

} // namespace fw
