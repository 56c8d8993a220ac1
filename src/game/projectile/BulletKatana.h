#pragma once

#include "engine/core/Component.h"

namespace fw {

class Rigidbody;

// A thrown katana: it flies on through what it touches, hurting every enemy on
// its way, and is recalled 3 s after its last contact.
class BulletKatana : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    float damge = 0.0f;

    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine SetActiveOff();
    Routine HideHitEffects();

    Rigidbody* rb_ = nullptr;
    Collider* coll_ = nullptr;
};

} // namespace fw
