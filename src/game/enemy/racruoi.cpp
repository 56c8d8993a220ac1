/*
 * Starts the attached particle emitter on request, doing nothing without one.
 */
#include "game/enemy/racruoi.h"

#include "engine/visual/Visual.h"

namespace fw {

void racruoi::playPar() {
    if (particleSystem) particleSystem->Play();
}

} // namespace fw
