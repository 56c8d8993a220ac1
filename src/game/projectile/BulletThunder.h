#pragma once

#include "engine/core/Component.h"

namespace fw {

class LineRenderer;

// A lightning bolt between two end points that the chain-lightning routine
// places; it flashes for 0.2 s and is gone 1 s later.
class BulletThunder : public Component {
public:
    GameObject* pos1 = nullptr;
    GameObject* pos2 = nullptr;
    GameObject* efx = nullptr;
    // The bolt's look, spanned between the end points every frame.
    LineRenderer* line = nullptr;

    void StartInit();

    void LateUpdate() override;

private:
    Routine LifeCor();
};

} // namespace fw
