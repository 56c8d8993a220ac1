#pragma once

#include "game/projectile/Projectile.h"

#include <glm/glm.hpp>

namespace fw {

// A boxing glove: it flies level through everything for a short punch,
// hurting every enemy it passes and marking each hit.
class Boxing : public Projectile {
public:
    GameObject* bullet = nullptr;
    glm::vec3 vectorAdd{0.0f, 0.5f, 0.5f};

    void Fire();
    void OnTriggerEnter(Collider* other) override;

};

} // namespace fw
