#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

// A hit marker: it rises over a second and then goes back to its pool.
class HitEffect : public Component {
public:
    glm::vec3 vectorAdd{0.0f, 1.0f, 0.0f};

    void Init();
};

} // namespace fw
