#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fw {

class Canvas;
class GameObject;
class TargetIndicator;

// The survival pickups' screen-edge indicators; every one of them points.
class ItemIndicatorsUI : public Component {
public:
    inline static ItemIndicatorsUI* ins = nullptr;

    Canvas* canvas = nullptr;
    std::vector<TargetIndicator*> targetIndicators;
    GameObject* MainCamera = nullptr;

    // From the health-pickup pool when `type` is not 0, the bomb-pickup pool otherwise.
    // The pickup keeps the result and switches it off when it is taken.
    TargetIndicator* AddTargetIndicator(GameObject* target, int type);
    void SetActoveOffAllIndicator();
    void Remove(TargetIndicator* indicator);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace fw
