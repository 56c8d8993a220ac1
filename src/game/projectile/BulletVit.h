#pragma once

#include "engine/core/Component.h"

namespace fw {

class BoxCollider;
class Rigidbody;

// A self-propelled rocket: the launch only starts it, its own thrust keeps
// speeding it up until it hits something. On an enemy its blast child shows.
class BulletVit : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    GameObject* AOE = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* coll = nullptr;
    float damge = 0.0f;
    // Thrust added along the rocket's forward direction at every physics step.
    float thrust = 5.0f;

    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine SetActiveOff();
    Routine MoveToForward();
    Routine AfterCollideCor();
};

} // namespace fw
