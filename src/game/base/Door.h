#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <vector>

namespace fw {

class GameObject;
class SpawnEnemy;

// A breakable door: the last four hit points are four planks.
class Door : public Component {
public:
    GameObject* doorMain = nullptr;
    GameObject* posBuildDoorCor = nullptr;
    Template plankTemplate;
    float hp = 4.0f;
    float hpCurrent = 4.0f;
    bool isOpened = true;
    std::vector<GameObject*> doorPieceList;
    SpawnEnemy* spawnEnemy = nullptr;
    bool canUpdateHp = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One enemy hit; dropped inside the 1.5 s cooldown.
    void UpdateHp(float damage);
    // Repair to full, with four new planks.
    void BuildDoor();

private:
    Routine CooldownCor();
    Routine BuildPlankCor();
    void DropPlank(int index);
    void SetGapOpen(bool open);

    RoutineHandle plankRoutine_;
};

} // namespace fw
