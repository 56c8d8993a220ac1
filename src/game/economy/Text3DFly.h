#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fw {

class ShadowText3D;

// A pooled floating label: it pops in, rises a unit and goes back to its pool.
class Text3DFly : public Component {
public:
    ShadowText3D* txt = nullptr;

    void Init(const std::string& text);

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace fw
