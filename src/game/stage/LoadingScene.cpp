#include "game/stage/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/stage/Splash.h"

namespace fw {

void LoadingScene::Start() {
    std::string scene = PlayerPrefs::GetString(Variable::SceneLoading, "GamePlay");
    if (scene.empty()) {
        Log::Warn("LoadingScene: no scene is stored under SceneLoading; staying here");
        return;
    }
    // A name from an older or damaged save would otherwise hold the player here for good.
    if (!SceneManager::IsRegistered(scene)) {
        Log::Warn("LoadingScene: SceneLoading names no scene of the game ('" + scene + "'); opening GamePlay");
        scene = "GamePlay";
    }
    if (auto* splash = gameObject()->GetComponent<Splash>())
        splash->LoadTarget(scene);
    else
        SceneManager::LoadScene(scene);
}

} // namespace fw
