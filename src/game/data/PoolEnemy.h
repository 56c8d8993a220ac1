#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/data/ObjectPool.h"

#include <vector>

namespace fw {

class GameObject;

// The enemies of a play scene, by kind. Kind k (from 1) is template k - 1; the
// kind is the enemyID of the wave tables and the id of the enemy table. Copies
// are children of the pool's object; taking, growing and reuse follow ObjectPool.
class PoolEnemy : public Component {
public:
    static inline PoolEnemy* ins = nullptr;

    std::vector<Template> enemyTemplates;
    // Copies of each kind made at start, in kind order; a kind past the end makes none.
    std::vector<int> listAmountSpawn;
    std::vector<pooledObjectsListList> PooledObjectsListLists;

    // A free enemy of that kind; nullptr (and an error in the log) for a kind
    // outside the template list or one whose template is empty.
    GameObject* GetPoolEnenyList(int kind);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<GameObject*>& KindList(int kind);
};

} // namespace fw
