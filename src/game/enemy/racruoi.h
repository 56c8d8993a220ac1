#pragma once

#include "engine/core/Component.h"

namespace fw {

class ParticleEmitter;

// A particle effect on an enemy model, played by the model's animation.
class racruoi : public Component {
public:
    ParticleEmitter* particleSystem = nullptr;

    void playPar();
};

} // namespace fw
