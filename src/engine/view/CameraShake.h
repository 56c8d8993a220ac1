#pragma once

#include <glm/glm.hpp>

namespace fw {

// A short tremble of the drawn view, for a blast or a heavy landing. Only the
// picture moves: the camera's transform, and with it every tap, projection and
// world panel of play, stays where it is, so a shake never changes a result.
// It runs on game time, so it holds while the game is paused and slows with it.
class CameraShake {
public:
    // `amplitude` in world units, fading out over `seconds`. A weaker kick while a
    // stronger one still shakes is absorbed by it.
    static void Kick(float amplitude, float seconds);
    // Along the camera's right and up at game time `now`; zero when nothing shakes.
    static glm::vec2 Offset(double now);
    static void Stop();

private:
    inline static double start_ = 0.0;
    inline static float amplitude_ = 0.0f;
    inline static float seconds_ = 0.0f;
};

} // namespace fw
