/*
 * Puts every shared static clock back to its starting value, with game time at normal speed.
 */
#include "engine/core/Time.h"

namespace fw {

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0;
    unscaledTime = 0.0;
    fixedTime = 0.0;
    realtimeSinceStartup = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
}

} // namespace fw
