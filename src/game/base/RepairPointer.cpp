#include "game/base/RepairPointer.h"

#include "engine/core/GameObject.h"

namespace fw {

void RepairPointer::Init(GameObject* targetObject, GameObject* camera, GameObject* pointerCanvas) {
    target.Reset(targetObject);
    mainCamera = camera;
    canvas = pointerCanvas;
    SetVisible(true);
    UpdateTargetIndicator();
}

void RepairPointer::UpdateTargetIndicator() {
    if (GameObject* t = target.Get())
        targetPosition = t->transform.position();
}

void RepairPointer::SetVisible(bool visible) {
    if (GameObject* arrow = gameObject()->Find("Arrow"))
        arrow->SetActive(visible);
}

} // namespace fw
