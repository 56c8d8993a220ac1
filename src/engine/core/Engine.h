#pragma once

#include <functional>
#include <vector>

namespace fw {

// The frame loop. One thread; the windowed and headless programs both call
// Tick once per frame after polling input.
class Engine {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    static void Tick(double realDelta);
    static void RunFrames(int frames, double realDelta = kHeadlessFrame);
    // Runs headless frames until that much scaled time has passed; with time
    // scale 0 it counts real time instead, so it always ends.
    static void RunSeconds(double seconds);

    // Off in headless tools that read only what happens in play (the sim, the
    // frame benchmark): work that exists only to be seen, such as posing
    // figures and turning tokens, is then skipped. Play is the same either way.
    inline static bool drawOnlyWork = true;

    // Called in the render phase; only the windowed program sets it.
    inline static std::function<void()> renderHook;
    // Extra per-frame services (clock, tweens, input), run in the order added.
    struct Hooks {
        std::function<void(double realDelta)> beginFrame;
        std::function<void()> afterUpdate;
        // Drops the service's state with the engine's, so one test or scenario never leaks into the next.
        std::function<void()> reset;
    };
    static void AddHooks(Hooks hooks);

    // Clears scenes, routines, queued continuations and time; for tests.
    static void ResetForTests();
};

} // namespace fw
