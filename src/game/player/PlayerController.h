#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <glm/glm.hpp>

namespace fw {

class CharacterMover;
class GameObject;
class PlayerManager;

// Joystick walking and facing of the character, and its line-of-sight test.
class PlayerController : public Component {
public:
    inline static PlayerController* ins = nullptr;

    float speed = 2.5f;
    float rotationPlayer = 10.0f;
    float h = 0.0f, v = 0.0f;
    float currentH = 0.0f, currentV = 0.0f;
    glm::vec3 currentDirection{0.0f};
    bool canMove = true;
    bool canFire = false;
    GameObject* enemyMinDistance = nullptr;
    int layerWall = 16384;
    PlayerManager* playerManager = nullptr;
    CharacterMover* mover = nullptr;

    // One physics step of walking and facing.
    void JoyStickMove();
    void RotateToTarget(GameObject* target);
    // A target exists and no wall lies between the character and it.
    bool CheckEnemyRaycast();
    // Whether no wall of `wallMask` lies between `from` (at eye height) and `target`; the
    // character's and the ally's shared sight test.
    static bool ClearSight(GameObject& from, GameObject* target, int wallMask);
    void CheckTutMove();
    void CheckAnimFire();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsDead() const;
    bool TargetListEmpty() const;
    void PlayAnim(const char* state, int layer);
    Routine checkTutMoveCor();

    RoutineHandle tutMoveCor_;
    InspectRegistrations inspect_;
};

} // namespace fw
