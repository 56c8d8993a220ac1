#pragma once

#include "engine/core/Component.h"

namespace fw {

// A sun blast: its damaging volume flashes for 0.2 s, then the glow fades
// and the blast goes back to its pool.
class SunAOE : public Component {
public:
    GameObject* rangeDamge = nullptr;

    // Starts (or restarts) the blast's life; showing the blast starts it too, so a
    // blast shown by a caller that does not start it still goes back to its pool.
    void StartInit();
    void OnEnable() override { StartInit(); }

private:
    Routine InitCor();
};

} // namespace fw
