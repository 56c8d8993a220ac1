/*
 * Switches `isOn` on for 0.1 seconds, then off for `fireRate` seconds, until stopped.
 */
#include "game/projectile/FireRange.h"

namespace fw {

void FireRange::StartInit() {
    StopAllRoutines();
    StartRoutine(Init());
}

Routine FireRange::Init() {
    while (true) {
        isOn = true;
        co_await Wait(0.1);
        isOn = false;
        co_await Wait(fireRate);
    }
}

} // namespace fw
