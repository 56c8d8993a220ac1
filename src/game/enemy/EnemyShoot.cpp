/*
 * Launches one pooled bullet per call: it is placed and turned, activated, fired, then sent on its
 * arc, and last the landing spot is marked. If the pool returns no bullet, nothing is shown.
 */
#include "game/enemy/EnemyShoot.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/BulletEnemy.h"
#include "game/enemy/EnemyComponent.h"

namespace fw {

void EnemyShoot::Awake() {
    if (!_enemyComponent) _enemyComponent = gameObject()->GetComponent<EnemyComponent>();
}

void EnemyShoot::Shoot() {
    if (!ObjectPool::ins || !_enemyComponent || !_enemyComponent->Player) return;
    GameObject* shot = ObjectPool::ins->GetPooledBulletEnemy();
    if (!shot) return;

    glm::vec3 origin = posShootOrigin ? posShootOrigin->transform.position() : transform().position();
    shot->transform.SetPosition(origin);
    const GameObject* aim = _enemyComponent->Target ? _enemyComponent->Target : _enemyComponent->Player;
    glm::vec3 facing = aim->transform.position() - origin;
    // Keeps the shot level: from a height of 1.3 to a target 4 units ahead on the ground, (0,
    // -1.3, 4) becomes (0, 0, 4).
    facing.y = 0.0f;
    // Straight above the target no direction is left to normalise, so the previous rotation stays.
    if (glm::length(facing) > 1e-4f) shot->transform.SetRotation(LookRotation(glm::normalize(facing)));

    shot->SetActive(true);
    auto* bullet = shot->GetComponent<BulletEnemy>();
    if (bullet) bullet->Fire();

    // The shot aims where the player stands now, half a unit below the ground, so it always ends on the ground.
    glm::vec3 player = _enemyComponent->Player->transform.position();
    Tweens::Jump(shot->transform, glm::vec3(player.x, -0.5f, player.z), 2.0f, 1, 3.0f);

    GameObject* marker = ObjectPool::ins->GetPooledCrossHair();
    // The bullet is already on its way, so a missing marker does not stop the shot.
    if (!marker) return;
    marker->transform.SetPosition(glm::vec3(player.x, 0.1f, player.z));
    marker->SetActive(true);
    if (bullet) bullet->crossHair = marker;
}

} // namespace fw
