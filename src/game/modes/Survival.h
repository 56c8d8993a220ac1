#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"
#include "game/modes/ModeCommon.h"
#include "game/modes/ModeRules.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class GameObject;
class TargetIndicator;

// The survival run's singleton: the character, the in-mode upgrade levels and the two pickups.
class ModeSurvivorManaager : public Component {
public:
    inline static ModeSurvivorManaager* ins = nullptr;

    GameObject* Player = nullptr;
    int levelDamege = 1;
    int levelFirerate = 1;
    int levelHealth = 1;
    int levelSpeed = 1;
    Template itemBoombTemplate;
    Template itemHealthTemplate;
    bool isExistItemBoomb = false;
    bool isExistItemHealth = false;
    // Half the edge of the walled field: an enemy put back near the player stays inside it.
    float fieldBound = 1e6f;

    // Type 0 is the bomb item, any other the health item.
    GameObject* SpawnItem(int type, float x, float y, float z);
    // An item 3 units ahead of the character, when none of its kind lies on the field.
    void SpawnHealthItemAhead();
    void SpawnBombItemAhead();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SpawnAhead(int type);
    SeamFills seams_;
    InspectRegistrations inspect_;
};

// Survival waves: table rows by wave, tougher past the table's last wave, from the four
// edge anchors of the field, and the wave end that opens the upgrade panel.
class SpawnSurvivorManger : public Component {
public:
    inline static SpawnSurvivorManger* ins = nullptr;

    int waveCurrent = 1;
    float AmountEnemy = 0.0f;
    float totalEnemy = 0.0f;
    std::vector<GameObject*> listDirection;
    float speedAdd = 0.0f;
    float healthAdd = 1.0f;

    Task<> SpawnWaveEnemy();
    // One enemy of the wave is gone (killed, or one that could never be made).
    void CheckEnemyCurrent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine RowCor(LogicSpawnSurvivalData row);
    void SpawnOne(const LogicSpawnSurvivalData& row);
    void ShowProgress();
    void WaveCleared();
    SeamFills seams_;
    InspectRegistrations inspect_;
};

// On every survival enemy: once a second, an enemy that strayed too far from the player
// is put back near it, on the navmesh.
class EnemyModeSurvivor : public Component {
public:
    GameObject* Player = nullptr;

    void KeepNear();

    void OnEnable() override;

private:
    Routine KeepNearCor();
};

// A survival pickup and its off-screen indicator.
class ItemSurvival : public Component {
public:
    TargetIndicator* Itemindicator = nullptr;

    void SetOffItemIndicator();
};

} // namespace fw
