#pragma once

#include "engine/core/Component.h"

namespace fw {

// The sound switch of an effect object: each time the object is shown, its audio
// source is enabled exactly when "IsSound" is on. Put it on the object before the
// source, so a source that plays when shown is switched off before it can start.
class EffectSound : public Component {
public:
    void OnEnable() override;
};

} // namespace fw
