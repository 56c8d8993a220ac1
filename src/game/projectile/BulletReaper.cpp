#include "game/projectile/BulletReaper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletReaper::StartInit() {
    if (_collider)
        _collider->SetEnabled(true);
    StopAllRoutines();
    StartRoutine(LifeCor());
    // The swing carries the scythe forward over its life, as its animation would.
    Tweens::Kill(&transform());
    Tweens::Move(transform(), transform().position() + transform().forward() * reach, 2.0f).SetEase(Ease::OutSine);
}

Routine BulletReaper::LifeCor() {
    co_await Wait(2.0);
    gameObject()->SetActive(false);
}

void BulletReaper::OnTriggerEnter(Collider* other) {
    if (!EnemyOf(other) || !_collider || !_collider->enabled())
        return;
    // The enemy on the other side of this contact still has to read the tag; the
    // collider goes off once the physics step has delivered its contacts.
    StartRoutine(CloseAfterStep());
}

Routine BulletReaper::CloseAfterStep() {
    co_await FixedStep();
    if (_collider)
        _collider->SetEnabled(false);
}

} // namespace fw
