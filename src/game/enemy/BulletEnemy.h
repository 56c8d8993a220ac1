#pragma once

#include "engine/core/Component.h"

namespace fw {

class Collider;
class GameObject;

// An enemy shot (pooled): flies its arc for at most 3 s and stops at the first
// solid thing or body it touches, costing a player or ally body one point.
class BulletEnemy : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    GameObject* crossHair = nullptr;

    Collider* _collider = nullptr;

    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine LifeCor();
    Routine AfterHitCor();
    void Stop();
    void HideCrossHair();

    RoutineHandle corLife;
    bool flying = false;
};

} // namespace fw
