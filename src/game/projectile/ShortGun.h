#pragma once

#include "engine/core/Component.h"

namespace fw {

// Carries the shotgun blast's damage for the enemies it touches to read.
class ShortGun : public Component {
public:
    float damage = 0.0f;
};

} // namespace fw
