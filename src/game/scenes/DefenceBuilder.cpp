/*
 * Turns room anchors into defences by putting together objects, meshes, triggers and game
 * components. BuildDefenceAnchor picks a builder by the anchor's kind, and small helpers do the
 * work the builders share. Parts that appear later in play are made at once but hidden, and the
 * component on the root is given pointers to them. Turret and trap ids come from a running
 * counter, which FirstDefenceIds starts by counting the sites of the earlier worlds, so counting
 * and building must agree on which kinds take an id.
 */
#include "game/scenes/DefenceBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/visual/Visual.h"
#include "game/base/BasePickups.h"
#include "game/base/CastleDefence.h"
#include "game/base/FlameTower.h"
#include "game/base/TrapBase.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/projectile/FireRange.h"
#include "game/ui/PopUpManager.h"

#include <string>

namespace fw {
namespace {

constexpr float kBuildSpot = 1.6f;
constexpr float kStandSpot = 1.4f;
constexpr float kPedestalSpot = 1.0f;
constexpr float kUpgradeSpot = 1.2f;
// The upgrade spot sits beside its tower, clear of the room's centre and door repair spots.
constexpr glm::vec3 kUpgradeSpotOffset{1.6f, 0.0f, 1.2f};
constexpr float kChestDropHeight = 3.0f;

struct Looks {
    MaterialRef tower = MakeMaterial("TurretTower", glm::vec4(0.45f, 0.45f, 0.5f, 1.0f));
    MaterialRef gunner = MakeMaterial("TurretGunner", glm::vec4(0.25f, 0.4f, 0.75f, 1.0f));
    MaterialRef buildSpot = MakeMaterial("BuildSpot", glm::vec4(0.3f, 0.6f, 1.0f, 0.6f));
    MaterialRef upgradeSpot = MakeMaterial("UpgradeSpot", glm::vec4(1.0f, 0.85f, 0.2f, 0.6f));
    MaterialRef flame = MakeMaterial("FlameTower", glm::vec4(0.7f, 0.25f, 0.1f, 1.0f));
    MaterialRef spike = MakeMaterial("SpikeTrap", glm::vec4(0.6f, 0.6f, 0.65f, 1.0f));
    MaterialRef stand = MakeMaterial("UpgradeStand", glm::vec4(0.55f, 0.38f, 0.22f, 1.0f));
    MaterialRef pedestal = MakeMaterial("WeaponPedestal", glm::vec4(0.5f, 0.3f, 0.7f, 1.0f));
    MaterialRef chest = MakeMaterial("DroneChest", glm::vec4(0.85f, 0.65f, 0.15f, 1.0f));
    MaterialRef button = MakeMaterial("WorldButton", glm::vec4(0.2f, 0.75f, 0.3f, 0.0f));
};

const Looks& Look() {
    // Made on the first call and shared by every later one, so the materials are not made again
    // for each anchor.
    static Looks looks;
    return looks;
}

GameObject* Child(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f),
                  bool active = true) {
    GameObject* o = scene.CreateObject(name, parent, active);
    // The position is relative to the parent, so an anchor's place is read in its room's space and
    // the parts of a defence follow their root.
    o->transform.localPosition = local;
    return o;
}

void Mesh(GameObject* o, Primitive shape, const MaterialRef& m, glm::vec3 size, glm::vec3 offset = glm::vec3(0.0f)) {
    auto* r = o->AddComponent<MeshRenderer>(shape, m);
    r->size = size;
    r->offset = offset;
}

GameObject* Effect(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 local, glm::vec4 color,
                   bool active = false) {
    // Effects start hidden unless the caller asks otherwise; of those built here, only the chest's
    // EfxSight is active from the start.
    GameObject* o = Child(scene, parent, name, local, active);
    o->AddComponent<ParticleEmitter>()->color = color;
    return o;
}

// A ground spot the character's feet open a panel on.
GameObject* Spot(Scene& scene, GameObject* parent, const std::string& name, const char* tag, glm::vec3 local,
                 float size, const MaterialRef& m, bool active = true) {
    GameObject* o = Child(scene, parent, name, local, active);
    o->tag = tag;
    o->layer = Layers::Spot;
    // The disc is 0.04 thick and raised by half of that, so it rests on the ground. The trigger
    // below is as wide but reaches from 0 to 1 unit high, so that a body standing on the disc
    // overlaps it.
    Mesh(o, Primitive::Cylinder, m, glm::vec3(size, 0.04f, size), glm::vec3(0.0f, 0.02f, 0.0f));
    auto* trigger = o->AddComponent<BoxCollider>();
    trigger->size = {size, 1.0f, size};
    trigger->center = {0.0f, 0.5f, 0.0f};
    trigger->isTrigger = true;
    return o;
}

// A volume that meets enemies only.
template <class C> C* EnemyVolume(GameObject* o) {
    // The layer belongs to the whole object, so a volume made here cannot share its object with a
    // collider meant for another layer. The ground spots are therefore children with a layer of
    // their own.
    o->layer = Layers::PlayerArea;
    auto* c = o->AddComponent<C>();
    c->isTrigger = true;
    return c;
}

// Builds the site in its unbuilt state: the build spot is shown, while the tower and the upgrade
// spot are hidden. The range sphere sits on the root, not on the tower, so hiding the tower does
// not take it away.
void Turret(Scene& scene, GameObject* room, const AnchorSpec& a, const GamePlaySpec& shared, int id) {
    const Looks& look = Look();
    GameObject* root = Child(scene, room, "CastleDefence" + std::to_string(id), a.at);
    auto* turret = root->AddComponent<CastleDefence>();
    turret->id = id;
    EnemyVolume<SphereCollider>(root)->radius = shared.turretRange;

    GameObject* castle = Child(scene, root, "Castle", glm::vec3(0.0f), false);
    Mesh(castle, Primitive::Box, look.tower, {1.2f, 2.4f, 1.2f}, {0.0f, 1.2f, 0.0f});
    // The height 2.4 is that of the tower's box, so the gunner stands on its top; change the two
    // together.
    GameObject* bot = Child(scene, castle, "Bot", {0.0f, 2.4f, 0.0f});
    Mesh(bot, Primitive::Capsule, look.gunner, {0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 0.0f});
    auto* anim = bot->AddComponent<Animator>();
    anim->AddState({Variable::AnimIdle, 1.0f, true});
    anim->AddState({Variable::AnimAK47Fire, 0.3f, true});
    turret->castle = castle;
    turret->bot = bot;
    turret->animatorBot = anim;
    // A child of the gunner, so it turns with him. At 0.6 ahead it lies clear of his body, which
    // is 0.5 deep.
    turret->akShootPosOrigin = Child(scene, bot, "akShootPosOrigin", {0.0f, 0.6f, 0.6f});

    GameObject* builder = Spot(scene, root, "PosBuilder", Variable::TagPosBuildCastle, glm::vec3(0.0f), kBuildSpot,
                               look.buildSpot);
    auto* price = Child(scene, builder, "textBuild", {0.0f, 1.5f, 0.0f})->AddComponent<WorldText>();
    turret->PosBuilder = builder;
    turret->textBuild = price;

    // The holder carries the offset and is the part that is hidden. The spot inside it is active
    // itself, so showing the holder is enough to show the spot.
    GameObject* upgrade = Child(scene, root, "posUpgrade", kUpgradeSpotOffset, false);
    Spot(scene, upgrade, "PosUpgradeTowerDefence", Variable::TagPosUpgradeTowerDefence, glm::vec3(0.0f), kUpgradeSpot,
         look.upgradeSpot);
    turret->posUpgrade = upgrade;
    turret->efxBuild = Effect(scene, root, "efxBuild", {0.0f, 1.0f, 0.0f}, {1.0f, 0.9f, 0.4f, 1.0f});
}

// One site holds both choices, the flame tower and the spikes, at the same place and both hidden,
// with only the build spot shown. The flame tower gets the site's id as well; the spikes get none.
void TrapSite(Scene& scene, GameObject* room, const AnchorSpec& a, const GamePlaySpec& shared, int id) {
    const Looks& look = Look();
    GameObject* root = Child(scene, room, "TrapBase" + std::to_string(id), a.at);
    auto* site = root->AddComponent<TrapBase>();
    site->id = id;
    site->PosBuilder =
        Spot(scene, root, "PosBuilder", Variable::TagPosBuildTrap, glm::vec3(0.0f), kBuildSpot, look.buildSpot);

    GameObject* flame = Child(scene, root, "FlameTower", glm::vec3(0.0f), false);
    auto* tower = flame->AddComponent<FlameTower>();
    tower->id = id;
    EnemyVolume<SphereCollider>(flame)->radius = shared.flameRange;
    Mesh(flame, Primitive::Cylinder, look.flame, {0.8f, 1.2f, 0.8f}, {0.0f, 0.6f, 0.0f});
    GameObject* nozzle = Child(scene, flame, "Nozzle", {0.0f, 1.0f, 0.0f});
    GameObject* range = Child(scene, nozzle, "FlameRange", glm::vec3(0.0f), false);
    range->tag = Variable::TagFireRange;
    auto* volume = EnemyVolume<BoxCollider>(range);
    // The box starts at the nozzle and reaches as far as the tower's range sphere: with a
    // flameRange of 5 its centre is at 2.5 and it covers 0 to 5. Being under the nozzle, it turns
    // with it. The nozzle is 1 unit up, so the shift of -0.4 makes the box span heights from -0.2
    // to 1.4 and meet the ground.
    volume->size = {1.4f, 1.6f, shared.flameRange};
    volume->center = {0.0f, -0.4f, shared.flameRange / 2.0f};
    tower->FlameRange = range;
    tower->_fireRange = range->AddComponent<FireRange>();
    // Hangs on the nozzle rather than on FlameRange, so the visible fire and the volume can be
    // switched apart.
    tower->EfxFire = Effect(scene, nozzle, "EfxFire", {0.0f, 0.0f, 0.6f}, {1.0f, 0.45f, 0.1f, 1.0f});

    GameObject* spikes = Child(scene, root, "Trap", glm::vec3(0.0f), false);
    auto* trap = spikes->AddComponent<Trap>();
    GameObject* trapRange = Child(scene, spikes, "trapRange");
    trapRange->tag = Variable::TagTrapRange;
    auto* spikeVolume = EnemyVolume<BoxCollider>(trapRange);
    // The volume is taller than the spikes that are drawn: it reaches from 0 to 0.6, the mesh only
    // to about 0.155. Both cover the same square as the build spot.
    spikeVolume->size = {kBuildSpot, 0.6f, kBuildSpot};
    spikeVolume->center = {0.0f, 0.3f, 0.0f};
    Mesh(trapRange, Primitive::Box, look.spike, {kBuildSpot, 0.15f, kBuildSpot}, {0.0f, 0.08f, 0.0f});
    trap->trapRange = trapRange;
    site->flameTower = flame;
    site->trap = spikes;
}

// A stand whose spot is unknown is logged and skipped. BuildDefenceAnchor still returns true for
// it, so the caller puts no placeholder in its place.
void Stand(Scene& scene, GameObject* room, const AnchorSpec& a) {
    static const char* kTags[] = {Variable::TagPosUpgrade, Variable::TagPosUpgradeAI, Variable::TagPosUpgradePower,
                                  Variable::TagPosUpgradeTrap};
    const char* tag = nullptr;
    // Compares the spec's text with the known tags. On a match, tag points at the constant in the
    // table and not into the anchor's string; without one it stays null.
    for (const char* t : kTags)
        if (a.spot == t)
            tag = t;
    if (!tag) {
        Log::Error("GamePlay: an upgrade stand with the spot '" + a.spot + "', which no panel opens; it is left out");
        return;
    }
    const Looks& look = Look();
    GameObject* root = Child(scene, room, std::string("ShopUpgrade") + tag, a.at);
    Mesh(root, Primitive::Box, look.stand, {1.0f, 0.8f, 0.6f}, {0.0f, 0.4f, 0.0f});
    auto* stand = root->AddComponent<ShopUpgrade>();
    auto* anim = root->AddComponent<Animator>();
    for (const char* state : {"Table_Idle", "Scared_Start", "Scared_Loop", "Scared_End"})
        anim->AddState({state, 0.5f, true});
    stand->animator = anim;
    stand->posUpgrade = Spot(scene, root, tag, tag, glm::vec3(0.0f), kStandSpot, look.upgradeSpot);
}

void Pedestal(Scene& scene, GameObject* room, const AnchorSpec& a) {
    // Weapon ids start at 1 here, so 0 or less counts as not given. As with a stand, the anchor is
    // still reported as handled.
    if (a.weapon <= 0) {
        Log::Error("GamePlay: a weapon pedestal without a weapon id; it is left out");
        return;
    }
    const Looks& look = Look();
    GameObject* root = Child(scene, room, "ItemUnlockGun" + std::to_string(a.weapon), a.at);
    auto* pedestal = root->AddComponent<ItemUnlockGun>();
    pedestal->idGun = a.weapon;
    GameObject* model = Child(scene, root, "Model");
    Mesh(model, Primitive::Box, look.pedestal, {0.6f, 0.9f, 0.6f}, {0.0f, 0.45f, 0.0f});
    pedestal->model = model;
    pedestal->efxActive = Effect(scene, root, "efxActive", {0.0f, 1.0f, 0.0f}, {0.7f, 0.5f, 1.0f, 1.0f});
    // Unlike the build spots, this one is not handed to the component on the root; it is known by
    // its tag alone.
    Spot(scene, root, "PositionUnlockGun", Variable::TagPositionUnlockGun, glm::vec3(0.0f), kPedestalSpot,
         look.upgradeSpot);
}

void Chest(Scene& scene, GameObject* room, const AnchorSpec& a) {
    const Looks& look = Look();
    // The chest starts 3 units above its anchor, so the anchor marks the place on the ground below
    // it.
    GameObject* root = Child(scene, room, "ChestUnlockDrone", a.at + glm::vec3(0.0f, kChestDropHeight, 0.0f));
    root->tag = Variable::TagChestUnlockDrone;
    Mesh(root, Primitive::Box, look.chest, {0.9f, 0.7f, 0.7f}, {0.0f, 0.35f, 0.0f});
    auto* box = root->AddComponent<BoxCollider>();
    // Same size and offset as the mesh, with the object's origin at the base; keep them equal.
    // Unlike the spots, this collider is not marked as a trigger.
    box->size = {0.9f, 0.7f, 0.7f};
    box->center = {0.0f, 0.35f, 0.0f};
    auto* chest = root->AddComponent<ChestUnlockDrone>();
    auto* anim = root->AddComponent<Animator>();
    anim->AddState({Variable::AnimIdle, 1.0f, true});
    anim->AddState({Variable::AnimUnlockDrone, 1.0f, false});
    chest->animator = anim;
    chest->EfxUnlock = Effect(scene, root, "EfxUnlock", {0.0f, 0.8f, 0.0f}, {0.5f, 0.9f, 1.0f, 1.0f});
    chest->EfxCollideGround = Effect(scene, root, "EfxCollideGround", glm::vec3(0.0f), {0.8f, 0.7f, 0.5f, 1.0f});
    chest->EfxSight = Effect(scene, root, "EfxSight", {0.0f, 1.2f, 0.0f}, {1.0f, 1.0f, 0.6f, 1.0f}, true);
}

} // namespace

// Counts the sites in the rooms of the worlds before this one, whether or not those rooms start
// built. If world 1 has 4 turret sites and world 2 has 3, world 3 starts at turret 8. Adding a
// site to one world therefore shifts the ids of all the worlds after it.
DefenceIds FirstDefenceIds(const std::vector<WorldSpec>& worlds, int world) {
    DefenceIds ids;
    for (int w = 0; w + 1 < world && w < static_cast<int>(worlds.size()); ++w)
        for (const RoomSpec& room : worlds[w].rooms)
            for (const AnchorSpec& a : room.anchors) {
                // The comparison adds 1 when the kind matches and 0 otherwise.
                ids.nextTurret += a.kind == "TurretSite";
                ids.nextTrap += a.kind == "TrapSite";
            }
    return ids;
}

DefenceIds DefenceIdCounts(const std::vector<WorldSpec>& worlds) {
    // Asks for the world after the last one, so that every world is counted. With three worlds it
    // passes 4 and the loop takes indexes 0 to 2.
    DefenceIds next = FirstDefenceIds(worlds, static_cast<int>(worlds.size()) + 1);
    // The fields now hold totals instead of next ids: a next id of 8 means 7 sites.
    return {next.nextTurret - 1, next.nextTrap - 1};
}

// Returning true means that the kind is known, not that something was built. Only turret and trap
// sites move ids on, each taking the value before the step, so the order of the anchors decides
// which site gets which id.
bool BuildDefenceAnchor(Scene& scene, GameObject* room, const AnchorSpec& a, const GamePlaySpec& shared,
                        DefenceIds& ids) {
    if (a.kind == "TurretSite")
        Turret(scene, room, a, shared, ids.nextTurret++);
    else if (a.kind == "TrapSite")
        TrapSite(scene, room, a, shared, ids.nextTrap++);
    else if (a.kind == "UpgradeStand")
        Stand(scene, room, a);
    else if (a.kind == "WeaponPedestal")
        Pedestal(scene, room, a);
    else if (a.kind == "DroneChest")
        Chest(scene, room, a);
    else
        return false;
    return true;
}

void BuildWorldButtons(Scene& scene) {
    GameObject* root = scene.CreateObject("PopUpManager");
    auto* popUp = root->AddComponent<PopUpManager>();
    // Each button is hidden by itself while the root stays active, so one can be shown without the
    // others.
    auto button = [&](const char* name, const char* tag) {
        GameObject* o = scene.CreateObject(name, root, false);
        o->tag = tag;
        o->layer = fw::Layers::WorldButton;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = PopUpManager::kButtonSize;
        box->isTrigger = true;
        return o;
    };
    popUp->buttonUnlockCastle = button("ButtonUnlockCastle", Variable::TagButtonUnlockCastle);
    popUp->buttonUnlockTrap = button("ButtonUnlockTrap", Variable::TagButtonUnlockTrap);
    popUp->buttonUnlockFlame = button("ButtonUnlockFlame", Variable::TagButtonUnlockFlame);
    popUp->buttonUnlockGun = button("ButtonUnlockGun", Variable::TagButtonUnlockGun);
    popUp->buttonTryGun = button("ButtonTryGun", Variable::TagButtonTryGun);
    // The buttons are for the camera's ray only: nothing in the world meets them.
    auto& world = PhysicsWorld::Of(scene);
    // Goes through all 32 layers, the buttons' own included. The setting belongs to this scene's
    // physics world, so it has to be made for each scene that has the buttons.
    for (int layer = 0; layer < 32; ++layer)
        world.SetLayerCollision(fw::Layers::WorldButton, layer, false);
}

} // namespace fw
