/*
 * Makes the button reload the active scene by name; older listeners are removed first, so only
 * this one answers a press.
 */
#include "game/stage/LoadScene.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace fw {

void LoadScene::Start() {
    if (!btnRes) return;
    btnRes->onClick.RemoveAllListeners();
    btnRes->onClick.AddListener([this] { RestartScene(); });
}

void LoadScene::RestartScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().name()); }

} // namespace fw
