/*
 * Moves the ally after the character through its NavMeshAgent and turns it by hand, both from
 * Update. The target in enemyMinDistance is written and cleared by AIManager's routines, and the
 * facing follows it; without a target the ally looks at the character, and then only while
 * walking. AIManager's isDie stops the following, while a dead character stops the turning towards
 * a target.
 */
#include "game/ally/AIMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/GameSeams.h"
#include "game/ally/AIManager.h"
#include "game/data/Variable.h"
#include "game/player/PlayerController.h"
#include "game/stage/GameManager.h"

#include <glm/gtc/quaternion.hpp>

namespace fw {
namespace {

constexpr float kTurnRate = 10.0f;
constexpr float kIdleDistance = 1.5f;
constexpr float kCrossFade = 0.1f;
// A new destination only once the character has moved this far: a path query per frame buys nothing.
constexpr float kRepath = 0.1f;

// An unset seam counts as a living character.
bool CharacterDead() {
    auto& dead = GameSeams::Get().isPlayerDead;
    return dead && dead();
}

} // namespace

void AIMove::Awake() {
    ins = this;
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    if (!animator) animator = gameObject()->GetComponent<Animator>();
    if (!aiManager) aiManager = gameObject()->GetComponent<AIManager>();
}

void AIMove::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void AIMove::TurnTowards(const GameObject* what) {
    glm::vec3 look = what->transform.position() - transform().position();
    look.y = 0.0f;
    if (glm::length(look) < 1e-6f) return;
    // The share of the remaining turn made this frame: 0.02 s gives 0.2, and from 0.1 s upwards
    // the clamp holds it at 1, so a slow frame can't turn past the target.
    float t = glm::clamp(Time::deltaTime * kTurnRate, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), LookRotation(look), t));
}

void AIMove::Update() {
    GameObject* player = Player ? Player : GameManager::ins ? GameManager::ins->Player : nullptr;
    if (player && !(aiManager && aiManager->isDie)) {
        glm::vec3 at = player->transform.position();
        if (agent && agent->isActiveAndEnabled() &&
            (!agent->hasPath() || glm::length(agent->destination() - at) > kRepath))
            agent->SetDestination(at);
        if (glm::length(at - transform().position()) <= kIdleDistance) {
            // True while the move animation is the current one, so each cross-fade is requested
            // once per change and not restarted every frame.
            if (canChangeStateMove) {
                if (animator) animator->CrossFadeInFixedTime(Variable::AnimIdle, kCrossFade, 1);
                canChangeStateMove = false;
            }
        } else {
            if (!enemyMinDistance) TurnTowards(player);
            if (!canChangeStateMove) {
                if (animator) animator->CrossFadeInFixedTime(Variable::AnimMove, kCrossFade, 1);
                canChangeStateMove = true;
            }
        }
    }
    if (enemyMinDistance && !CharacterDead()) TurnTowards(enemyMinDistance);
}

bool AIMove::CheckEnemyRaycast() { return PlayerController::ClearSight(*gameObject(), enemyMinDistance, layerWall); }

} // namespace fw
