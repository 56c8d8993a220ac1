#pragma once

#include "engine/core/Component.h"

namespace fw {

class Rigidbody;

// The sniper slug: it flies on through everything it touches, hurting every
// enemy on its way, and is recalled 3 s after it was fired.
class BulletSniper : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    GameObject* bullet = nullptr;
    float damge = 0.0f;

    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine SetActiveOff();

    Rigidbody* rb_ = nullptr;
    Collider* coll_ = nullptr;
};

} // namespace fw
