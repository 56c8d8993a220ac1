#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "game/SeamFills.h"
#include "game/data/Records.h"

#include <vector>

namespace fw {

class BaseTower;
class CastleDefence;
class Door;
class FlameTower;
class GameObject;
class ItemUnlockGun;
class ShopUpgrade;
class TrapBase;

// The base of the current theme: its rooms, its doors and the switch between
// a stage in play and the time between stages.
class TowerManager : public Component {
public:
    inline static TowerManager* ins = nullptr;

    std::vector<BaseTower*> listBaseTower;
    std::vector<Door*> listDoor;
    CastleDefence* castleDefence = nullptr;
    TrapBase* trapBase = nullptr;
    ItemUnlockGun* itemUnlockGun = nullptr;
    std::vector<CastleDefence*> lisCastleDefence;
    std::vector<FlameTower*> listFlameTower;
    std::vector<ShopUpgrade*> shopUpgradeList;
    float gemToFixAll = 0.0f;
    std::vector<UpgradeTowerData> listUpgradeTowerData;
    bool isStartGame = false;
    // How many turret and trap site ids the worlds hold together (ids run across the worlds),
    // so scenarios can name any of them and read null for one of another world.
    int castleIdCount = 0;
    int trapIdCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartTurn();
    void EndTurn();
    void UpdateAllBase();
    void CheckFixAllDoor();
    void FixAllDoor();
    void TurnOfPosRepairDoor(bool show);
    void CheckRepairIndicator();

    // A door side that stopped showing: its door and spawn point leave play.
    void TakeOutOfPlay(GameObject* doorSide);
    void RemoveDoor(Door* door);
    int BrokenDoorCount() const;

private:
    Task<> LoadUpgradeTowerData();
    void InspectDefences();
    InspectRegistrations inspect_;
    SeamFills seams_;
};

} // namespace fw
