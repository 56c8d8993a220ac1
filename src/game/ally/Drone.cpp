/*
 * Lets the drone follow the character, choose a target and fire pooled shots at it. DroneManager's
 * trigger methods keep the stage's drone list, and its routine puts the nearest entry into the
 * controller's Target. DroneController's Update starts the firing routine when a target appears.
 * The flag canShoot works as a latch: false while firing is under way, true again once Target is
 * null, which also ends the routine.
 */
#include "game/ally/Drone.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameSeams.h"
#include "game/data/ObjectPool.h"
#include "game/ally/TargetList.h"
#include "game/data/Variable.h"
#include "game/projectile/Bullet.h"
#include "game/stage/GameManager.h"

#include <algorithm>

namespace fw {
namespace {

constexpr double kTargetInterval = 0.02;
constexpr glm::vec3 kLift{0.0f, 0.5f, 0.0f};
constexpr float kRepath = 0.1f;

bool CharacterDead() {
    auto& dead = GameSeams::Get().isPlayerDead;
    return dead && dead();
}

std::vector<GameObject*>* TargetList() { return GameManager::ins ? &GameManager::ins->listEnemyODrone : nullptr; }

// Turned about the vertical only, towards `to`; nothing when it lies straight above or below.
void FaceFlat(Transform& t, const glm::vec3& to) {
    glm::vec3 d = to - t.position();
    d.y = 0.0f;
    if (glm::dot(d, d) > 1e-12f) t.SetRotation(LookRotation(d));
}

} // namespace

void DroneController::Awake() {
    ins = this;
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
}

void DroneController::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void DroneController::Update() {
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    // startFollow stays false during the flight in, until BotManager's tween completes.
    if (startFollow && player && agent && agent->isActiveAndEnabled()) {
        glm::vec3 at = player->transform.position();
        if (!agent->hasPath() || glm::length(agent->destination() - at) > kRepath) agent->SetDestination(at);
    }
    if (!Target) {
        canShoot = true;
    } else if (canShoot) {
        // If the target is lost and found again within one firing pause, the old routine wakes to
        // a false canShoot and would go on beside the new one; hence the stop before the start.
        canShoot = false;
        // The firing only: the target choice is the manager's and goes on.
        StopAllRoutines();
        StartRoutine(FireCor());
    }
}

// A death ends the routine with canShoot still false, so after a revive the drone
// waits for its list to empty once before it fires again.
Routine DroneController::FireCor() {
    while (!canShoot && !CharacterDead()) {
        // Target is read anew for each shot, so a change of target needs no new routine.
        if (Target) Shoot(Target->transform.position());
        co_await Wait(kInterval);
    }
}

void DroneController::Shoot(const glm::vec3& at) {
    FaceFlat(transform(), at);
    GameObject* shot = ObjectPool::ins ? ObjectPool::ins->GetPooledBullet(kShotKind) : nullptr;
    if (!shot) {
        if (!warnedEmptyPool_) Log::Warn("DroneController: no plain shot in the pool; the drone skips its shots");
        warnedEmptyPool_ = true;
        return;
    }
    Transform& t = shot->transform;
    t.SetPosition(akShootPosOrigin ? akShootPosOrigin->transform.position() : transform().position());
    // Needs the position set just before, since the heading is measured from it. Both are done
    // while the shot is still hidden.
    FaceFlat(t, at);
    shot->SetActive(true);
    if (auto* bullet = shot->GetComponent<Bullet>()) {
        bullet->damge = kDamage;
        bullet->Fire();
    }
    ++shots;
    // The push aims half a unit above the target's position, although the shot is turned only
    // flat: from (0, 1, 0) to a target at (4, 0, 0) the direction is (4, -0.5, 0). The length test
    // below keeps normalize from dividing by zero.
    glm::vec3 d = at + kLift - t.position();
    if (auto* body = shot->GetComponent<Rigidbody>(); body && glm::dot(d, d) > 1e-12f)
        body->AddForce(kForce * glm::normalize(d));
}

void DroneManager::Awake() {
    ins = this;
    if (!droneController) droneController = gameObject()->GetComponent<DroneController>();
}

void DroneManager::Start() { StartRoutine(CheckEnemyInRange()); }

void DroneManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

Routine DroneManager::CheckEnemyInRange() {
    while (true) {
        std::vector<GameObject*>* list = TargetList();
        if (!list || list->empty()) {
            if (droneController) droneController->Target = nullptr;
            // The wait gives the frame back; without it an empty list would keep this loop
            // spinning forever.
            co_await EndOfFrame();
            continue;
        }
        GameObject* candidate = NearestOf(*list, transform().position());
        if (droneController) droneController->Target = candidate;
        co_await Wait(kTargetInterval);
        co_await EndOfFrame();
    }
}

// Stay, not enter, so an enemy already inside the sphere is offered again after the list has been
// emptied.
void DroneManager::OnTriggerStay(Collider* other) {
    if (std::vector<GameObject*>* list = TargetList()) ListIfEnemy(*list, other->gameObject());
}

// Runs for whatever leaves the sphere; std::erase removes every matching entry and does nothing
// when there is none.
void DroneManager::OnTriggerExit(Collider* other) {
    if (std::vector<GameObject*>* list = TargetList()) std::erase(*list, other->gameObject());
}

} // namespace fw
