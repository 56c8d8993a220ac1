#pragma once

#include "engine/core/Task.h"
#include "game/player/GunController.h"

namespace fw {

class AIManager;
class AIMove;
class SoundAI;

// The allied gunner's weapon set: the character's routines, described for this holder.
// A gun drawn at every start; no cool-down gate, no bomb, no shop.
class AIGunController : public GunController {
public:
    inline static AIGunController* ins = nullptr;

    SoundAI* soundAI = nullptr;
    AIMove* aiMove = nullptr;
    AIManager* aiManager = nullptr;

    // Draws a gun id from 1 to 19 and takes it up.
    Task<> Init();
    // Takes up gun `id`: its model, and its row for the range.
    Task<> SetGun(int id);
    // The rows the ally fires by: the character's, with gun 8, 14 and 18 its own.
    static const GunRow& RowOfAI(int id);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr int kLastDrawnGun = 19;
};

} // namespace fw
