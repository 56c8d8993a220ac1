#pragma once

#include "engine/core/Component.h"

namespace fw {

// The flame volume of the flame gun: it burns in short pulses, and enemies
// standing in it are hurt on every physics step of a pulse.
class FireRange : public Component {
public:
    float damage = 0.0f;
    float fireRate = 0.0f;
    bool isOn = false;

    // Starts the pulses; they run until the volume is hidden.
    void StartInit();
    void OnDisable() override { isOn = false; }

private:
    Routine Init();
};

} // namespace fw
