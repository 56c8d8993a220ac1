#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"

#include <vector>

namespace fw {

class SpawnEnemy;
struct SpawnLogicData;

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

private:
    Routine SpawnCor(SpawnEnemy* point, SpawnLogicData row, int count);
    InspectRegistrations inspect_;
};

} // namespace fw
