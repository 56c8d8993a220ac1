#pragma once

#include "engine/core/Component.h"

namespace fw {

// An acid pool: its burning volume comes and goes three times over five
// seconds, so an enemy that stays in it is burnt three times.
class AcidRange : public Component {
public:
    GameObject* RangeAcid = nullptr;

    void OnEnable() override;

private:
    Routine IntiCor();
};

} // namespace fw
