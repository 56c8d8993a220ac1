#include "game/enemy/EnemyBoomb.h"

#include "engine/core/GameObject.h"

namespace fw {

void EnemyBoomb::OnEnable() { StartRoutine(BlinkCor()); }

void EnemyBoomb::OnDisable() {
    // Going back to the pool stops the pending hide; the next life must not start with a blast showing.
    if (boombEfx) boombEfx->SetActive(false);
}

Routine EnemyBoomb::BlinkCor() {
    while (true) {
        if (model) model->material = black;
        co_await Wait(0.1);
        if (model) model->material = red;
        co_await Wait(0.3);
        if (model) model->material = green;
        co_await Wait(0.1);
    }
}

void EnemyBoomb::Boom() {
    if (!boombEfx) return;
    boombEfx->SetActive(true);
    if (auto* particles = boombEfx->GetComponent<ParticleEmitter>()) particles->Play();
    // Each blast keeps its own second: a second Boom within it does not push the first hide back.
    StartRoutine(HideBoomCor());
}

Routine EnemyBoomb::HideBoomCor() {
    co_await Wait(1.0);
    if (boombEfx) boombEfx->SetActive(false);
}

} // namespace fw
