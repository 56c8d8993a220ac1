/*
 * Builds shared read-only materials and switches particle emitters on and off.
 */
#include "engine/visual/Visual.h"

#include "engine/core/Time.h"

namespace fw {

MaterialRef MakeMaterial(std::string name, glm::vec4 color, glm::vec3 emission) {
    return std::make_shared<const Material>(Material{std::move(name), color, emission});
}

void ParticleEmitter::Play() {
    playing_ = true;
    // The game time of the start, not an age; a repeated Play overwrites it.
    playedAt_ = Time::time;
}

void ParticleEmitter::Stop() { playing_ = false; }

} // namespace fw
