/*
 * Trigger callbacks keep enemyCanFireList, TargetCor turns that list into Target, and Update aims
 * the nozzle at Target and starts FlameCor, which runs the burn and pause cycle. canShoot links
 * the last two: Update clears it when it starts the cycle and sets it again once the list is
 * empty, which lets FlameCor end.
 */
#include "game/base/FlameTower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/GameSeams.h"
#include "game/base/CastleDefence.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/projectile/FireRange.h"

#include <algorithm>

namespace fw {
namespace {

constexpr float kFlameDamage = 1.0f;
constexpr float kFlameInterval = 0.075f;

} // namespace

bool FlameTower::burning() const { return FlameRange && FlameRange->activeSelf(); }


void FlameTower::OnDestroy() {
    if (TowerManager::ins) std::erase(TowerManager::ins->listFlameTower, this);
}

void FlameTower::Start() {
    enemyCanFireList.clear();
    StartRoutine(TargetCor());
    if (auto* tm = TowerManager::ins)
        if (std::find(tm->listFlameTower.begin(), tm->listFlameTower.end(), this) == tm->listFlameTower.end())
            tm->listFlameTower.push_back(this);
}

Routine FlameTower::TargetCor() {
    enemyCanFireList.clear();
    while (true) {
        if (enemyCanFireList.empty()) {
            Target = nullptr;
            co_await EndOfFrame();
            continue;
        }
        // Held for 0.02 s, then null until the end of the frame, so the nearest enemy is picked
        // afresh each round.
        Target = CastleDefence::PickNearest(enemyCanFireList, transform().position());
        co_await Wait(0.02);
        Target = nullptr;
        co_await EndOfFrame();
    }
}

void FlameTower::OnTriggerStay(Collider* other) {
    GameObject* o = other->gameObject();
    if (!o->CompareTag(Variable::TagEnemy)) return;
    // Stay events repeat while an enemy is inside, so one already listed is not added again.
    if (std::find(enemyCanFireList.begin(), enemyCanFireList.end(), o) == enemyCanFireList.end())
        enemyCanFireList.push_back(o);
}

void FlameTower::OnTriggerExit(Collider* other) { std::erase(enemyCanFireList, other->gameObject()); }

bool FlameTower::PlayerDead() const {
    auto& dead = GameSeams::Get().isPlayerDead;
    return dead && dead();
}

void FlameTower::Update() {
    if (Target) {
        if (GameObject* nozzle = FlameRange ? FlameRange->parent() : nullptr) {
            glm::vec3 d = Target->transform.position() - nozzle->transform.position();
            d.y = 0.0f;
            // An enemy straight above or below leaves no flat direction to turn to, so the nozzle
            // keeps its rotation.
            if (glm::dot(d, d) > 1e-12f) nozzle->transform.SetRotation(LookRotation(d));
        }
        if (canShoot) {
            canShoot = false;
            // One flame routine at a time: one still waiting would put the cycle out of step.
            StopRoutine(flameCor_);
            flameCor_ = StartRoutine(FlameCor(kFlameDamage, kFlameInterval));
        }
    } else if (enemyCanFireList.empty()) {
        // A null Target alone is not enough, since TargetCor also clears it between picks;
        // re-arming then would restart the burn over and over.
        canShoot = true;
    }
}

Routine FlameTower::FlameCor(float flameDamage, float interval) {
    // Tested only between cycles: if the list empties 1 s into a burn, the flame still runs its
    // other 2 s and the 2.5 s pause before the routine ends.
    while (!canShoot && !PlayerDead()) {
        if (FlameRange) FlameRange->SetActive(true);
        if (_fireRange) {
            _fireRange->damage = flameDamage;
            _fireRange->fireRate = interval;
            _fireRange->StartInit();
        }
        if (EfxFire) EfxFire->SetActive(true);
        co_await Wait(kBurnSeconds);
        if (FlameRange) FlameRange->SetActive(false);
        if (EfxFire) EfxFire->SetActive(false);
        co_await Wait(kPauseSeconds);
    }
}

} // namespace fw
