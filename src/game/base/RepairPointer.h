#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace fw {

class GameObject;

// One pooled repair pointer: an arrow on the ground around the character that
// turns towards a damaged door, so the player can walk where it points. Its child
// "Arrow" is what is drawn, so the pointer can be hidden while it stays taken from the pool.
class RepairPointer : public Component {
public:
    Ref<GameObject> target;
    GameObject* mainCamera = nullptr;
    GameObject* canvas = nullptr;
    // The world point the pointer aims at.
    glm::vec3 targetPosition{0.0f};
    // How far from the character the arrow stands, and how high over the ground.
    static constexpr float kRingRadius = 1.6f;
    static constexpr float kHeight = 0.15f;

    void Init(GameObject* targetObject, GameObject* camera, GameObject* pointerCanvas);
    void UpdateTargetIndicator();
    void SetVisible(bool visible);
};

} // namespace fw
