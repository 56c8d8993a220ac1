#pragma once

#include "engine/core/Component.h"

namespace fw {

// The flash where a blow lands; pooled, and back in its pool a second after it is shown.
class EnemyPunchEfx : public Component {
public:
    void Init();

private:
    Routine HideCor();
};

} // namespace fw
