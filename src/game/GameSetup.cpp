#include "game/GameSetup.h"

#include "engine/audio/Audio.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Inspect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/data/Config.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/Scenes.h"
#include "game/stage/SoundManagerClips.h"
#include "game/testing/ScenarioHooks.h"
#include "game/testing/UIScenarioHooks.h"
#include "game/ui/PopUpManager.h"

namespace fw {
namespace {

void RegisterStaticFields() {
    Inspect::RegisterField("Config.currLevel", [] { return Config::currLevel; });
    Inspect::RegisterField("Config.FIRST_LOAD_ADS_DONE", [] { return Config::FIRST_LOAD_ADS_DONE; });
    Inspect::RegisterField("Time.timeScale", [] { return Time::timeScale; });
    Inspect::RegisterField("Time.time", [] { return Time::time; });
    Inspect::RegisterField("Time.unscaledTime", [] { return Time::unscaledTime; });
    Inspect::RegisterField("Time.realtimeSinceStartup", [] { return Time::realtimeSinceStartup; });
    Inspect::RegisterField("Time.deltaTime", [] { return Time::deltaTime; });
    Inspect::RegisterField("Time.unscaledDeltaTime", [] { return Time::unscaledDeltaTime; });
    Inspect::RegisterField("Time.fixedDeltaTime", [] { return Time::fixedDeltaTime; });
    Inspect::RegisterField("Time.frameCount", [] { return Time::frameCount; });
    Inspect::RegisterField("LocalClock.now", [] { return LocalClock::Now().ToIso(); });
}

} // namespace

void InstallGame() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::Hooks clock;
    clock.beginFrame = [](double realDelta) { LocalClock::Advance(realDelta); };
    Engine::AddHooks(std::move(clock));
    Tweens::Install();
    // Before the input hook: the UI reads the pointer edges that hook clears.
    UI::Install();
    Engine::Hooks input;
    input.afterUpdate = [] { Input::EndFrame(); };
    Engine::AddHooks(std::move(input));
    // World-space panels follow their spot through the main camera, headless as in a window,
    // so a world button sits under the point a tap through that camera reaches. After the
    // UI's own reset, which puts its stand-in projection back.
    UI::SetProjection(PopUpManager::ReferencePointOf);
    Engine::Hooks projection;
    projection.reset = [] { UI::SetProjection(PopUpManager::ReferencePointOf); };
    Engine::AddHooks(std::move(projection));
    RegisterStaticFields();
    InstallEnemyHooks();
    InstallUIScenarioHooks();
    Audio::Install();
    AddSoundManagerClips();
    ScenarioHooks::Get().prepareDirectLoad = PrepareDirectLoad;
    RegisterScenes();
}

} // namespace fw
