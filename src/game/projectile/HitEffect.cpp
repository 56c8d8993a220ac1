/*
 * Kills any tween still running, then moves by `vectorAdd` over one second and deactivates the
 * object.
 */
#include "game/projectile/HitEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace fw {

void HitEffect::Init() {
    GameObject* self = gameObject();
    Tweens::Kill(&transform());
    Tweens::Move(transform(), transform().position() + vectorAdd, 1.0f).SetEase(Ease::InOutSine).OnComplete([self] {
        self->SetActive(false);
    });
}

} // namespace fw
