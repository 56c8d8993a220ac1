#pragma once

#include "game/projectile/Projectile.h"

namespace fw {

// The sniper slug: it flies on through everything it touches, hurting every
// enemy on its way, and is recalled 3 s after it was fired.
class BulletSniper : public Projectile {
public:
    GameObject* bullet = nullptr;

    void Fire();
    void OnTriggerEnter(Collider* other) override;

};

} // namespace fw
