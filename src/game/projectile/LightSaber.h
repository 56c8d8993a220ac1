#pragma once

#include "engine/core/Component.h"

namespace fw {

// The saber volume: its damage is read by the enemy's tag reaction, and its
// own contact handler hurts the enemy it touches as well.
class LightSaber : public Component {
public:
    float damage = 0.0f;
    void OnTriggerEnter(Collider* other) override;
};

} // namespace fw
