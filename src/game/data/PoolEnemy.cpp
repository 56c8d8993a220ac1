/*
 * Keeps enemies ready for reuse by kind, sharing TakeFromPool and AddPoolCopy with ObjectPool.
 * Start makes the copies and GetPoolEnenyList hands them out, both reaching the lists through
 * KindList, which turns kinds counted from 1 into list positions.
 */
#include "game/data/PoolEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <string>

namespace fw {

void PoolEnemy::Awake() {
    ins = this;
    PooledObjectsListLists.assign(enemyTemplates.size(), {});
}

void PoolEnemy::Start() {
    // The loop runs over list positions, hence the + 1: position 0 is kind 1.
    for (size_t i = 0; i < enemyTemplates.size(); ++i) {
        int count = i < listAmountSpawn.size() ? listAmountSpawn[i] : 0;
        auto& list = KindList(static_cast<int>(i) + 1);
        for (int n = 0; n < count; ++n) AddPoolCopy(list, enemyTemplates[i], *gameObject());
    }
}

void PoolEnemy::OnDestroy() {
    if (ins == this) ins = nullptr;
}

std::vector<GameObject*>& PoolEnemy::KindList(int kind) {
    // The scene may fill the template list after the pool woke.
    if (PooledObjectsListLists.size() < enemyTemplates.size()) PooledObjectsListLists.resize(enemyTemplates.size());
    return PooledObjectsListLists[kind - 1].pooledObjectsList;
}

// The range test must come first, since kind 0 would index position -1.
GameObject* PoolEnemy::GetPoolEnenyList(int kind) {
    if (kind < 1 || kind > static_cast<int>(enemyTemplates.size())) {
        Log::Error("PoolEnemy: no enemy kind " + std::to_string(kind) + " (the scene has kinds 1 to " +
                   std::to_string(enemyTemplates.size()) + ")");
        return nullptr;
    }
    GameObject* o = TakeFromPool(KindList(kind), enemyTemplates[kind - 1], *gameObject());
    if (!o) Log::Error("PoolEnemy: enemy kind " + std::to_string(kind) + " has no template");
    return o;
}

} // namespace fw
