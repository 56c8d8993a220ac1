#include "game/projectile/Boxing.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/EnemyComponent.h"
#include "game/projectile/HitEffect.h"
#include "game/projectile/ProjectileCommon.h"

namespace fw {

void Boxing::Awake() {
    rb_ = gameObject()->GetComponent<Rigidbody>();
    coll_ = gameObject()->GetComponent<Collider>();
}

void Boxing::Fire() {
    SetShown(projectileParticle, true);
    SetShown(muzzleParticle, true);
    SetShown(bullet, true);
    if (coll_)
        coll_->SetEnabled(true);
    StartRoutine(SetActiveOff());
}

Routine Boxing::SetActiveOff() {
    co_await Wait(0.3);
    StopBody(rb_);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    SetShown(impactParticle, false);
    SetShown(projectileParticle, false);
    SetShown(muzzleParticle, false);
    SetShown(bullet, false);
    gameObject()->SetActive(false);
}

void Boxing::OnTriggerEnter(Collider* other) {
    SetShown(impactParticle, true);
    EnemyComponent* enemy = EnemyOf(other);
    if (!enemy)
        return;
    HurtEnemy(enemy, damge);
    if (!ObjectPool::ins)
        return;
    if (GameObject* marker = ObjectPool::ins->GetPooledHitEffect()) {
        marker->transform.SetPosition(enemy->transform().position() + vectorAdd);
        marker->SetActive(true);
        if (auto* effect = marker->GetComponent<HitEffect>())
            effect->Init();
    }
}

} // namespace fw
