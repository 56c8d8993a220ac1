#pragma once

#include "engine/core/Component.h"

namespace fw {

// Shows the map of the current world; its children are the three world maps, in world order.
class MapManager : public Component {
public:
    void Awake() override;
};

} // namespace fw
