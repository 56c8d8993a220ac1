#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fw {

class WorldText;

// A floating world text that reads over any ground: `txt`, a copy in the text's colour,
// is drawn in front of and a little above `shadow`, the text itself turned black.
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
