#pragma once

#include "game/projectile/Projectile.h"

#include <string>

namespace fw {

// A plain projectile: it stops at the first thing its layer lets it touch and
// hurts at most one enemy. On-hit modifiers ride on the same object.
class Bullet : public Projectile {
public:
    // The sounds of the three effects (flight, impact, muzzle); an empty clip is an effect without sound.
    std::string audioProjectileParticle;
    std::string audioImpactParticle;
    std::string audioMuzzleParticle;

    // Starts a projectile that the shooter has placed, shown and given its damage.
    void Fire();
    void OnTriggerEnter(Collider* other) override;

private:
    Routine AfterCollideCor();

};

} // namespace fw
