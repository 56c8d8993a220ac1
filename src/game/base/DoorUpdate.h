#pragma once

#include "engine/core/Component.h"

namespace fw {

class GameObject;
class WorldText;

// A door upgrade spot: a coin wall that builds the room across its side once
// its price has been deposited exactly.
class DoorUpdate : public Component {
public:
    int coinCountToUpdateTotal = 0;
    int coinCountToUpdateCurrent = 0;
    bool isEnoughToUpdate = false;
    GameObject* baseUpdate = nullptr;
    GameObject* CirCleCoin = nullptr;
    GameObject* wallUpdate = nullptr;
    // Fill bar; its drawn size is its local scale (1, deposited / price).
    GameObject* slideComplete = nullptr;
    WorldText* coinCountTpUpdateText = nullptr;

    void Start() override;

    // One deposit from the player's wallet; the caller never passes more than is missing.
    void UpdateCoin(int coinAdd);
    void ShowCoinCurrent(int coinCurrent, int coinTotal);
    // Ready for deposits: ring shown, wall tagged for the player's touch.
    void EndGame();
    // A spot loaded fully paid (the game stopped while it was being built): its room is built now.
    void BuildPaid();

private:
    Routine BuildCor();
    void BuildRoom();
    void ShowFill(int coinCurrent, int coinTotal);
};

} // namespace fw
