#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace fw {

// Keeps its object at the player character plus an offset, every physics step,
// so it moves in step with the character's own walking.
class FollowPlayer : public Component {
public:
    glm::vec3 vectorAdd{0.0f, 0.5f, 0.0f};

    void FixedUpdate() override;
};

} // namespace fw
