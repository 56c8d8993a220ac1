#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fw {

class Canvas;
class GameObject;
class TargetIndicator;

// The enemies' screen-edge indicators. One enemy at a time is pointed to, the
// one longest in the list, and every boss besides.
class TargetIndicatorsUI : public Component {
public:
    inline static TargetIndicatorsUI* ins = nullptr;

    Canvas* canvas = nullptr;
    std::vector<TargetIndicator*> targetIndicators;
    GameObject* MainCamera = nullptr;

    // Called by each enemy as it spawns; null when the pool has no indicator to give.
    TargetIndicator* AddTargetIndicator(GameObject* target, bool isBoss);
    // The indicator that points to `target`, wherever it is listed; null when none does.
    TargetIndicator* IndicatorOf(const GameObject* target) const;
    void ClearAllIndicator();
    void SetActoveOffAllIndicator();
    void Remove(TargetIndicator* indicator);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace fw
