#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

namespace fw {

class GameObject;

// The bomber: its bomb blinks while it lives, and its attack sets off a blast
// whose "EnemyBomb" volume hurts whatever it reaches.
class EnemyBoomb : public Component {
public:
    GameObject* boombEfx = nullptr;
    MaterialRef red, black, green;
    MeshRenderer* model = nullptr;

    void Boom();

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine BlinkCor();
    Routine HideBoomCor();
};

} // namespace fw
