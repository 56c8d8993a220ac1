#pragma once

#include "game/projectile/Projectile.h"

namespace fw {

// A thrown katana: it flies on through what it touches, hurting every enemy on
// its way, and is recalled 3 s after its last contact.
class BulletKatana : public Projectile {
public:

    void Fire();
    void OnTriggerEnter(Collider* other) override;

private:
    Routine HideHitEffects();

};

} // namespace fw
