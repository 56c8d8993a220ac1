#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "game/SeamFills.h"

namespace fw {

class Animator;
class GameObject;

// The chest in the base that hands the player the drone, once for good.
class ChestUnlockDrone : public Component {
public:
    inline static ChestUnlockDrone* ins = nullptr;

    Animator* animator = nullptr;
    GameObject* EfxUnlock = nullptr;
    GameObject* EfxCollideGround = nullptr;
    GameObject* EfxSight = nullptr;
    // How often the chest handed out the drone in this scene, for scenarios and tests.
    int opened = 0;

    void UnlockDrone();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    SeamFills seams_;
    InspectRegistrations inspect_;
};

// A weapon pedestal: the weapon the player may buy for gems (or try after a
// video) in the base; bought, it retires for good.
class ItemUnlockGun : public Component {
public:
    int idGun = 0;
    GameObject* model = nullptr;
    GameObject* efxActive = nullptr;

    // Retires the pedestal: its weapon is bought and in hand.
    void CheckState();
    bool retired() const { return retired_; }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine RetireCor();
    bool retired_ = false;
};

// A stat-upgrade stand: its spot exists only between stages, and it cowers while a stage runs.
class ShopUpgrade : public Component {
public:
    Animator* animator = nullptr;
    GameObject* posUpgrade = nullptr;

    void StartScare();
    void EndScare();
    void HidePosUpgrade(bool show);
    // The base's stage turn: scared with its spot hidden while a stage is in play.
    void Turn(bool stageInPlay);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine ScareCor(const char* first, double wait, const char* then);
    RoutineHandle scareCor_;
};

} // namespace fw
