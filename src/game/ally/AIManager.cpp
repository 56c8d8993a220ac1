#include "game/ally/AIManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/ally/AIGunController.h"
#include "game/ally/AIMove.h"
#include "game/ally/AISkinManager.h"
#include "game/ally/TargetList.h"
#include "game/data/Variable.h"
#include "game/player/PlayerManager.h"
#include "game/stage/GameManager.h"

#include <algorithm>

namespace fw {
namespace {

constexpr double kHitGuard = 2.0;
constexpr double kTargetInterval = 0.02;
constexpr double kLeaveDelay = 0.3;
constexpr float kBarShrinkStep = 0.05f;

std::vector<GameObject*>* TargetList() { return GameManager::ins ? &GameManager::ins->listEnemyOfAI : nullptr; }

} // namespace

void AIManager::Awake() {
    ins = this;
    if (!aiMove) aiMove = gameObject()->GetComponent<AIMove>();
    if (!_aiGunController) _aiGunController = gameObject()->GetComponent<AIGunController>();
    if (!_AISkinManager) _AISkinManager = gameObject()->GetComponent<AISkinManager>();
}

// Shown by a hire, the ally has already started; shown any other way, it starts here.
void AIManager::Start() {
    if (!started_) StartInit();
}

void AIManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void AIManager::StartInit() {
    started_ = true;
    // A hire inside the leave keeps the ally: the pending hide would take it away again.
    StopRoutine(leaveCor_);
    // The cool-down of the last hit died with the hidden object; without this a
    // re-hired ally would never be hurt again.
    StopRoutine(countdownCor_);
    canDamage = true;
    if (_aiGunController) _aiGunController->Init();
    int skin = Random::RangeInclusive(1, AISkinManager::kLastSkin);
    if (_AISkinManager) _AISkinManager->CheckSkin(skin);
    isDie = false;
    hpCurrent = hp;
    if (Model) Model->SetActive(true);
    StopRoutine(barCor_);
    DrawBar(1.0f);
    enemyCanFireList.clear();
    StopRoutine(targetCor_);
    targetCor_ = StartRoutine(CheckEnemyInRange());
    RebuildHpDividers(*scene(), hpImage, dividerTemplate, listHpDivider, hp);
}

bool AIManager::IsLeaving() const { return isDie || Routines::IsRunning(leaveCor_); }

void AIManager::CheckHp() {
    if (!gameObject()->activeInHierarchy() || IsLeaving()) {
        Log::Info("AIManager: a hit after the ally has gone is ignored");
        return;
    }
    if (!canDamage) return;
    canDamage = false;
    hpCurrent -= 1.0f;
    StopRoutine(barCor_);
    barCor_ = StartRoutine(UpdateHpBar());
    if (hpCurrent <= 0.0f) {
        isDie = true;
        hpCurrent = 0.0f;
        SetActiveFasle();
    }
    StopRoutine(countdownCor_);
    countdownCor_ = StartRoutine(CountDownCanDamageCor());
}

void AIManager::CountDownCanDamage() { canDamage = true; }

Routine AIManager::CountDownCanDamageCor() {
    co_await Wait(kHitGuard);
    CountDownCanDamage();
}

void AIManager::SetActiveFasle() {
    PlayerPrefs::SetInt(Variable::TimeAI, 0);
    PlayerPrefs::SetInt(Variable::IsAddAI, 0);
    PlayerPrefs::Save();
    if (auto& show = GameSeams::Get().showAddAIBtn) show();
    // The gun leaves with the ally: nothing it showed stays behind for the next hire.
    if (_aiGunController) _aiGunController->StopGun();
    if (!gameObject()->activeInHierarchy()) return;
    if (EfxInit) {
        EfxInit->SetActive(true);
        if (auto* particles = EfxInit->GetComponent<ParticleEmitter>()) particles->Play();
    }
    if (Model) Model->SetActive(false);
    StopRoutine(leaveCor_);
    leaveCor_ = StartRoutine(LeaveCor());
}

Routine AIManager::LeaveCor() {
    co_await Wait(kLeaveDelay);
    if (EfxInit) EfxInit->SetActive(false);
    if (auto* list = TargetList()) list->clear();
    if (aiMove) aiMove->enemyMinDistance = nullptr;
    gameObject()->SetActive(false);
}

// A flat bar whose rotation matches the camera's lies in the screen plane.
void AIManager::Update() {
    if (hpBar && GameManager::ins && GameManager::ins->mainCamera)
        hpBar->transform.SetRotation(GameManager::ins->mainCamera->transform.rotation());
}

void AIManager::DrawBar(float width) {
    if (hpImage) hpImage->transform.localScale = glm::vec3(std::clamp(width, 0.0f, 1.0f), 1.0f, 1.0f);
}

Routine AIManager::UpdateHpBar() {
    float w = hpImage ? hpImage->transform.localScale.x : 0.0f;
    while (w > (hp > 0.0f ? hpCurrent / hp : 0.0f)) {
        w -= kBarShrinkStep;
        DrawBar(w);
        co_await NextFrame();
    }
    DrawBar(hp > 0.0f ? hpCurrent / hp : 0.0f);
}

// The nearest in range, with no wall test: a target behind a wall holds the ally's fire.
Routine AIManager::CheckEnemyInRange() {
    while (true) {
        std::vector<GameObject*>* list = TargetList();
        if (!list || list->empty()) {
            if (aiMove) aiMove->enemyMinDistance = nullptr;
            co_await EndOfFrame();
            continue;
        }
        GameObject* candidate = NearestOf(*list, transform().position());
        if (aiMove) aiMove->enemyMinDistance = candidate;
        co_await Wait(kTargetInterval);
        co_await EndOfFrame();
    }
}

void AIManager::OnTriggerStay(Collider* other) {
    if (std::vector<GameObject*>* list = TargetList()) ListIfEnemy(*list, other->gameObject());
}

// No tag test here: a dying enemy is untagged before its collider goes off.
void AIManager::OnTriggerExit(Collider* other) {
    if (std::vector<GameObject*>* list = TargetList()) std::erase(*list, other->gameObject());
}

} // namespace fw
