/*
 * Walks and turns the player from the joystick and keeps the firing pose in step with what the
 * player can see. FixedUpdate smooths the stick into a walking direction, moves along it and turns
 * the body to enemyMinDistance, or to the walking direction when there is no target. Update tests
 * the line of sight to that same target and switches between the fire and idle poses. canMove and
 * canFire are latches: true means the walk or fire animation is not the one last requested, so
 * each is asked for only on a change.
 */
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/player/PlayerManager.h"
#include "game/testing/ScenarioHooks.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace fw {
namespace {

constexpr float kEyeHeight = 0.5f;
constexpr float kTurnRate = 10.0f;
constexpr double kTutMoveInterval = 0.02;

// Turns `from` towards `to` by the fraction t of the angle between them while
// the length goes linearly, so the walking direction swings round instead of
// cutting across. A zero end has no direction to turn from or to.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    // Halfway from (0,0,1) to (1,0,0) this gives about (0.71,0,0.71), still of length 1, where a
    // plain mix would shrink to 0.71.
    t = glm::clamp(t, 0.0f, 1.0f);
    float lenFrom = glm::length(from);
    float lenTo = glm::length(to);
    if (lenFrom < 1e-6f || lenTo < 1e-6f) return glm::mix(from, to, t);
    glm::vec3 a = from / lenFrom;
    glm::vec3 b = to / lenTo;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    float cosAngle = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float length = glm::mix(lenFrom, lenTo, t);
    // For nearly parallel directions the cross product is too short to give a usable axis.
    if (angle < 1e-5f) return glm::normalize(glm::mix(a, b, t)) * length;
    glm::vec3 axis = glm::cross(a, b);
    // Opposite directions: any axis across them will do; turn about the vertical.
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(0.0f, 1.0f, 0.0f);
    glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return glm::normalize(turn * a) * length;
}

} // namespace

void PlayerController::Awake() {
    ins = this;
    inspect_.Field("PlayerController.speed", [this] { return speed; });
    inspect_.Field("PlayerController.hasTarget", [this] { return enemyMinDistance != nullptr; });
    // The hook captures this object; OnDestroy clears it, but only while `ins` still points here.
    ScenarioHooks::Get().teleportPlayer = [this](const glm::vec3& point) {
        transform().SetPosition(point);
        return true;
    };
}

void PlayerController::Start() {
    if (!playerManager) playerManager = gameObject()->GetComponent<PlayerManager>();
    if (!mover) mover = gameObject()->GetComponent<CharacterMover>();
}

void PlayerController::OnDestroy() {
    inspect_.Clear();
    if (ins == this) {
        ins = nullptr;
        ScenarioHooks::Get().teleportPlayer = nullptr;
    }
}

void PlayerController::FixedUpdate() { JoyStickMove(); }

// The upper-body pose follows the line of sight every frame; nothing else drives it.
void PlayerController::Update() {
    if (!IsDead()) CheckAnimFire();
}

// Without a playerManager the player counts as alive, and TargetListEmpty reports no targets.
bool PlayerController::IsDead() const { return playerManager && playerManager->isDie; }

bool PlayerController::TargetListEmpty() const { return !playerManager || playerManager->enemyCanFireList.empty(); }

void PlayerController::PlayAnim(const char* state, int layer) {
    if (playerManager) playerManager->PlayAnim(state, layer);
}

void PlayerController::JoyStickMove() {
    // Done before the death test, so a dead player lets go of the target too.
    if (TargetListEmpty()) enemyMinDistance = nullptr;
    if (IsDead()) return;
    const float dt = Time::deltaTime;
    glm::vec2 axes = Input::Joystick();
    v = axes.y;
    h = axes.x;
    if (h != 0.0f || v != 0.0f) {
        if (canMove) {
            PlayAnim(Variable::AnimMove, 1);
            canMove = false;
        }
        // Moves a fraction of the way to the stick each step: with dt 0.02 and rotationPlayer 10,
        // a full push from rest gives 0.2, then 0.36. The clamp stops a long step from
        // overshooting. The values are kept when the stick is released, so the next walk starts
        // from the old ones.
        currentV = glm::mix(currentV, v, glm::clamp(dt * rotationPlayer, 0.0f, 1.0f));
        currentH = glm::mix(currentH, h, glm::clamp(dt * rotationPlayer, 0.0f, 1.0f));
        glm::vec3 direction = glm::vec3(0.0f, 0.0f, 1.0f) * currentV + glm::vec3(1.0f, 0.0f, 0.0f) * currentH;
        float length = glm::length(direction);
        direction.y = 0.0f;
        // Keeping the length lets a lightly pushed stick walk slower; the check avoids normalizing
        // a zero vector.
        if (glm::length(direction) > 1e-6f) direction = glm::normalize(direction) * length;
        if (glm::length(direction) > 1e-6f) {
            currentDirection = SlerpVector(currentDirection, direction, dt * rotationPlayer);
            glm::vec3 step = currentDirection * speed * dt;
            if (mover)
                mover->Move(step);
            else
                transform().Translate(step);
            // With a target the body faces it while the feet still follow the stick, so the player
            // can back away and keep aiming.
            if (!enemyMinDistance) {
                if (glm::length(currentDirection) > 1e-6f) transform().SetRotation(LookRotation(currentDirection));
            } else {
                RotateToTarget(enemyMinDistance);
            }
        }
    } else {
        if (!canMove) {
            PlayAnim(Variable::AnimIdle, 0);
            PlayAnim(Variable::AnimIdle, 1);
            canMove = true;
        }
        if (enemyMinDistance) RotateToTarget(enemyMinDistance);
    }
}

void PlayerController::RotateToTarget(GameObject* target) {
    if (!target) return;
    glm::vec3 look = target->transform.position() - transform().position();
    // Height is dropped so the player stays upright towards a higher or lower target; one straight
    // above or below leaves no direction to turn to.
    look.y = 0.0f;
    if (glm::length(look) < 1e-6f) return;
    // At dt 0.02 each call closes a fifth of the remaining angle, so the turn slows as it nears
    // the target.
    float t = glm::clamp(Time::deltaTime * kTurnRate, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), LookRotation(look), t));
}

// Only layers in wallMask can block the view. No target means no sight, while a target at the same
// position is always seen.
bool PlayerController::ClearSight(GameObject& from, GameObject* target, int wallMask) {
    if (!target) return false;
    glm::vec3 self = from.transform.position();
    glm::vec3 at = target->transform.position();
    float distance = glm::length(at - self);
    if (distance < 1e-6f) return true;
    // The ray starts above the object's position but keeps the direction between the two
    // positions, so it runs parallel to that line and ends the same height above the target.
    glm::vec3 origin = self + glm::vec3(0.0f, kEyeHeight, 0.0f);
    return !PhysicsWorld::Of(*from.scene()).Raycast(origin, glm::normalize(at - self), distance,
                                                    static_cast<uint32_t>(wallMask));
}

// GunController::CanSee uses this test as well, so pose and gun agree on what is visible.
bool PlayerController::CheckEnemyRaycast() { return ClearSight(*gameObject(), enemyMinDistance, layerWall); }

void PlayerController::CheckAnimFire() {
    if (!TargetListEmpty()) {
        // Enemies are listed but none is chosen yet: the current pose is left alone.
        if (!enemyMinDistance) return;
        bool clear = CheckEnemyRaycast();
        if (clear && canFire) {
            PlayAnim(Variable::AnimAK47Fire, 0);
            canFire = false;
        } else if (!clear && !canFire) {
            PlayAnim(Variable::AnimIdle, 0);
            canFire = true;
        }
        return;
    }
    enemyMinDistance = nullptr;
    if (!canFire) {
        PlayAnim(Variable::AnimIdle, 0);
        canFire = true;
    }
}

void PlayerController::CheckTutMove() {
    // Stops an earlier poll first, so repeated calls never leave two running.
    StopRoutine(tutMoveCor_);
    tutMoveCor_ = StartRoutine(checkTutMoveCor());
}

Routine PlayerController::checkTutMoveCor() {
    // Ends only when the stored TutMove value is no longer 0. Until then the hide hook is called
    // at every poll with the stick pushed, so it has to bear repeated calls.
    while (PlayerPrefs::GetInt(Variable::TutMove, 0) == 0) {
        glm::vec2 axes = Input::Joystick();
        if (axes.x != 0.0f || axes.y != 0.0f) {
            if (auto& hide = GameSeams::Get().hideTutMove) hide();
        }
        co_await Wait(kTutMoveInterval);
    }
}

} // namespace fw
