#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class Rigidbody;

// A boxing glove: it flies level through everything for a short punch,
// hurting every enemy it passes and marking each hit.
class Boxing : public Component {
public:
    GameObject* impactParticle = nullptr;
    GameObject* projectileParticle = nullptr;
    GameObject* muzzleParticle = nullptr;
    GameObject* bullet = nullptr;
    float damge = 0.0f;
    glm::vec3 vectorAdd{0.0f, 0.5f, 0.5f};

    void Fire();

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;

private:
    Routine SetActiveOff();

    Rigidbody* rb_ = nullptr;
    Collider* coll_ = nullptr;
};

} // namespace fw
