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
    if (auto* splash = gameObject()->GetComponent<Splash>())
        splash->LoadTarget(scene);
    else
        SceneManager::LoadScene(scene);
}

} // namespace fw
