#pragma once

#include "engine/core/Component.h"

namespace fw {

// A pooled pickup flash: every time it is shown it goes back to its pool a second later.
class EfxCoinCollide : public Component {
public:
    void OnEnable() override;

private:
    Routine HideCor();
};

} // namespace fw
