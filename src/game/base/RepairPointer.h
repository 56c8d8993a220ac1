#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace fw {

class GameObject;

// One pooled repair pointer: it follows a damaged door. Its child "Arrow" is
// what is drawn, so the pointer can be hidden while it stays taken from the pool.
class RepairPointer : public Component {
public:
    Ref<GameObject> target;
    GameObject* mainCamera = nullptr;
    GameObject* canvas = nullptr;
    // The world point the pointer aims at; the screen-edge placement reads it.
    glm::vec3 targetPosition{0.0f};

    void Init(GameObject* targetObject, GameObject* camera, GameObject* pointerCanvas);
    void UpdateTargetIndicator();
    void SetVisible(bool visible);
};

} // namespace fw
