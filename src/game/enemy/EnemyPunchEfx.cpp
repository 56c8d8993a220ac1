#include "game/enemy/EnemyPunchEfx.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Visual.h"

namespace fw {

void EnemyPunchEfx::Init() {
    if (auto* particles = gameObject()->GetComponent<ParticleEmitter>()) particles->Play();
    // A new blow at the same effect starts its second again.
    StopAllRoutines();
    StartRoutine(HideCor());
}

Routine EnemyPunchEfx::HideCor() {
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

} // namespace fw
