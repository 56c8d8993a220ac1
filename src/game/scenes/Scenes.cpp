#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/GamePlayScene.h"

namespace fw {

void RegisterScenes() {
    SceneManager::Register("GamePlay", BuildGamePlay);
}

} // namespace fw
