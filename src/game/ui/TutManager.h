#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Routine.h"
#include "game/SeamFills.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Button;
class GameObject;
class UIElement;
class UIManager;

// The first-stages tutorial: one pointer or picture per step, each with a key
// that is 0 until the step is done (or, for the overlay steps, shown). A step
// whose key is 1 is never shown again and the chain goes on past it; one overlay
// step is on screen at a time, and a hide for a step not on screen does nothing.
class TutManager : public Component {
public:
    inline static TutManager* ins = nullptr;

    // UI elements.
    UIElement* tut = nullptr;
    UIElement* tutMovePanel = nullptr;
    UIElement* tutPlayBtn = nullptr;
    UIElement* btnPlay = nullptr;
    UIElement* tutUpgrade = nullptr;
    UIElement* tutInventory = nullptr;
    UIElement* tutMission = nullptr;
    UIElement* tutFixAll = nullptr;
    UIElement* tutAddAi = nullptr;
    // World pointers.
    GameObject* tutRepairDoor = nullptr;
    GameObject* tutBuildBase = nullptr;
    GameObject* tutGotoUpgradeShop = nullptr;
    GameObject* tutUnlockGun = nullptr;
    GameObject* tutBuildCastle = nullptr;

    bool isShowTut = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HideTutMove();
    void ShowTutRepair();
    void HideTutRepair();
    void ShowTutPlayBtn();
    void HideTutPlayBtn();
    void ShowTutBuildBase();
    void HideTutBuilBase();
    void ShowTutToUpgradeShop();
    void HideTutToUpgradeShop();
    void ShowTutUpgrade();
    void HideTutUpagrade();
    void ShowTutUnlockGun();
    void HideTutUnlockGun();
    void ShowTutBuildCastle();
    void HideTutBuildCastle();
    void ShowTutInventory();
    void HideTutInvetory();
    void ShowTutMission();
    void HideTutMission();
    void ShowTutFixAll();
    void HideTutFixAll();
    void ShowTutAddAI();
    void HideTutAddAI();

    // An overlay step is on screen or waiting for its frame.
    bool OverlayTaken() const { return overlay_ != nullptr; }

    // The keys of a finished tutorial: a store given these plays on from stage 1 as
    // a player who has done every step.
    static const std::vector<const char*>& FinishedKeys();
    // Writes them into the store and saves: what tests and tools that press play on a fresh
    // store take, to start past the tutorial.
    static void StoreFinished();

private:
    void ShowOverlay(const char* key, UIElement* picture, bool flagNow);
    void HideOverlay(UIElement* picture);
    Routine ShowOverlayCor(UIElement* picture);
    // Puts the pointer over the first spot of the tag in the scene; false when there is none.
    bool PlaceAt(GameObject* pointer, const char* tag);
    void ShowBtnPlay();
    void FillSeams();

    UIElement* overlay_ = nullptr;
    SeamFills seams_;
    InspectRegistrations inspect_;
};

// The control over the move step: pressed, it ends the step and goes.
class HideTutMove : public Component {
public:
    Button* button = nullptr;

    void Awake() override;
    void OnPointerDown();
};

} // namespace fw

namespace fw {
class Scene;
// The tutorial's pictures in the HUD, its world pointers and its TutManager. Call it
// after the HUD is built, so that the tutorial starts after the HUD does.
TutManager* BuildTutorial(Scene& scene, UIManager& hud);
} // namespace fw
