/*
 * Advances the game one frame at a time in a fixed order: hooks, clocks, pending starts, zero or
 * more fixed steps, updates, render, then destruction and scene loads. Scaled time left over from
 * the fixed steps is carried to the next frame in a file-level accumulator, so a step keeps its
 * length whatever the frame rate. RunFrames and RunSeconds only repeat Tick.
 */
#include "engine/core/Engine.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fw {
namespace {
double accumulator = 0.0;
std::vector<Engine::Hooks>& HookList() {
    static std::vector<Engine::Hooks> hooks;
    return hooks;
}
} // namespace

void Engine::AddHooks(Hooks hooks) { HookList().push_back(std::move(hooks)); }

void Engine::Tick(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    for (auto& h : HookList())
        if (h.beginFrame) h.beginFrame(realDelta);

    Time::frameCount++;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    // The cap comes before the scaling, so a long stall adds at most maximumDeltaTime times
    // timeScale of game time, while the unscaled clocks above take the full delta.
    double scaled = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
    Time::deltaTime = static_cast<float>(scaled);
    Time::time += scaled;

    SceneManager::ForEachScene([](Scene& s) { s.RunPendingStarts(); });

    accumulator += scaled;
    const double step = 0.02; // exact in double, unlike the float constant
    float frameDelta = Time::deltaTime;
    // The small tolerance lets a sum rounded just under 0.02 count as a step. From an empty
    // accumulator, 0.05 scaled seconds run two steps and leave 0.01. The time scale is read again
    // each pass, so a step that pauses the game ends the loop.
    while (Time::timeScale > 0 && accumulator + 1e-9 >= step) {
        accumulator -= step;
        Time::fixedTime += step;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        SceneManager::ForEachScene([](Scene& s) { s.FixedUpdate(); });
        SceneManager::ForEachScene([&](Scene& s) { s.StepSystemsFixed(static_cast<float>(step)); });
        Routines::RunFixedPhase();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }

    // Fixed steps may have added components; this second pass comes before the first Update they
    // could get.
    SceneManager::ForEachScene([](Scene& s) { s.RunPendingStarts(); });
    SceneManager::ForEachScene([](Scene& s) { s.Update(); });
    MainQueue::RunPending();
    Routines::RunUpdatePhase();
    SceneManager::ForEachScene([](Scene& s) { s.UpdateSystems(Time::deltaTime); });
    for (auto& h : HookList())
        if (h.afterUpdate) h.afterUpdate();
    SceneManager::ForEachScene([](Scene& s) { s.LateUpdate(); });

    if (renderHook) renderHook();

    Routines::RunEndOfFramePhase();
    SceneManager::ForEachScene([](Scene& s) {
        s.ProcessDestroys();
        s.MarkFrameRun();
    });
    SceneManager::AdvanceAsyncLoads();
    SceneManager::ProcessPendingLoad();
}

void Engine::RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) Tick(realDelta);
}

void Engine::RunSeconds(double seconds) {
    double start = Time::time;
    double realStart = Time::realtimeSinceStartup;
    while (true) {
        bool paused = Time::timeScale <= 0;
        // If the game pauses midway, the measure switches to real time since this call began, not
        // since the pause.
        double passed = paused ? Time::realtimeSinceStartup - realStart : Time::time - start;
        if (passed + 1e-9 >= seconds) break;
        Tick(kHeadlessFrame);
    }
}

void Engine::ResetForTests() {
    SceneManager::Reset(true);
    for (auto& h : HookList())
        if (h.reset) h.reset();
    Routines::Clear();
    TaskFrames::DestroyAll();
    MainQueue::Clear();
    Time::Reset();
    accumulator = 0.0;
    drawOnlyWork = true;
}

} // namespace fw
