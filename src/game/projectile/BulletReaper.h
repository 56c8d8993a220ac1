#pragma once

#include "engine/core/Component.h"

namespace fw {

class Collider;

// The reaper: hurts (through its tag) only the first enemy it touches, then
// disappears 2 s after it was started.
class BulletReaper : public Component {
public:
    float damage = 0.0f;
    Collider* _collider = nullptr;
    // How far the swing carries the scythe along its forward direction over its life.
    float reach = 6.0f;

    void StartInit();
    void OnTriggerEnter(Collider* other) override;

private:
    Routine LifeCor();
    Routine CloseAfterStep();
};

} // namespace fw
