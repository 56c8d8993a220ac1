#pragma once

#include "engine/core/Component.h"
#include "game/base/ById.h"

namespace fw {

class GameObject;

// A trap site: empty with its build spot, or holding for good a flame tower
// (1) or a spike trap (2). The choice is stored under "Trap" + id.
class TrapBase : public Component, public ById<TrapBase> {
public:
    int id = 0;
    GameObject* PosBuilder = nullptr;
    GameObject* flameTower = nullptr;
    GameObject* trap = nullptr;
    // What the site shows now: 0 empty, 1 flame tower, 2 spike trap.
    int state = 0;

    void CheckState(int type);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace fw
