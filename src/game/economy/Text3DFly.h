#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace fw {

class ShadowText3D;

// A pooled floating label: it pops in, rises a unit and goes back to its pool.
class Text3DFly : public Component {
public:
    ShadowText3D* txt = nullptr;

    void Init(const std::string& text);

    // The label's strength (0 to 1) `elapsed` seconds after Init: whole while it rises,
    // fading out over the last part of the rise.
    static float Opacity(double elapsed);

    void Awake() override;
    void FixedUpdate() override;
    // Looks only: the texts take the pop-in scale and the fade, which the text drawing
    // does not read from the transform.
    void LateUpdate() override;

    static constexpr float kRise = 0.5f;

private:
    double shownAt_ = 0.0;
    bool looked_ = false;
    glm::vec4 faceColor_{1.0f}, shadowColor_{1.0f};
    float faceSize_ = 0.0f, shadowSize_ = 0.0f;
};

} // namespace fw
