/*
 * Fire starts two routines side by side: one pushes the rocket at each physics step, the other
 * retires it after 3 s. The first contact cancels both, halts the body and hands over to
 * AfterCollideCor, which hides everything 0.5 s later. The collider's enabled state doubles as the
 * in-flight flag.
 */
#include "game/projectile/BulletVit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void BulletVit::Awake() {
    if (!rb)
        rb = gameObject()->GetComponent<Rigidbody>();
    if (!coll)
        coll = gameObject()->GetComponent<BoxCollider>();
}

void BulletVit::Fire() {
    SetShown(projectileParticle, true);
    SetShown(muzzleParticle, true);
    if (coll)
        coll->SetEnabled(true);
    StartRoutine(SetActiveOff());
    StartRoutine(MoveToForward());
}

Routine BulletVit::MoveToForward() {
    while (true) {
        co_await FixedStep();
        if (rb)
            rb->AddForce(transform().forward() * thrust);
    }
}

Routine BulletVit::SetActiveOff() {
    co_await Wait(3.0);
    StopBody(rb);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, false);
    SetShown(projectileParticle, false);
    SetShown(muzzleParticle, false);
    SetShown(AOE, false);
    gameObject()->SetActive(false);
}

void BulletVit::OnTriggerEnter(Collider* other) {
    // The first contact disables the collider, so a second one arriving in the same step is
    // ignored.
    if (!coll || !coll->enabled())
        return;
    StopBody(rb);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, true);
    SetShown(projectileParticle, false);
    coll->SetEnabled(false);
    // Ends the endless thrust loop, which would push the halted rocket on; it must precede the
    // next start, or that routine would be cancelled too.
    StopAllRoutines();
    StartRoutine(AfterCollideCor());
    EnemyComponent* enemy = EnemyOf(other);
    if (enemy)
        SetShown(AOE, true);
    HurtEnemy(enemy, damge);
}

Routine BulletVit::AfterCollideCor() {
    co_await Wait(0.5);
    SetShown(impactParticle, false);
    SetShown(muzzleParticle, false);
    SetShown(AOE, false);
    gameObject()->SetActive(false);
}

} // namespace fw
