#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

namespace fw {

class Animator;
class GameObject;

// The bomber: its bomb blinks while it lives, and its attack sets off a blast
// whose "EnemyBomb" volume hurts whatever it reaches.
class EnemyBoomb : public Component {
public:
    GameObject* boombEfx = nullptr;
    MaterialRef red, black, green;
    MeshRenderer* model = nullptr;
    // Looks only: the attack animation that ends in Boom, and where in it (a share of
    // the state) the blow lands. Until then the bomb blinks ever faster, a fuse burning down.
    Animator* animator = nullptr;
    float fuseAt = 0.5f;

    void Boom();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Seconds of fuse burnt and its whole length, when the attack is on its way to the
    // blow; nothing otherwise.
    bool FuseBurning(float& elapsed, float& length) const;

private:
    Routine BlinkCor();
    Routine HideBoomCor();
    void Wear(const MaterialRef& material);

    // The steady blink's colour of the moment, worn again once a fuse is out.
    MaterialRef cycle_;
    bool fuseShowing_ = false;
};

} // namespace fw
