#pragma once

#include "engine/core/Component.h"

namespace fw {

class AIManager;
class Animator;
class GameObject;
class NavMeshAgent;

// The allied gunner's walking after the character and its facing.
class AIMove : public Component {
public:
    inline static AIMove* ins = nullptr;

    GameObject* Player = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    GameObject* enemyMinDistance = nullptr;
    int layerWall = 16384;
    bool canChangeStateMove = false;
    AIManager* aiManager = nullptr;

    // A target exists and no wall lies between the ally and it.
    bool CheckEnemyRaycast();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TurnTowards(const GameObject* what);
};

} // namespace fw
