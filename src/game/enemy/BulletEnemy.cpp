/*
 * Runs one enemy shot from Fire until its object is inactive again. Fire enables the collider and
 * starts the life routine; the flight ends at an accepted touch or after three seconds, whichever
 * comes first, and both ways hide the marker and kill the tweens. The flying flag lets only the
 * first accepted touch of a shot count.
 */
#include "game/enemy/BulletEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"

namespace fw {
namespace {

void Show(GameObject* effect, bool on) {
    if (!effect) return;
    effect->SetActive(on);
    if (!on) return;
    if (auto* particles = effect->GetComponent<ParticleEmitter>()) particles->Play();
}

} // namespace

void BulletEnemy::Awake() {
    if (!_collider) _collider = gameObject()->GetComponent<Collider>();
}

void BulletEnemy::Fire() {
    Show(projectileParticle, true);
    Show(muzzleParticle, true);
    Show(impactParticle, false);
    if (_collider) _collider->SetEnabled(true);
    flying = true;
    StopRoutine(corLife);
    corLife = StartRoutine(LifeCor());
}

Routine BulletEnemy::LifeCor() {
    co_await Wait(3.0);
    Stop();
    Show(impactParticle, false);
    Show(projectileParticle, false);
    Show(muzzleParticle, false);
    // A shot that never touched anything must not leave its marker behind.
    HideCrossHair();
    flying = false;
    gameObject()->SetActive(false);
}

void BulletEnemy::Stop() {
    Tweens::Kill(gameObject());
    // glm's quat constructor takes w first, so this is the identity rotation.
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BulletEnemy::HideCrossHair() {
    if (crossHair) crossHair->SetActive(false);
    crossHair = nullptr;
}

void BulletEnemy::OnTriggerEnter(Collider* other) {
    if (!flying) return;
    GameObject* what = other->gameObject();
    bool isBody = what->CompareTag(Variable::TagBodyPlayer) || what->CompareTag(Variable::TagBodyAIBot);
    // Range volumes and other enemies are not things a shot can land on; bodies and solid ground are.
    if (!isBody && (other->isTrigger || what->GetComponentInParent<EnemyComponent>())) return;

    // Cleared first, so that another body touched in the same step returns early and the shot
    // hurts once.
    flying = false;
    HideCrossHair();
    Stop();
    Show(impactParticle, true);
    Show(projectileParticle, false);
    if (_collider) _collider->SetEnabled(false);
    // A hit at 2.8 s would otherwise lose its impact effect at 3.0 s instead of keeping it until
    // 3.3 s.
    StopRoutine(corLife);
    corLife = {};
    StartRoutine(AfterHitCor());

    auto& seams = GameSeams::Get();
    if (what->CompareTag(Variable::TagBodyPlayer)) {
        if (seams.hurtPlayer) seams.hurtPlayer(1.0f);
    } else if (what->CompareTag(Variable::TagBodyAIBot)) {
        // The parent of the touched body is reported, or the body itself when it has none.
        if (seams.hurtAIBot) seams.hurtAIBot(what->parent() ? what->parent() : what);
    }
}

Routine BulletEnemy::AfterHitCor() {
    co_await Wait(0.5);
    Show(impactParticle, false);
    Show(muzzleParticle, false);
    gameObject()->SetActive(false);
}

} // namespace fw
