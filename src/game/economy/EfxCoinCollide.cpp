/*
 * Restarts the particles on every enable, if the object has an emitter, and deactivates the object
 * after Wait(1.0).
 */
#include "game/economy/EfxCoinCollide.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Visual.h"

namespace fw {

void EfxCoinCollide::OnEnable() {
    if (auto* particles = gameObject()->GetComponent<ParticleEmitter>()) particles->Play();
    StartRoutine(HideCor());
}

Routine EfxCoinCollide::HideCor() {
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

} // namespace fw
