#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Visual.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/player/BodyPlayerManager.h"
#include "game/player/CharacterAssembly.h"
#include "game/player/CheckPosFoot.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/player/SkinManager.h"

#include <array>
#include <string>

namespace fw {
namespace {

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
// The capsule floats this much above the ground so that standing is not a contact.
constexpr float kGroundGap = 0.05f;
constexpr float kBarHeight = 2.3f;
constexpr glm::vec3 kBarSize{1.0f, 0.14f, 0.02f};
constexpr float kReviveBlastRadius = 3.0f;

// Model colours of skins 0 to 7, then the material variants of model 0 for skins 8 to 13.
constexpr std::array<glm::vec4, 8> kModelColours = {{
    {0.20f, 0.45f, 0.90f, 1.0f},
    {0.30f, 0.75f, 0.35f, 1.0f},
    {0.45f, 0.55f, 0.25f, 1.0f},
    {0.95f, 0.95f, 0.95f, 1.0f},
    {0.80f, 0.35f, 0.15f, 1.0f},
    {0.55f, 0.20f, 0.20f, 1.0f},
    {0.95f, 0.80f, 0.20f, 1.0f},
    {0.35f, 0.35f, 0.40f, 1.0f},
}};
constexpr std::array<glm::vec4, 6> kVariantColours = {{
    {0.85f, 0.72f, 0.45f, 1.0f},
    {0.85f, 0.92f, 1.00f, 1.0f},
    {0.20f, 0.40f, 0.15f, 1.0f},
    {0.10f, 0.10f, 0.15f, 1.0f},
    {0.60f, 0.60f, 0.65f, 1.0f},
    {0.70f, 0.10f, 0.70f, 1.0f},
}};

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 local, bool active = true) {
    GameObject* o = parent.scene()->CreateObject(name, &parent, active);
    o->transform.localPosition = local;
    return o;
}

Animator* AddAnimator(GameObject& player) {
    auto* animator = player.AddComponent<Animator>(2);
    // Idle first: the entry state of both layers.
    animator->AddState(Animator::State(Variable::AnimIdle, 1.0f, true));
    animator->AddState(Animator::State(Variable::AnimMove, 0.8f, true));
    animator->AddState(Animator::State(Variable::AnimAK47Fire, 0.3f, true));
    animator->AddState(Animator::State(Variable::AnimFallStart, 1.0f, false));
    animator->AddState(Animator::State(Variable::AnimFallEnd, 0.5f, false));
    return animator;
}

void AddBar(GameObject& player, PlayerManager& manager) {
    GameObject* bar = Child(player, "HpBar", {0.0f, kBarHeight, 0.0f});
    auto* back = bar->AddComponent<MeshRenderer>(Primitive::Box, MakeMaterial("HpBack", {0.1f, 0.1f, 0.1f, 0.8f}));
    back->size = kBarSize;
    // The fill grows from the bar's right end, so a fill of w covers w of its width.
    GameObject* fillPivot = Child(*bar, "HpImage", {kBarSize.x / 2.0f, 0.0f, -0.01f});
    MaterialRef green = MakeMaterial("HpFill", {0.2f, 0.85f, 0.3f, 1.0f});
    auto* fill = fillPivot->AddComponent<MeshRenderer>(Primitive::Box, green);
    fill->size = kBarSize;
    fill->offset = {-kBarSize.x / 2.0f, 0.0f, 0.0f};
    manager.hpBar = bar;
    manager.hpImage = fillPivot;
    MaterialRef mark = MakeMaterial("HpDivider", {0.05f, 0.05f, 0.05f, 1.0f});
    manager.dividerTemplate = Template{"HpDivider", [mark](GameObject& root) {
                                           auto* r = root.AddComponent<MeshRenderer>(Primitive::Box, mark);
                                           r->size = {0.02f, kBarSize.y, kBarSize.z * 1.5f};
                                       }};
}

void AddReviveEffects(GameObject& player, PlayerManager& manager) {
    GameObject* glow = Child(player, "ReviveEfx", {0.0f, 0.5f, 0.0f}, false);
    auto* particles = glow->AddComponent<ParticleEmitter>();
    particles->color = {1.0f, 0.95f, 0.6f, 1.0f};
    particles->loop = true;
    manager.reviveEfx = glow;

    GameObject* blast = Child(player, "ReviveBombEfx", {0.0f, 0.5f, 0.0f}, false);
    blast->tag = Variable::TagRevivePlayer;
    blast->layer = Layers::Player;
    auto* ring = blast->AddComponent<ParticleEmitter>();
    ring->color = {1.0f, 0.6f, 0.2f, 1.0f};
    ring->speed = 6.0f;
    auto* volume = blast->AddComponent<SphereCollider>();
    volume->radius = kReviveBlastRadius;
    volume->isTrigger = true;
    volume->SetEnabled(false);
    manager.reviveBombEfx = blast;
}

void AddTriggers(GameObject& player, PlayerManager& manager) {
    GameObject* foot = Child(player, "Foot", {0.0f, 0.15f, 0.0f});
    foot->layer = Layers::Player;
    foot->AddComponent<CheckPosFoot>();
    auto* footVolume = foot->AddComponent<BoxCollider>();
    footVolume->size = {0.5f, 0.3f, 0.5f};
    footVolume->isTrigger = true;

    GameObject* body = Child(player, "BodyPlayer", {0.0f, 0.0f, 0.0f});
    body->tag = Variable::TagBodyPlayer;
    body->layer = Layers::Player;
    body->AddComponent<BodyPlayerManager>()->playerManager = &manager;
    auto* bodyVolume = body->AddComponent<CapsuleCollider>();
    bodyVolume->radius = kRadius;
    bodyVolume->height = kHeight;
    bodyVolume->center = {0.0f, kHeight / 2.0f, 0.0f};
    bodyVolume->isTrigger = true;
}

void AddSkins(GameObject& player, SkinManager& skins) {
    GameObject* root = Child(player, "Skins", glm::vec3(0.0f));
    for (size_t i = 0; i < kModelColours.size(); ++i) {
        std::string name = "Skin" + std::to_string(i);
        GameObject* model = Child(*root, name, glm::vec3(0.0f), false);
        auto* mesh = model->AddComponent<MeshRenderer>(Primitive::Capsule, MakeMaterial(name, kModelColours[i]));
        mesh->size = {2.0f * kRadius, kHeight, 2.0f * kRadius};
        mesh->offset = {0.0f, kHeight / 2.0f, 0.0f};
        skins.listNewSKin.push_back(model);
        if (i == 0) skins.skinnedMeshRenderer = mesh;
    }
    for (size_t i = 0; i < kVariantColours.size(); ++i) {
        std::string name = "Skin" + std::to_string(i + kModelColours.size());
        skins.listMatSkin.push_back(MakeMaterial(name, kVariantColours[i]));
    }
}

} // namespace

void AssembleCharacterBody(GameObject& player) {
    player.layer = Layers::Player;
    auto* mover = player.AddComponent<CharacterMover>();
    mover->radius = kRadius;
    mover->height = kHeight;
    mover->center = {0.0f, kHeight / 2.0f + kGroundGap, 0.0f};
    Animator* animator = AddAnimator(player);

    auto* controller = player.AddComponent<PlayerController>();
    controller->mover = mover;
    auto* manager = player.AddComponent<PlayerManager>();
    manager->animatorMan = animator;
    manager->_playerController = controller;
    controller->playerManager = manager;
    AddBar(player, *manager);
    AddReviveEffects(player, *manager);
    AddTriggers(player, *manager);

    auto* skins = player.AddComponent<SkinManager>();
    skins->_playerManager = manager;
    skins->_playerController = controller;
    AddSkins(player, *skins);
}

} // namespace fw
