#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/scenes/ModeScenes.h"
#include "game/stage/SoundManager.h"

namespace fw {

void RegisterScenes() {
    SceneManager::Register("Boot", BuildBoot);
    // Its own sound manager lets the scene play sound when opened without the boot
    // scene; after a boot the kept one is there first and this copy removes itself.
    SceneManager::Register("GamePlay", [](Scene& scene) {
        BuildGamePlay(scene);
        SoundManager::AddTo(scene);
    });
    SceneManager::Register("LoadingScene", BuildLoadingScene);
    SceneManager::Register("ModeSurvivor", [](Scene& scene) {
        BuildModeSurvivor(scene);
        SoundManager::AddTo(scene);
    });
    SceneManager::Register("ModeArena", [](Scene& scene) {
        BuildModeArena(scene);
        SoundManager::AddTo(scene);
    });
}

} // namespace fw
