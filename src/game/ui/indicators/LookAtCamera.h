#pragma once

#include "engine/core/Component.h"

namespace fw {

// Keeps a world label upright and turned to the main camera.
class LookAtCamera : public Component {
public:
    void FixedUpdate() override;
};

} // namespace fw
