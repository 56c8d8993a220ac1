#pragma once

#include "engine/core/Component.h"
#include "game/base/BaseData.h"

#include <array>
#include <vector>

namespace fw {

class DoorUpdate;
class GameObject;

// One room of the base. Each of its four sides shows one variant child:
// 0 door, 1 plain side, 2 passage, 3 door upgrade spot.
class BaseTower : public Component {
public:
    static constexpr int kDoor = 0;
    static constexpr int kPlain = 1;
    static constexpr int kPassage = 2;
    static constexpr int kUpgradeSpot = 3;

    GameObject* baseTop = nullptr;
    GameObject* baseBot = nullptr;
    GameObject* baseLeft = nullptr;
    GameObject* baseRight = nullptr;
    GameObject* top = nullptr;
    GameObject* bot = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* topActive = nullptr;
    GameObject* botActive = nullptr;
    GameObject* leftActive = nullptr;
    GameObject* rightActive = nullptr;
    int topIndex = 0;
    int botIndex = 0;
    int leftIndex = 0;
    int rightIndex = 0;
    bool isActive = false;
    std::vector<DoorUpdate*> listDoorUpdate;
    GameObject* buildBaseEfx = nullptr;

    void Awake() override;

    void LoadBaseData(int topIndex, int botIndex, int leftIndex, int rightIndex, bool isActive,
                      const ListDoorUpdate& listDoorUpdateData);
    // Every side whose neighbour is built becomes a passage; its door and spawn point leave play.
    void UpdateDoorAfterUpdate();

    // The side objects, neighbours and shown variants in the order top, bottom, left, right.
    struct SideRef {
        GameObject*& side;
        GameObject*& neighbour;
        GameObject*& shown;
        int& index;
    };
    std::array<SideRef, 4> Sides();

private:
    void ShowVariant(SideRef side, int index);
};

} // namespace fw
