#pragma once

#include "engine/core/Component.h"

namespace fw {

class GameObject;

// The giant's death effect, shown and hidden by its animations.
class EnemyGiant : public Component {
public:
    GameObject* efxDie = nullptr;

    void Init();
    void Die();
};

} // namespace fw
