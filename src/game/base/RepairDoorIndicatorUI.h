#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fw {

class GameObject;
class RepairPointer;

// Screen-edge pointers to the damaged doors between stages, taken from the pool.
class RepairDoorIndicatorUI : public Component {
public:
    inline static RepairDoorIndicatorUI* ins = nullptr;

    GameObject* pointerCanvas = nullptr;
    GameObject* mainCamera = nullptr;
    std::vector<RepairPointer*> targetIndicators;
    bool isShowIndicator = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddTargetIndicator(GameObject* target);
    // Every pointer goes back to the pool.
    void ClearAllIndicator();
    // Hides or shows the pointers and keeps them, so none goes back to the pool meanwhile.
    void SetActiveAllIndicator(bool show);
};

} // namespace fw
