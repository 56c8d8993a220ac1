/*
 * Builds the character's body from simple shapes on one anchor object and hands the pieces to the
 * components that run it. AssembleCharacterBody is the player's entry: it adds the mover,
 * Animator, controller and manager first, because the later steps store pointers to them or write
 * into them. AddFigureAnimator, AddHpBar and AddSkinFigures use none of the player's own
 * components, so another figure can be built from them. All eight models take their pose from the
 * one Animator and start inactive.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/FigureBuilder.h"
#include "engine/anim/FigurePose.h"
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

#include <algorithm>
#include <array>
#include <string>

namespace fw {
namespace {

// Height and radius serve both the mover's capsule and the body trigger, so what blocks the
// character and what can be hit keep one size.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.4f;
// The capsule floats this much above the ground so that standing is not a contact.
constexpr float kGroundGap = 0.05f;
// Half a unit above the top of the 1.8 high body.
constexpr float kBarHeight = 2.3f;
constexpr glm::vec3 kBarSize{1.0f, 0.14f, 0.02f};
// Measured from a centre 0.5 above the anchor, so at the anchor's own height the blast reaches
// about 2.96.
constexpr float kReviveBlastRadius = 3.0f;
constexpr float kRimLight = 0.85f;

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

// The child is created through the parent's scene, so the parent must already be in one. The
// position is relative to the parent.
GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 local, bool active = true) {
    GameObject* o = parent.scene()->CreateObject(name, &parent, active);
    o->transform.localPosition = local;
    return o;
}

} // namespace

// Two layers let the legs walk while the arms fire. AddModel maps these same state names to
// motions, so a state added or renamed here needs its mapping changed there.
Animator* AddFigureAnimator(GameObject& player) {
    auto* animator = player.AddComponent<Animator>(2);
    // Idle first: the entry state of both layers.
    animator->AddState(Animator::State(Variable::AnimIdle, 1.0f, true));
    animator->AddState(Animator::State(Variable::AnimMove, 0.8f, true));
    animator->AddState(Animator::State(Variable::AnimAK47Fire, 0.3f, true));
    animator->AddState(Animator::State(Variable::AnimFallStart, 1.0f, false));
    animator->AddState(Animator::State(Variable::AnimFallEnd, 0.5f, false));
    return animator;
}

// The pieces are returned rather than stored, so the caller chooses the component that runs the
// bar. No divider is created here, only the template for making them.
HpBarParts AddHpBar(GameObject& player) {
    HpBarParts parts;
    GameObject* bar = Child(player, "HpBar", {0.0f, kBarHeight, 0.0f});
    auto* back = bar->AddComponent<MeshRenderer>(Primitive::Box, MakeMaterial("HpBack", {0.1f, 0.1f, 0.1f, 0.8f}));
    back->size = kBarSize;
    // The fill grows from the bar's right end, so a fill of w covers w of its width.
    GameObject* fillPivot = Child(*bar, "HpImage", {kBarSize.x / 2.0f, 0.0f, -0.01f});
    MaterialRef green = MakeMaterial("HpFill", {0.2f, 0.85f, 0.3f, 1.0f});
    auto* fill = fillPivot->AddComponent<MeshRenderer>(Primitive::Box, green);
    fill->size = kBarSize;
    // The box hangs to the left of its pivot, which sits at x 0.5 on the bar. At scale 1 it spans
    // -0.5 to 0.5 and covers the backing; at scale 0.4 it spans 0.1 to 0.5.
    fill->offset = {-kBarSize.x / 2.0f, 0.0f, 0.0f};
    parts.bar = bar;
    parts.image = fillPivot;
    // Made once and captured by value, so the marks share one material and the template still
    // works after this function has returned.
    MaterialRef mark = MakeMaterial("HpDivider", {0.05f, 0.05f, 0.05f, 1.0f});
    parts.divider = Template{"HpDivider", [mark](GameObject& root) {
                                 auto* r = root.AddComponent<MeshRenderer>(Primitive::Box, mark);
                                 r->size = {0.02f, kBarSize.y, kBarSize.z * 1.5f};
                             }};
    return parts;
}

namespace {

void AddBar(GameObject& player, PlayerManager& manager) {
    HpBarParts parts = AddHpBar(player);
    manager.hpBar = parts.bar;
    manager.hpImage = parts.image;
    manager.dividerTemplate = parts.divider;
}

void AddReviveEffects(GameObject& player, PlayerManager& manager) {
    GameObject* glow = Child(player, "ReviveEfx", {0.0f, 0.5f, 0.0f}, false);
    auto* particles = glow->AddComponent<ParticleEmitter>();
    particles->color = {1.0f, 0.95f, 0.6f, 1.0f};
    particles->loop = true;
    manager.reviveEfx = glow;

    GameObject* blast = Child(player, "ReviveBombEfx", {0.0f, 0.5f, 0.0f}, false);
    // The tag is on the object that carries the volume, so whatever overlaps it can tell the blast
    // from the character's body trigger.
    blast->tag = Variable::TagRevivePlayer;
    blast->layer = Layers::Player;
    auto* ring = blast->AddComponent<ParticleEmitter>();
    ring->color = {1.0f, 0.6f, 0.2f, 1.0f};
    ring->speed = 6.0f;
    auto* volume = blast->AddComponent<SphereCollider>();
    volume->radius = kReviveBlastRadius;
    volume->isTrigger = true;
    // The object is inactive and its collider is disabled too. Showing the effect therefore does
    // not arm the blast; the volume has to be enabled separately.
    volume->SetEnabled(false);
    manager.reviveBombEfx = blast;
}

// Foot and body are separate children, so each has its own volume, handler and tag.
void AddTriggers(GameObject& player, PlayerManager& manager) {
    // Raised by half the box's height of 0.3, which puts its underside level with the anchor.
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
    // The centre at half height, 0.9, makes the capsule run from the anchor up to 1.8. The mover's
    // capsule sits 0.05 higher.
    bodyVolume->center = {0.0f, kHeight / 2.0f, 0.0f};
    bodyVolume->isTrigger = true;
}

// None fills an unused slot in kModelGear. A new kind needs a case in AddGear, or it adds nothing
// to the head.
enum class Gear { None, Helmet, Cap, Visor, Crest };

// What sets the eight models apart besides their colour: up to two pieces of headgear.
constexpr std::array<std::array<Gear, 2>, 8> kModelGear = {{
    {Gear::Helmet, Gear::None},
    {Gear::Cap, Gear::None},
    {Gear::Helmet, Gear::None},
    {Gear::Helmet, Gear::Visor},
    {Gear::Crest, Gear::None},
    {Gear::Cap, Gear::None},
    {Gear::Visor, Gear::None},
    {Gear::Helmet, Gear::Crest},
}};
constexpr glm::vec4 kSkinTone{0.93f, 0.76f, 0.60f, 1.0f};
// The grip of the held weapon and where the other hand steadies it, in the character's space.
constexpr glm::vec3 kGrip{0.25f, 1.0f, 0.38f};
constexpr glm::vec3 kSupport{0.08f, 1.0f, 0.4f};

// Scales the colour but not the alpha, so a darkened opaque material stays opaque.
glm::vec4 Shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Sizes and places are in the head's space, so the gear moves with the head when the figure is
// posed. Each piece is a child object of its own.
void AddGear(GameObject& head, Gear gear, const MaterialRef& look, const MaterialRef& dark) {
    auto piece = [&](const char* name, Primitive shape, const MaterialRef& m, glm::vec3 size, glm::vec3 at) {
        auto* r = Child(head, name, at)->AddComponent<MeshRenderer>(shape, m);
        r->size = size;
    };
    switch (gear) {
    case Gear::Helmet:
        piece("Helmet", Primitive::Sphere, look, {0.39f, 0.26f, 0.39f}, {0.0f, 0.26f, -0.01f});
        break;
    case Gear::Cap:
        piece("Cap", Primitive::Cylinder, look, {0.35f, 0.1f, 0.35f}, {0.0f, 0.33f, 0.0f});
        // Positive z is the front of the figure: the brim, the visor and the weapon's grip all lie
        // on that side.
        piece("Brim", Primitive::Box, dark, {0.26f, 0.03f, 0.16f}, {0.0f, 0.29f, 0.19f});
        break;
    case Gear::Visor:
        piece("Visor", Primitive::Box, dark, {0.3f, 0.08f, 0.08f}, {0.0f, 0.2f, 0.15f});
        break;
    case Gear::Crest:
        piece("Crest", Primitive::Box, dark, {0.06f, 0.14f, 0.3f}, {0.0f, 0.38f, -0.02f});
        break;
    case Gear::None:
        break;
    }
}

// One model: a figure of boxes and capsules posed from the character's
// Animator. Layer 0 carries the upper body (aim, fire), layer 1 the legs and
// the body's bob (walk), as the controller plays them.
GameObject* AddModel(GameObject& root, size_t i, Animator& animator, MeshRenderer*& torso) {
    std::string name = "Skin" + std::to_string(i);
    // Hidden at first; a skin is worn by activating its model.
    GameObject* model = Child(root, name, glm::vec3(0.0f), false);
    auto* pose = model->AddComponent<FigurePose>();
    pose->animator = &animator;
    pose->MapState(Variable::AnimIdle, FigureMotion::Idle);
    pose->MapState(Variable::AnimMove, FigureMotion::Walk);
    pose->MapState(Variable::AnimAK47Fire, FigureMotion::Fire);
    pose->MapState(Variable::AnimFallStart, FigureMotion::FallStart);
    pose->MapState(Variable::AnimFallEnd, FigureMotion::FallEnd);
    pose->DriveParts(1, {FigurePart::Body, FigurePart::LeftLeg, FigurePart::RightLeg});

    const glm::vec4 colour = kModelColours[i];
    FigureBuild b;
    b.torsoLook = MakeMaterial(name, colour);
    b.armLook = b.torsoLook;
    // The added 0.06 keeps the legs of dark models from turning black: a channel of 0.35 becomes
    // 0.35 * 0.45 + 0.06, about 0.22. Alpha gets nothing added.
    b.legLook = MakeMaterial(name + "Legs", Shade(colour, 0.45f) + glm::vec4(0.06f, 0.06f, 0.06f, 0.0f));
    b.hipLook = MakeMaterial(name + "Belt", {0.12f, 0.1f, 0.08f, 1.0f});
    // Static, so the first model built makes the material and later ones share it, on other
    // holders too. Changing it would recolour the heads and hands of them all.
    static const MaterialRef skin = MakeMaterial("SkinTone", kSkinTone);
    b.headLook = skin;
    b.handLook = skin;
    b.handSize = 0.13f;
    b.armLength = 0.66f;
    b.onlyArmsFollow = true;
    // The build's shoulder is the right one, and the left is its mirror in x. The arms are aimed
    // at the grip and support points, so both hands meet the held weapon. Set any other shoulder
    // position before these two lines.
    b.leftArmRest = Reaching({-b.shoulder.x, b.shoulder.y, b.shoulder.z}, kSupport);
    b.rightArmRest = Reaching(b.shoulder, kGrip);
    GameObject* body = Child(*model, "Body", glm::vec3(0.0f));
    FigureParts parts = BuildFigure(*pose, *body, b);
    torso = parts.torso;

    // The gear comes after BuildFigure because it hangs on the head which that call creates.
    MaterialRef gear = MakeMaterial(name + "Gear", Shade(colour, 0.75f));
    MaterialRef dark = MakeMaterial(name + "GearDark", {0.12f, 0.12f, 0.15f, 1.0f});
    for (Gear g : kModelGear[i]) AddGear(*parts.head, g, gear, dark);
    return model;
}

} // namespace

// The place in `models` is the skin's number, so the order of kModelColours and kModelGear must
// stay in step.
SkinFigures AddSkinFigures(GameObject& player, Animator& animator, size_t variants) {
    SkinFigures out;
    GameObject* root = Child(player, "Skins", glm::vec3(0.0f));
    for (size_t i = 0; i < kModelColours.size(); ++i) {
        MeshRenderer* torso = nullptr;
        out.models.push_back(AddModel(*root, i, animator, torso));
        // The torso of model 0 wears the variants; its sleeves follow it.
        if (i == 0) out.torso = torso;
    }
    // Asking for more variants than there are colours gives just the six. Numbering goes on from
    // the models: variant 0 is "Skin8" and variant 5 is "Skin13".
    for (size_t i = 0; i < std::min(variants, kVariantColours.size()); ++i) {
        std::string name = "Skin" + std::to_string(i + kModelColours.size());
        out.variants.push_back(MakeMaterial(name, kVariantColours[i]));
    }
    return out;
}

namespace {

// The rim is set here and not in AddSkinFigures, so other figures built from the same models do
// not get it. It has to reach inactive models as well, since none is worn yet, and it covers the
// headgear because that is already attached.
void AddSkins(GameObject& player, SkinManager& skins, Animator& animator) {
    SkinFigures figures = AddSkinFigures(player, animator, kVariantColours.size());
    // The character wears a light rim, so it stays findable among enemies of any colour.
    for (GameObject* model : figures.models)
        for (auto* r : model->GetComponentsInChildren<MeshRenderer>(true)) r->rim = kRimLight;
    skins.listNewSKin = figures.models;
    skins.skinnedMeshRenderer = figures.torso;
    skins.listMatSkin = figures.variants;
}

} // namespace

void AssembleCharacterBody(GameObject& player) {
    player.layer = Layers::Player;
    auto* mover = player.AddComponent<CharacterMover>();
    mover->radius = kRadius;
    mover->height = kHeight;
    // The centre is 0.9 + 0.05 = 0.95, so the capsule spans 0.05 to 1.85 above the anchor.
    mover->center = {0.0f, kHeight / 2.0f + kGroundGap, 0.0f};
    Animator* animator = AddFigureAnimator(player);

    auto* controller = player.AddComponent<PlayerController>();
    controller->mover = mover;
    auto* manager = player.AddComponent<PlayerManager>();
    manager->animatorMan = animator;
    // Manager and controller point at each other, so both must exist before either link is made.
    manager->_playerController = controller;
    controller->playerManager = manager;
    // These three helpers store what they build in the manager, or point back to it.
    AddBar(player, *manager);
    AddReviveEffects(player, *manager);
    AddTriggers(player, *manager);

    // The skins' link to the gun stays empty here; AssembleCharacter fills it once the weapon set
    // exists.
    auto* skins = player.AddComponent<SkinManager>();
    skins->_playerManager = manager;
    skins->_playerController = controller;
    AddSkins(player, *skins, *animator);
}

} // namespace fw
