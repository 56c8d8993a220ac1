#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fw {

class WorldText;

// A floating world text with a black copy just below it, so it reads over any ground.
class ShadowText3D : public Component {
public:
    WorldText* shadow = nullptr;
    WorldText* txt = nullptr;
    float Dy = 0.0f;

    void SetText(const std::string& value);
    const std::string& GetText() const;

    void Start() override;

private:
    void MakeCopy();
};

} // namespace fw
