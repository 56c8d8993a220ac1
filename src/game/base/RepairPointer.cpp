#include "game/base/RepairPointer.h"

#include "engine/core/GameObject.h"
#include "game/stage/GameManager.h"

#include <algorithm>

namespace fw {

void RepairPointer::Init(GameObject* targetObject, GameObject* camera, GameObject* pointerCanvas) {
    target.Reset(targetObject);
    mainCamera = camera;
    canvas = pointerCanvas;
    SetVisible(true);
    UpdateTargetIndicator();
}

void RepairPointer::UpdateTargetIndicator() {
    GameObject* t = target.Get();
    if (!t)
        return;
    targetPosition = t->transform.position();
    GameObject* character = GameManager::ins ? GameManager::ins->Player : nullptr;
    glm::vec3 from = character ? character->transform.position() : targetPosition;
    glm::vec3 way = targetPosition - from;
    way.y = 0.0f;
    float distance = glm::length(way);
    if (distance < 1e-3f) {
        // Standing at the door (or with no character to point from): the arrow marks the door itself.
        transform().SetPosition(targetPosition + glm::vec3(0.0f, kHeight, 0.0f));
        return;
    }
    glm::vec3 dir = way / distance;
    // Never beyond the door, so a character next to it is not pointed past it.
    transform().SetPosition(from + dir * std::min(kRingRadius, distance) + glm::vec3(0.0f, kHeight, 0.0f));
    transform().SetRotation(LookRotation(dir));
}

void RepairPointer::SetVisible(bool visible) {
    if (GameObject* arrow = gameObject()->Find("Arrow"))
        arrow->SetActive(visible);
}

} // namespace fw
