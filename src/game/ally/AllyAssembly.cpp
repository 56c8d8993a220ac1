/*
 * Builds the ally and the drone as object trees and wires their components to each other, then
 * hands both to a BotManager. Both roots are created hidden, and BotManager shows them when they
 * are hired or added. The references set here take precedence, because the components' Awake
 * methods look up only what is still null. Shapes, offsets and parent links matter to the runtime
 * code, which hides, raises or hits single children.
 */
#include "game/ally/AllyAssembly.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Visual.h"
#include "game/ally/AIGunController.h"
#include "game/ally/AIManager.h"
#include "game/ally/AIMove.h"
#include "game/ally/AISkinManager.h"
#include "game/ally/BotManager.h"
#include "game/ally/Drone.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/player/CharacterAssembly.h"

#include <string>

namespace fw {
namespace {

// Height and radius size both the nav agent and the body's trigger capsule, so the room the ally
// needs to walk and the volume that can be hit stay the same.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
// The variants of model 0 that skin ids 8 to 12 wear.
constexpr size_t kVariants = AISkinManager::kLastSkin - AISkinManager::kModelCount + 1;

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 local, bool active = true) {
    GameObject* o = parent.scene()->CreateObject(name, &parent, active);
    o->transform.localPosition = local;
    return o;
}

// Returns the manager on the hidden root; the gun, the skins, the bar and the body are all
// reachable or wired from there.
AIManager* AssembleAlly(Scene& scene, const AllySpec& spec, const glm::vec3& at) {
    GameObject* ai = scene.CreateObject("AI", nullptr, false);
    ai->tag = Variable::TagAIBot;
    ai->transform.SetPosition(at);
    Animator* animator = AddFigureAnimator(*ai);
    auto* manager = ai->AddComponent<AIManager>();
    auto* move = ai->AddComponent<AIMove>();
    auto* skins = ai->AddComponent<AISkinManager>();
    auto* sound = ai->AddComponent<SoundAI>();
    auto* thunder = ai->AddComponent<AudioSource>();
    thunder->clip = "bulletThunderSound";
    thunder->loop = true;
    sound->bulletThunderSound = thunder;
    auto* agent = ai->AddComponent<NavMeshAgent>();
    agent->radius = kRadius;
    agent->height = kHeight;
    agent->speed = 3.0f;
    agent->stoppingDistance = 1.2f;
    // AIMove turns the ally itself, to the character or its target.
    agent->updateRotation = false;

    GameObject* model = Child(*ai, "Model", glm::vec3(0.0f));
    // Asks for five variants, 12 - 8 + 1, one for each id from 8 to 12. With fewer materials
    // CheckSkin would log an error for the highest ids and show model 0.
    SkinFigures figures = AddSkinFigures(*model, *animator, kVariants);
    skins->listNewSKin = figures.models;
    skins->skinnedMeshRenderer = figures.torso;
    skins->listMatSkin = figures.variants;

    // The callback makes the set's controller an AIGunController, and the downcast relies on that.
    auto* gun = static_cast<AIGunController*>(
        AssembleWeaponSet(*ai, [](GameObject& holder) { return holder.AddComponent<AIGunController>(); }));
    HoldWeaponSet(*ai);
    gun->rangeGun->radius = spec.allyRange;
    gun->aiMove = move;
    gun->aiManager = manager;
    gun->soundAI = sound;

    HpBarParts bar = AddHpBar(*ai);
    manager->hpBar = bar.bar;
    manager->hpImage = bar.image;
    manager->dividerTemplate = bar.divider;
    // Both values start full so that the health reads correctly before the first hire; StartInit
    // refills hpCurrent from hp each time.
    manager->hp = spec.hp;
    manager->hpCurrent = spec.hp;
    manager->aiMove = move;
    manager->_aiGunController = gun;
    manager->_AISkinManager = skins;
    manager->Model = model;

    // A sibling of Model, not a child: SetActiveFasle hides Model while this effect plays, and a
    // child would vanish with it. It stays inactive until then.
    GameObject* efx = Child(*ai, "EfxInit", {0.0f, 1.0f, 0.0f}, false);
    auto* particles = efx->AddComponent<ParticleEmitter>();
    particles->color = {0.7f, 0.9f, 1.0f, 1.0f};
    particles->speed = 4.0f;
    manager->EfxInit = efx;

    // Enemy shots that meet this body hurt its parent, so it stays a direct child.
    GameObject* body = Child(*ai, "BodyAIBot", glm::vec3(0.0f));
    body->tag = Variable::TagBodyAIBot;
    body->layer = Layers::Player;
    body->AddComponent<AIBodyManager>()->aiManager = manager;
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->radius = kRadius;
    capsule->height = kHeight;
    // Half the height, 0.9, puts the capsule's middle above the feet, so it reaches from 0 to 1.8.
    capsule->center = {0.0f, kHeight / 2.0f, 0.0f};
    capsule->isTrigger = true;

    move->agent = agent;
    move->animator = animator;
    move->aiManager = manager;
    return manager;
}

DroneController* AssembleDrone(Scene& scene, const AllySpec& spec, const glm::vec3& at) {
    GameObject* drone = scene.CreateObject("Drone", nullptr, false);
    drone->layer = Layers::Player;
    drone->transform.SetPosition(at);
    auto* agent = drone->AddComponent<NavMeshAgent>();
    agent->radius = 0.3f;
    agent->height = 0.6f;
    agent->speed = 4.0f;
    // Keeps it off the character it follows.
    agent->stoppingDistance = 1.5f;
    // Sits on the same object as DroneManager, whose trigger methods turn the overlaps of this
    // sphere into the drone's target list.
    auto* range = drone->AddComponent<SphereCollider>();
    range->isTrigger = true;
    range->radius = spec.droneRange;
    auto* controller = drone->AddComponent<DroneController>();
    auto* manager = drone->AddComponent<DroneManager>();
    controller->agent = agent;
    manager->droneController = controller;

    // The look hangs on a child so that it can hover while the root, moved by the agent, stays on
    // the ground. BotManager's AddDrone shifts this child's local position.
    GameObject* model = Child(*drone, "DroneModel", glm::vec3(0.0f));
    MaterialRef hull = MakeMaterial("DroneHull", {0.25f, 0.28f, 0.32f, 1.0f});
    MaterialRef rotor = MakeMaterial("DroneRotor", {0.75f, 0.78f, 0.82f, 1.0f});
    MaterialRef eye = MakeMaterial("DroneEye", {1.0f, 0.3f, 0.2f, 1.0f}, glm::vec3(0.8f, 0.2f, 0.1f));
    model->AddComponent<MeshRenderer>(Primitive::Box, hull)->size = {0.45f, 0.16f, 0.45f};
    // The rotors' height of 0.08 is half the hull's 0.16, which puts them level with its top face.
    const glm::vec3 corners[4] = {{0.3f, 0.08f, 0.3f}, {-0.3f, 0.08f, 0.3f}, {0.3f, 0.08f, -0.3f}, {-0.3f, 0.08f, -0.3f}};
    for (int i = 0; i < 4; ++i)
        Child(*model, "Rotor" + std::to_string(i), corners[i])
            ->AddComponent<MeshRenderer>(Primitive::Cylinder, rotor)
            ->size = {0.3f, 0.02f, 0.3f};
    Child(*model, "Eye", {0.0f, -0.02f, 0.23f})->AddComponent<MeshRenderer>(Primitive::Sphere, eye)->size = {
        0.1f, 0.1f, 0.1f};
    controller->model = model;
    // Under the model, so the muzzle rises with the hover. At 0.35 forward it lies ahead of the
    // eye at 0.23.
    controller->akShootPosOrigin = Child(*model, "akShootPosOrigin", {0.0f, 0.0f, 0.35f});
    return controller;
}

} // namespace

BotManager* AssembleAllies(Scene& scene, const AllySpec& spec, const glm::vec3& allyStart,
                           const glm::vec3& droneStart) {
    // An object of its own, not a parent of the two, so hiding the ally or the drone leaves the
    // manager running.
    auto* bots = scene.CreateObject("BotManager")->AddComponent<BotManager>();
    bots->_aiManager = AssembleAlly(scene, spec, allyStart);
    bots->AI = bots->_aiManager->gameObject();
    bots->_droneController = AssembleDrone(scene, spec, droneStart);
    bots->Drone = bots->_droneController->gameObject();
    return bots;
}

} // namespace fw
