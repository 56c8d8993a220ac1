#include "game/enemy/EnemyBoomb.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/data/Variable.h"
#include "game/enemy/ImpactShake.h"
#include "game/projectile/EffectLooks.h"

#include <cmath>

namespace fw {

void EnemyBoomb::OnEnable() { StartRoutine(BlinkCor()); }

void EnemyBoomb::OnDisable() {
    fuseShowing_ = false;
    // Going back to the pool stops the pending hide; the next life must not start with a blast showing.
    if (boombEfx) boombEfx->SetActive(false);
}

Routine EnemyBoomb::BlinkCor() {
    while (true) {
        Wear(black);
        co_await Wait(0.1);
        Wear(red);
        co_await Wait(0.3);
        Wear(green);
        co_await Wait(0.1);
    }
}

void EnemyBoomb::Wear(const MaterialRef& material) {
    cycle_ = material;
    // A burning fuse takes the bomb over; the steady blink picks up again when it is out.
    if (model && !fuseShowing_) model->material = material;
}

bool EnemyBoomb::FuseBurning(float& elapsed, float& length) const {
    if (!animator || !animator->IsInState(Variable::AnimEnemyAttack)) return false;
    const Animator::State* attack = animator->FindState(Variable::AnimEnemyAttack);
    if (!attack || attack->length <= 0.0f) return false;
    float pass = animator->NormalizedTime();
    // A finished attack holds its last frame; only a pass under way burns a fuse.
    if (!attack->loop && pass >= 1.0f) return false;
    pass -= std::floor(pass);
    if (pass >= fuseAt) return false;
    length = fuseAt * attack->length;
    elapsed = pass * attack->length;
    return true;
}

void EnemyBoomb::LateUpdate() {
    if (!model) return;
    float elapsed = 0.0f, length = 0.0f;
    if (FuseBurning(elapsed, length)) {
        fuseShowing_ = true;
        model->material = looks::FuseLit(elapsed, length) ? red : black;
    } else if (fuseShowing_) {
        fuseShowing_ = false;
        if (cycle_) model->material = cycle_;
    }
}

void EnemyBoomb::Boom() {
    if (!boombEfx) return;
    boombEfx->SetActive(true);
    if (auto* particles = boombEfx->GetComponent<ParticleEmitter>()) particles->Play();
    ShakeForImpact(kBlastShake, kBlastShakeSeconds);
    // Each blast keeps its own second: a second Boom within it does not push the first hide back.
    StartRoutine(HideBoomCor());
}

Routine EnemyBoomb::HideBoomCor() {
    co_await Wait(1.0);
    if (boombEfx) boombEfx->SetActive(false);
}

} // namespace fw
