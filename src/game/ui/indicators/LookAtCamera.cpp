#include "game/ui/indicators/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "game/stage/GameManager.h"

namespace fw {

void LookAtCamera::FixedUpdate() {
    if (!GameManager::ins || !GameManager::ins->mainCamera) return;
    glm::vec3 camera = GameManager::ins->mainCamera->transform.position();
    glm::vec3 own = transform().position();
    // Level, so the label never tips towards a camera that looks down on it.
    glm::vec3 direction{camera.x - own.x, 0.0f, camera.z - own.z};
    if (glm::length(direction) < 1e-5f) return;
    transform().SetRotation(LookRotation(direction));
}

} // namespace fw
