#include "app/Harness.h"

#include "engine/clock/LocalClock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "game/GameSetup.h"
#include "game/data/Config.h"
#include "game/data/Tables.h"
#include "game/testing/ScenarioHooks.h"

namespace fw {
namespace {

// What a run tells the services or counts of them, so the next run (a scenario
// file of a folder, a test) starts as if the process were new.
void ClearScriptedServices() {
    auto& hooks = ScenarioHooks::Get();
    hooks.adsMode.reset();
    hooks.timeServerAnswer.reset();
    if (hooks.resetEventCounts) hooks.resetEventCounts();
}

} // namespace

Harness::Harness(const Options& options) {
    InstallGame();
    Engine::ResetForTests();
    Input::Reset();
    Random::InitState(options.seed);
    if (options.clockIso)
        LocalClock::SetFake(*options.clockIso);
    else
        LocalClock::UseReal();
    PlayerPrefs::UseStore(PrefStore::OpenMemory());
    Config::currLevel = 0;
    Config::FIRST_LOAD_ADS_DONE = false;
    ClearScriptedServices();
    // Every run starts with the tables read, so its outcome does not depend on
    // what an earlier run in the same process left in the caches.
    ForEachTable([](auto table) {
        using Table = typename decltype(table)::type;
        RunUntilDone(Table::GetListData());
    });
}

Harness::~Harness() {
    // Before the kept services go, while their hooks still answer.
    ClearScriptedServices();
    Engine::ResetForTests();
    // The kept services set it while the harness plays; tests that run after it without one expect it clear.
    Config::FIRST_LOAD_ADS_DONE = false;
    Input::Reset();
    LocalClock::UseReal();
}

void Harness::Frame() {
    Input::SetJoystick(joystick_);
    auto& hooks = ScenarioHooks::Get();
    if (autoKill_ && hooks.killAllEnemies) hooks.killAllEnemies();
    Engine::Tick(kFrame);
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Harness::RunSeconds(double seconds) {
    double passed = 0;
    while (passed + 1e-9 < seconds) {
        bool paused = Time::timeScale <= 0;
        Frame();
        passed += paused ? Time::unscaledDeltaTime : Time::deltaTime;
    }
}

void Harness::PhysicsStep() {
    double before = Time::fixedTime;
    for (int i = 0; i < 8 && Time::fixedTime == before; ++i) Frame();
}

bool Harness::Load(const std::string& scene) {
    if (!SceneManager::IsRegistered(scene)) return false;
    auto& hooks = ScenarioHooks::Get();
    if (scene != "Boot" && hooks.prepareDirectLoad) hooks.prepareDirectLoad(scene);
    SceneManager::LoadScene(scene);
    for (int i = 0; i < 600; ++i) {
        Frame();
        Scene& active = SceneManager::GetActiveScene();
        if (active.name() == scene && active.framesRun() >= 1 && !SceneManager::HasPendingLoad()) return true;
    }
    return SceneManager::GetActiveScene().name() == scene;
}

} // namespace fw
