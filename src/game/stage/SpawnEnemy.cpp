/*
 * A spawn point that lists itself with the spawn manager from Start until it is destroyed. For
 * each request it takes an enemy from the shared pool, places it, sets its stats and gives it a
 * first target. Each enemy handed out goes into listEnemy, which EnemyAttackPlayer later walks to
 * redirect the active ones.
 */
#include "game/stage/SpawnEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/random/Random.h"
#include "game/base/Door.h"
#include "game/data/PoolEnemy.h"
#include "game/enemy/EnemyComponent.h"
#include "game/stage/EnemySpawnManager.h"

#include <string>

namespace fw {

void SpawnEnemy::Start() {
    door = gameObject()->GetComponent<Door>();
    if (EnemySpawnManager::ins)
        EnemySpawnManager::ins->listSpawnEnemy.push_back(this);
}

void SpawnEnemy::OnDestroy() {
    if (EnemySpawnManager::ins)
        EnemySpawnManager::ins->RemoveSpawnPoint(this);
}

void SpawnEnemy::CreateEnemy(int indexEnemy, float hp, float damage, float speed, float coin, float gem) {
    if (!PoolEnemy::ins) {
        Log::Error("SpawnEnemy: no enemy pool in the scene");
        return;
    }
    GameObject* enemy = PoolEnemy::ins->GetPoolEnenyList(indexEnemy);
    if (!enemy)
        return;
    auto* e = enemy->GetComponent<EnemyComponent>();
    if (!e) {
        Log::Error("SpawnEnemy: the template of enemy kind " + std::to_string(indexEnemy) + " has no EnemyComponent");
        return;
    }
    // The position comes from enemyParent when set, otherwise from this object, with up to 2 units
    // of random shift along x so enemies do not all appear on one spot.
    glm::vec3 at = enemyParent ? enemyParent->transform.position() : transform().position();
    at.x += Random::Range(-2.0f, 2.0f);
    enemy->transform.SetPosition(at);
    enemy->SetActive(true);
    e->hp = hp;
    e->damageEnemy = damage;
    if (e->agent)
        e->agent->speed = speed;
    e->speed = speed;
    e->coin = coin;
    e->gem = gem;
    e->id = indexEnemy;
    // Runs once the stats above are in place and before a target is chosen.
    e->SpawnInit();
    listEnemy.push_back(enemy);
    // A point without a door has nothing to beat on.
    if (!door || door->isOpened)
        e->AttackPlayer();
    else
        e->AttackDoor(gameObject());
}

void SpawnEnemy::EnemyAttackPlayer() {
    for (GameObject* enemy : listEnemy) {
        // Enemies switched off since they spawned are still in the list, so they are passed over.
        if (!enemy->activeInHierarchy())
            continue;
        if (auto* e = enemy->GetComponent<EnemyComponent>())
            e->AttackPlayer();
    }
}

} // namespace fw
