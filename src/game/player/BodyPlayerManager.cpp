/*
 * Calls CheckHp with 1 on the linked PlayerManager when a collider tagged as an enemy bomb enters.
 */
#include "game/player/BodyPlayerManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/data/Variable.h"
#include "game/player/PlayerManager.h"

namespace fw {

void BodyPlayerManager::OnTriggerEnter(Collider* other) {
    if (playerManager && other->gameObject()->CompareTag(Variable::TagEnemyBomb)) playerManager->CheckHp(1.0f);
}

} // namespace fw
