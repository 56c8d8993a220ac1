#pragma once

#include <cstdint>

namespace fw {

// The engine's clocks. `time` and `deltaTime` are scaled game time; the
// unscaled and real-time values keep running while the game is paused.
struct Time {
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    inline static float timeScale = 1.0f;
    inline static float deltaTime = 0.0f;
    inline static float unscaledDeltaTime = 0.0f;
    inline static double time = 0.0;
    inline static double unscaledTime = 0.0;
    inline static double fixedTime = 0.0;
    inline static double realtimeSinceStartup = 0.0;
    inline static int64_t frameCount = 0;
    inline static bool inFixedTimeStep = false;

    static void Reset();
};

} // namespace fw
