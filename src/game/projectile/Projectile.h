#pragma once

#include "engine/core/Component.h"

namespace fw {

class Rigidbody;

// What every flying projectile shares: its three looks, its damage, and the
// way it is launched and recalled to its pool.
class Projectile : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    float damge = 0.0f;

    void Awake() override;

protected:
    // Shows the flight and muzzle looks (and `body`, a visible slug or glove) and arms the collider.
    void Launch(GameObject* body = nullptr);
    // Stops and straightens the projectile, hides every look and sends it back to its pool.
    void Recall(GameObject* body = nullptr);
    Routine RecallAfter(double seconds, GameObject* body = nullptr);
    // Halts and straightens the projectile where it is.
    void Halt();

    Rigidbody* rb_ = nullptr;
    Collider* coll_ = nullptr;
};

} // namespace fw
