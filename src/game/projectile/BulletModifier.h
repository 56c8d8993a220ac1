#pragma once

#include "engine/core/Component.h"

namespace fw {

class EnemyComponent;

// An on-hit behaviour riding on a plain projectile. The projectile calls it
// right after it has hurt the enemy it met, so a modifier sees the state the
// hit left (a kill included).
class BulletModifier : public Component {
public:
    virtual void OnHitEnemy(EnemyComponent& enemy) = 0;

protected:
    // Shows a blast child, which acts on enemies through its tag, and hides it `seconds` later.
    void ShowBlast(GameObject* blast, float seconds);

private:
    Routine SetActiveFalseDelay(GameObject* blast, float seconds);
};

} // namespace fw
