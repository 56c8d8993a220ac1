#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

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
    // The bolt's kinks and how often they jump while it shows.
    static constexpr int kSegments = 8;
    static constexpr float kJitter = 0.45f;
    static constexpr double kRedrawEvery = 0.05;

    void StartInit();

    void LateUpdate() override;

private:
    Routine LifeCor();

    double startedAt_ = 0.0;
    glm::vec4 baseColor_{0.0f};
};

} // namespace fw
