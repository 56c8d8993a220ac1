#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fw {

class Rigidbody;

// A plain projectile: it stops at the first thing its layer lets it touch and
// hurts at most one enemy. On-hit modifiers ride on the same object.
class Bullet : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    float damge = 0.0f;
    // The sounds of the three effects (flight, impact, muzzle); an empty clip is an effect without sound.
    std::string audioProjectileParticle;
    std::string audioImpactParticle;
    std::string audioMuzzleParticle;

    // Starts a projectile that the shooter has placed, shown and given its damage.
    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine SetActiveOff();
    Routine AfterCollideCor();

    Rigidbody* rb_ = nullptr;
    Collider* coll_ = nullptr;
};

} // namespace fw
