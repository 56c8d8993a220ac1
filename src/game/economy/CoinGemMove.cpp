/*
 * Moves a pooled coin token along one of two flights and hides it at the end. MoveLast runs a
 * routine that chases the player frame by frame, while MoveToUpgrade chains two tweens towards a
 * fixed point. Both begin by switching off the token's physics and stopping the flight it may
 * still be on, so that two movers do not write its position at once.
 */
#include "game/economy/CoinGemMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/economy/Text3DFly.h"
#include "game/stage/GameManager.h"

namespace fw {
namespace {

constexpr float kArrivedWithin = 0.1f;
constexpr double kHideAfter = 0.1;

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

GameObject* PlayerObject() { return GameManager::ins ? GameManager::ins->Player : nullptr; }

} // namespace

void CoinGemMove::Awake() {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    if (!_collider) _collider = gameObject()->GetComponent<Collider>();
}

void CoinGemMove::SetInit() {
    Show(efxCollide, false);
    Show(efxCollide2, false);
}

void CoinGemMove::StartFlying() {
    // Gravity or a leftover velocity would pull against the positions that the flight writes.
    if (rb) {
        rb->useGravity = false;
        rb->SetVelocity(glm::vec3(0.0f));
    }
    if (_collider) _collider->SetEnabled(false);
}

void CoinGemMove::MoveLast() {
    StartFlying();
    StopAllRoutines();
    // An upgrade flight moves by tweens, which stopping the routines does not end.
    Tweens::Kill(&transform());
    StartRoutine(MoveLastCor(static_cast<float>(Random::RangeInclusive(5, 9))));
}

Routine CoinGemMove::MoveLastCor(float speed) {
    GameObject* player = PlayerObject();
    if (!player) {
        gameObject()->SetActive(false);
        co_return;
    }
    // The player keeps walking, so the aim is taken anew every frame.
    glm::vec3 aim = player->transform.position() + vectorAdd;
    while (glm::distance(transform().position(), aim) > kArrivedWithin) {
        glm::vec3 to = aim - transform().position();
        // The step is capped at the distance left, so the token cannot overshoot: at speed 9 a
        // frame of 0.05 s gives 0.45, and with 0.3 left it lands exactly on the aim. Inside the
        // loop the distance is above 0.1, so the division never meets zero.
        float step = speed * Time::deltaTime;
        float left = glm::length(to);
        transform().SetPosition(step >= left ? aim : transform().position() + to / left * step);
        co_await NextFrame();
        aim = player->transform.position() + vectorAdd;
    }
    ArriveAtPlayer(aim);
    // Leaves the arrival effects on view for a moment, as hiding the token ends its show.
    co_await Wait(kHideAfter);
    gameObject()->SetActive(false);
}

void CoinGemMove::ArriveAtPlayer(const glm::vec3& at) {
    Show(efxCollide, true);
    Show(efxCollide2, true);
    if (PlayerPrefs::GetInt(Variable::IsSound, 1) == 1)
        if (auto& sound = GameSeams::Get().playSound) sound("coinAddSound");
    if (!ObjectPool::ins) return;
    if (GameObject* label = ObjectPool::ins->GetPooledText3D()) {
        label->transform.SetPosition(at);
        label->SetActive(true);
        // One token per kill, so the label counts tokens, not the coins the kill banked.
        if (auto* fly = label->GetComponent<Text3DFly>()) fly->Init("+1");
    }
    if (GameObject* efx = ObjectPool::ins->GetPooledEfxCoinCollide()) {
        efx->transform.SetPosition(at);
        efx->SetActive(true);
    }
}

void CoinGemMove::MoveToUpgrade(float x, float y, float z) {
    StartFlying();
    StopAllRoutines();
    Tweens::Kill(&transform());
    glm::vec3 target{x, y, z};
    // Drawn one by one: the order of a constructor's arguments is not fixed, and a seed must replay the same hop.
    float dx = Random::Range(-0.5f, 0.5f);
    float dy = Random::Range(1.0f, 2.0f);
    float dz = Random::Range(-0.5f, 0.5f);
    glm::vec3 hop = transform().position() + glm::vec3(dx, dy, dz);
    float hopTime = Random::Range(0.05f, 0.1f);
    // Drawn now and not when the hop ends, so other draws made during the hop cannot change it.
    float diveTime = Random::Range(0.1f, 0.2f);
    // The dive starts only once the hop is done: 0.05 to 0.1 s up, 0.1 to 0.2 s down, then 0.1 s
    // until HideCor hides the token.
    Tweens::Move(transform(), hop, hopTime).SetEase(Ease::OutBounce).OnComplete([this, target, diveTime] {
        Tweens::Move(transform(), target, diveTime).SetEase(Ease::InSine).OnComplete([this] {
            Show(efxCollide, true);
            StartRoutine(HideCor());
        });
    });
}

Routine CoinGemMove::HideCor() {
    co_await Wait(kHideAfter);
    gameObject()->SetActive(false);
}

} // namespace fw
