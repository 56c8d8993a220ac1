#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"

#include <vector>

namespace fw {

class SpawnEnemy;

// The normal-mode wave spawner and the stage-end rule.
class EnemySpawnManager : public Component {
public:
    inline static EnemySpawnManager* ins = nullptr;

    int AmountEnemy = 0;
    std::vector<SpawnEnemy*> listSpawnEnemy;
    float coinAdd = 0.0f;
    float gemAdd = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Task<> StartStage();
    Task<> CheckEnemyCount();
    void RemoveSpawnPoint(SpawnEnemy* point);

    // How many of a row's `amount` enemies each of `points` spawn points gets, in list order.
    static std::vector<int> SplitRow(int amount, int points);

private:
    // Tells the HUD that the stage it started is not coming.
    static void NotStarted();
    Routine SpawnCor(SpawnEnemy* point, SpawnLogicData row, int count);
    // Whether the enemy pool can make that kind; a row of a kind it cannot make is left out.
    static bool CanSpawnKind(int kind);
    InspectRegistrations inspect_;
};

} // namespace fw
