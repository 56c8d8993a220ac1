/*
 * Turns pointer presses on the world-space panel buttons into purchases. Update passes a fresh
 * press to Tap, which finds the button by a ray from the main camera, closes the one-second gate
 * and lets Press match the button's tag to a UIManager method. The scenario hook set in Awake
 * projects a world point into reference space and ends in the same Tap, so it is held back by the
 * same gate.
 */
#include "game/ui/PopUpManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "game/data/Variable.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/UIManager.h"

namespace fw {
namespace {

// Far enough for any camera of the game; the ray is meant to be unlimited.
constexpr float kRayLength = 1.0e5f;

} // namespace

void PopUpManager::Awake() {
    ins = this;
    ScenarioHooks::Get().tapWorld = [](const glm::vec3& world) {
        if (!ins) return false;
        auto point = ReferencePointOf(world);
        return point && ins->Tap(*point);
    };
}

void PopUpManager::OnDestroy() {
    // A manager that is no longer the current one leaves the hook alone, since it now serves its
    // successor.
    if (ins != this) return;
    ins = nullptr;
    ScenarioHooks::Get().tapWorld = nullptr;
}

void PopUpManager::Start() { layerMask = fw::Layers::WorldButtonMask; }

void PopUpManager::Update() {
    if (Input::PointerPressedThisFrame()) Tap(Input::PointerPosition());
}

std::optional<glm::vec2> PopUpManager::ReferencePointOf(const glm::vec3& world) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    auto window = camera->WorldToWindow(world, UI::WindowSize());
    if (!window) return std::nullopt;
    return UI::WindowToReference(*window);
}

GameObject* PopUpManager::ButtonAt(glm::vec2 referencePoint) const {
    const Camera* camera = Camera::main();
    // layerMask stays 0 until Start, so a tap before then finds no button.
    if (!camera || layerMask == 0) return nullptr;
    const Transform& eye = camera->gameObject()->transform;
    Ray ray = PhysicsWorld::ScreenPointToRay(eye.position(), eye.rotation(), camera->fieldOfView, UI::WindowSize(),
                                             UI::ReferenceToWindow(referencePoint));
    RaycastHit hit;
    if (!PhysicsWorld::Of(*scene()).Raycast(ray, kRayLength, layerMask, &hit) || !hit.collider) return nullptr;
    return hit.collider->gameObject();
}

bool PopUpManager::Tap(glm::vec2 referencePoint) {
    GameObject* button = ButtonAt(referencePoint);
    if (!canTap) return button != nullptr;
    // The gate closes on a tap that hits nothing too: a miss at 0.0 s makes a button tap at 0.6 s
    // do nothing, while one at 1.5 s works.
    canTap = false;
    StartRoutine(AllowTapCor());
    if (button) Press(*button);
    return button != nullptr;
}

Routine PopUpManager::AllowTapCor() {
    co_await Wait(kTapGap);
    canTap = true;
}

void PopUpManager::Press(const GameObject& button) {
    UIManager* ui = UIManager::ins;
    if (!ui) return;
    if (button.CompareTag(Variable::TagButtonUnlockGun)) ui->UnlockGun();
    if (button.CompareTag(Variable::TagButtonUnlockCastle)) ui->BuildCastle();
    if (button.CompareTag(Variable::TagButtonUnlockTrap)) ui->BuildTrap();
    if (button.CompareTag(Variable::TagButtonUnlockFlame)) ui->BuidFlameTower();
    if (button.CompareTag(Variable::TagButtonTryGun)) ui->TryUnlockGun();
}

} // namespace fw
