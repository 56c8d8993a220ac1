/*
 * Turns the scene description and the stored world number into the whole play scene, in one pass
 * with a fixed order. BuildGamePlay loads the specs, settles which world is played, then makes
 * managers, camera, maps, rooms, player, allies and HUD, handing objects made early to the steps
 * that need them. Builder holds what the room steps share: the specs, the palette, the plank
 * template and the running defence ids. Room makes all four variants of each side and shows one,
 * and Link joins the rooms once they all exist.
 */
#include "game/scenes/GamePlayScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/visual/Visual.h"
#include "game/ally/AllyAssembly.h"
#include "game/base/BaseTower.h"
#include "game/base/DataManager.h"
#include "game/base/Door.h"
#include "game/base/DoorUpdate.h"
#include "game/base/RepairDoorIndicatorUI.h"
#include "game/base/RepairPointer.h"
#include "game/base/TowerManager.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraRig.h"
#include "engine/view/WorldLook.h"
#include "game/data/Layers.h"
#include "game/data/ObjectPool.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Variable.h"
#include "game/economy/CoinFlights.h"
#include "game/economy/EconomyTemplates.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/player/CharacterAssembly.h"
#include "game/modes/TimeCountDown.h"
#include "game/scenes/DefenceBuilder.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/SceneData.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/MapManager.h"
#include "game/stage/SpawnEnemy.h"
#include "game/economy/MissionPanel.h"
#include "game/ui/GamePlayHud.h"
#include "game/ui/TutManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/indicators/IndicatorTemplates.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

// The world number must not exceed this, nor the number of worlds the scene description lists; the
// smaller of the two is the limit.
constexpr int kWorldCount = 3;
constexpr float kWallHeight = 4.0f;
constexpr float kWallThickness = 0.4f;
constexpr glm::vec3 kPlankSize{2.2f, 0.8f, 0.2f};
// Runs from the top plank down to the bottom one. DoorSide relies on this order: it lets the first
// entries fall, so a damaged door loses its upper planks first.
constexpr float kPlankHeights[4] = {3.5f, 2.5f, 1.5f, 0.5f};

struct Palette {
    MaterialRef ground, floor, wall, door, plank, ring, fill, coinWall, prop, pointer, marker;
};

// Materials coloured by the world spec carry the world's number in their names; the others look
// the same in every world.
Palette MakePalette(const WorldSpec& w) {
    Palette p;
    p.ground = MakeMaterial("Ground" + std::to_string(w.world), w.groundColor);
    p.floor = MakeMaterial("Floor" + std::to_string(w.world), w.floorColor);
    p.wall = MakeMaterial("Wall" + std::to_string(w.world), w.wallColor);
    p.door = MakeMaterial("Door" + std::to_string(w.world), w.doorColor);
    p.plank = MakeMaterial("Plank", glm::vec4(0.62f, 0.42f, 0.24f, 1.0f));
    p.ring = MakeMaterial("CoinRing", glm::vec4(1.0f, 0.84f, 0.2f, 0.8f), glm::vec3(0.3f, 0.25f, 0.0f));
    p.fill = MakeMaterial("CoinFill", glm::vec4(1.0f, 0.8f, 0.1f, 1.0f));
    p.coinWall = MakeMaterial("CoinWall", glm::vec4(0.95f, 0.75f, 0.2f, 0.7f));
    p.prop = MakeMaterial("Prop" + std::to_string(w.world), w.propColor);
    p.pointer = MakeMaterial("RepairPointer", glm::vec4(1.0f, 0.5f, 0.1f, 1.0f), glm::vec3(0.4f, 0.2f, 0.0f));
    p.marker = MakeMaterial("RepairSpot", glm::vec4(0.3f, 0.9f, 0.4f, 0.6f));
    return p;
}

MeshRenderer* Mesh(GameObject* o, Primitive shape, const MaterialRef& m, glm::vec3 size) {
    auto* r = o->AddComponent<MeshRenderer>(shape, m);
    r->size = size;
    return r;
}

GameObject* Child(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 local = glm::vec3(0.0f),
                  bool active = true) {
    GameObject* o = scene.CreateObject(name, parent, active);
    o->transform.localPosition = local;
    return o;
}

// A solid box that blocks the character, shots and sight.
GameObject* Wall(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 local, glm::vec3 size,
                 const MaterialRef& m) {
    GameObject* o = Child(scene, parent, name, local);
    o->layer = Layers::Wall;
    Mesh(o, Primitive::Box, m, size);
    // The mesh, the collider and the navigation obstacle share one size, so what is seen, what
    // blocks and what paths avoid stay in step. None has an offset, so the caller passes the box's
    // centre, half its height above the floor.
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<NavMeshBox>(NavBoxKind::Obstacle, size);
    return o;
}

// The two stretches of wall either side of a side's gap.
void WallPieces(Scene& scene, GameObject* parent, float half, float gap, const MaterialRef& m) {
    // Each piece runs from the gap's edge to the room's corner. With half 6 and gap 3 it is 4.5
    // long and centred 3.75 from the middle, so it covers 1.5 to 6.
    float length = half - gap / 2.0f;
    float centre = (half + gap / 2.0f) / 2.0f;
    glm::vec3 size{length, kWallHeight, kWallThickness};
    Wall(scene, parent, "WallLeft", {-centre, kWallHeight / 2.0f, 0.0f}, size, m);
    Wall(scene, parent, "WallRight", {centre, kWallHeight / 2.0f, 0.0f}, size, m);
}

Template PlankTemplate(const MaterialRef& m) {
    // The material is captured by value because the function runs later, when the reference passed
    // in may no longer be valid.
    return Template{"Plank", [m](GameObject& root) {
                        // A new plank flies in from the ground outside the door.
                        root.transform.localPosition = {0.0f, 0.0f, 1.2f};
                        Mesh(&root, Primitive::Box, m, kPlankSize);
                    }};
}

Template RepairPointerTemplate(const MaterialRef& m) {
    return Template{"RepairPointer", [m](GameObject& root) {
                        root.AddComponent<RepairPointer>();
                        GameObject* arrow = root.scene()->CreateObject("Arrow", &root);
                        Mesh(arrow, Primitive::Wedge, m, glm::vec3(0.6f, 0.2f, 0.8f));
                    }};
}

// Keeps references to the specs, so both must outlive it. It also has state: each Room call moves
// ids on, so rooms must be built in the spec's order for a site to get the same id each time the
// scene is built.
struct Builder {
    Scene& scene;
    const GamePlaySpec& shared;
    const WorldSpec& world;
    Palette pal;
    Template plank;
    DefenceIds ids{};

    // Local +z points out of the room, so the enemies' parent lies at positive z and the repair
    // spot at negative z, indoors. Door and SpawnEnemy sit on the variant itself; DoorMain below
    // it holds the collider and the planks, and is hidden for an opened door.
    void DoorSide(GameObject* side, const DoorSpec& spec, float half) {
        GameObject* v = Child(scene, side, "Door");
        WallPieces(scene, v, half, shared.gapWidth, pal.wall);
        auto* door = v->AddComponent<Door>();
        auto* spawn = v->AddComponent<SpawnEnemy>();
        door->hp = spec.hp;
        // When the spec gives no current hit points, the door starts whole.
        door->hpCurrent = spec.hpCurrent.value_or(spec.hp);
        door->isOpened = spec.isOpened;
        door->plankTemplate = plank;
        // Sits on the variant and not on DoorMain, so it is not hidden along with an opened door's
        // collider.
        v->AddComponent<NavMeshBox>(NavBoxKind::Door, glm::vec3(shared.gapWidth, kWallHeight, kWallThickness),
                                    glm::vec3(0.0f, kWallHeight / 2.0f, 0.0f));

        // Not on the wall layer: the character sees and shoots through a door.
        GameObject* main = Child(scene, v, "DoorMain", glm::vec3(0.0f), !spec.isOpened);
        main->layer = Layers::Door;
        main->AddComponent<BoxCollider>()->size = {shared.gapWidth, kWallHeight, kWallThickness};
        main->GetComponent<BoxCollider>()->center = {0.0f, kWallHeight / 2.0f, 0.0f};
        door->doorMain = main;
        if (!spec.isOpened) {
            // One plank stands for one hit point, whatever the door's full hp. The clamp keeps the
            // count within 0 to 4 and the cast drops fractions: 2.7 gives 2, so planks 0 and 1
            // have fallen while 2 and 3 stand at heights 1.5 and 0.5.
            int standing = static_cast<int>(std::clamp(door->hpCurrent, 0.0f, 4.0f));
            for (int i = 0; i < 4; ++i) {
                GameObject* p = plank.Instantiate(scene, main);
                p->SetActive(true);
                // The planks above the door's hit points have already fallen.
                if (i >= 4 - standing) {
                    p->transform.localPosition = {0.0f, kPlankHeights[i], 0.0f};
                } else {
                    // Fallen planks lie flat outside the door, each 0.25 further out than the one
                    // before: 0.8, 1.05 and so on.
                    p->transform.localPosition = {0.0f, 0.1f, 0.8f + 0.25f * static_cast<float>(i)};
                    p->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                }
                // Fallen planks are listed too, top one first, so a door that starts closed has
                // four entries whatever its damage.
                door->doorPieceList.push_back(p);
            }
        }

        bool damaged = door->hpCurrent < door->hp;
        // Made for a whole door as well, only hidden, so posBuildDoorCor is set in either case.
        GameObject* repair = Child(scene, v, "PosBuildDoor", {0.0f, 0.02f, -shared.repairSpotDistance}, damaged);
        repair->tag = Variable::TagPosBuildDoor;
        repair->layer = Layers::Spot;
        Mesh(repair, Primitive::Cylinder, pal.marker, glm::vec3(1.6f, 0.04f, 1.6f));
        auto* trigger = repair->AddComponent<BoxCollider>();
        trigger->size = {1.6f, 1.0f, 1.6f};
        trigger->isTrigger = true;
        door->posBuildDoorCor = repair;

        spawn->enemyParent = Child(scene, v, "EnemyParent", {0.0f, 0.0f, shared.spawnDistance});
    }

    void PlainSide(GameObject* side, float half) {
        GameObject* v = Child(scene, side, "Plain");
        Wall(scene, v, "Wall", {0.0f, kWallHeight / 2.0f, 0.0f}, {2.0f * half, kWallHeight, kWallThickness}, pal.wall);
    }

    void PassageSide(GameObject* side, float half) {
        GameObject* v = Child(scene, side, "Passage");
        glm::vec3 post{kWallThickness, kWallHeight, kWallThickness};
        Wall(scene, v, "PostLeft", {-half, kWallHeight / 2.0f, 0.0f}, post, pal.wall);
        Wall(scene, v, "PostRight", {half, kWallHeight / 2.0f, 0.0f}, post, pal.wall);
        // The strip stops 0.5 short of the side at each end and is a mesh only, so nothing on it
        // blocks the way between the posts.
        Mesh(Child(scene, v, "Threshold", {0.0f, 0.01f, 0.0f}), Primitive::Plane, pal.floor,
             glm::vec3(2.0f * half - 1.0f, 1.0f, 1.0f));
    }

    // Room passes null for across because the neighbour may not exist yet; Link sets baseUpdate
    // later. The gap is closed by a real Wall, so the side blocks like a plain one while that wall
    // stands.
    void SpotSide(GameObject* side, float half, GameObject* across, int price) {
        GameObject* v = Child(scene, side, "DoorUpdate");
        WallPieces(scene, v, half, shared.gapWidth, pal.wall);
        auto* spot = v->AddComponent<DoorUpdate>();
        spot->baseUpdate = across;
        spot->coinCountToUpdateTotal = price;

        glm::vec3 size{shared.gapWidth, kWallHeight, kWallThickness};
        GameObject* wall = Wall(scene, v, "WallUpdate", {0.0f, kWallHeight / 2.0f, 0.0f}, size, pal.coinWall);
        spot->wallUpdate = wall;
        GameObject* ring = Child(scene, v, "CirCleCoin", {0.0f, 0.02f, -1.5f}, false);
        Mesh(ring, Primitive::Cylinder, pal.ring, glm::vec3(2.0f, 0.04f, 2.0f));
        spot->CirCleCoin = ring;
        GameObject* bar = Child(scene, v, "SlideComplete", {0.0f, 1.0f, -0.3f});
        Mesh(bar, Primitive::Plane, pal.fill, glm::vec3(shared.gapWidth - 0.4f, 2.0f, 1.0f));
        // A height scale of 0 shows the bar as empty; the other axes are at full size, so only the
        // height has to grow.
        bar->transform.localScale = {1.0f, 0.0f, 1.0f};
        spot->slideComplete = bar;
        auto* text = Child(scene, v, "CoinText", {0.0f, 3.0f, -0.4f})->AddComponent<WorldText>();
        text->text = std::to_string(price);
        spot->coinCountTpUpdateText = text;
    }

    // A room that is not built yet is still made in full and only left inactive, so neighbours can
    // point at it. Its turret and trap sites take their ids now as well.
    GameObject* Room(GameObject* base, const RoomSpec& spec) {
        GameObject* room = Child(scene, base, spec.name, world.RoomCentre(spec), spec.built);
        auto* tower = room->AddComponent<BaseTower>();
        tower->isActive = spec.built;
        float half = world.roomSize / 2.0f;
        Mesh(Child(scene, room, "Floor", {0.0f, 0.01f, 0.0f}), Primitive::Plane, pal.floor,
             glm::vec3(world.roomSize, 1.0f, world.roomSize));
        // This order of sides, top, bottom, left, right, is shared by names, tower->Sides() and
        // the spec's doors, sides and links, so one index serves them all.
        const glm::vec3 outward[4] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
        const char* names[4] = {"Top", "Bot", "Left", "Right"};
        auto sides = tower->Sides();
        for (int s = 0; s < 4; ++s) {
            GameObject* side = Child(scene, room, names[s], outward[s] * half);
            // Turns the side's local +z outwards, so the same offsets serve all four sides.
            side->transform.localRotation = LookRotation(outward[s]);
            sides[s].side = side;
            // The order of these four calls matters, as spec.sides picks a variant by its child
            // index: 0 is the door, 1 the plain wall, 2 the passage and 3 the coin spot. Link
            // finds the spot through BaseTower::kUpgradeSpot in the same list. A value in
            // spec.sides must lie within 0 to 3.
            DoorSide(side, spec.doors[s], half);
            PlainSide(side, half);
            PassageSide(side, half);
            // Only the side named by spotSide gets the price; the other sides get 0.
            SpotSide(side, half, nullptr, s == spec.spotSide ? spec.spotPrice : 0);
            for (int v = 0; v < 4; ++v)
                side->children()[v]->SetActive(v == spec.sides[s]);
            sides[s].shown = side->children()[spec.sides[s]];
            sides[s].index = spec.sides[s];
        }
        GameObject* efx = Child(scene, room, "BuildBaseEfx", {0.0f, 0.5f, 0.0f}, false);
        auto* particles = efx->AddComponent<ParticleEmitter>();
        particles->color = {1.0f, 0.9f, 0.4f, 1.0f};
        tower->buildBaseEfx = efx;
        for (const AnchorSpec& a : spec.anchors)
            if (!BuildDefenceAnchor(scene, room, a, shared, ids))
                Child(scene, room, a.kind, a.at);
        return room;
    }

    // Neighbour links and the rooms the spots build, once every room exists.
    void Link(const std::vector<GameObject*>& rooms) {
        // The same index is used for rooms and world.rooms, so both lists must have the same order
        // and length.
        for (size_t i = 0; i < rooms.size(); ++i) {
            auto* tower = rooms[i]->GetComponent<BaseTower>();
            auto sides = tower->Sides();
            for (int s = 0; s < 4; ++s) {
                int across = world.RoomIndex(world.rooms[i].links[s]);
                // A negative index means that no room lies on this side, so its links are left as
                // they were.
                if (across < 0)
                    continue;
                sides[s].neighbour = rooms[across];
                // Set on the spot variant even when another variant is shown, so the link is
                // already right if the side changes later.
                sides[s].side->children()[BaseTower::kUpgradeSpot]->GetComponent<DoorUpdate>()->baseUpdate =
                    rooms[across];
            }
        }
    }

    // Takes its own world and palette because it runs for each world, while pal belongs to the one
    // in play. Each map starts hidden, that of the world in play included.
    void Map(GameObject* parent, const WorldSpec& w) {
        Palette p = MakePalette(w);
        GameObject* map = Child(scene, parent, "Map" + std::to_string(w.world), glm::vec3(0.0f), false);
        GameObject* ground = Child(scene, map, "Ground", {0.0f, 0.0f, 0.0f});
        ground->layer = Layers::Ground;
        Mesh(ground, Primitive::Plane, p.ground, glm::vec3(w.groundSize.x, 1.0f, w.groundSize.y));
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {w.groundSize.x, 0.2f, w.groundSize.y};
        // Lowered by half its 0.2 thickness, so the top face lies at height 0, level with the
        // ground mesh.
        floor->center = {0.0f, -0.1f, 0.0f};
        ground->AddComponent<NavMeshBox>(NavBoxKind::Ground, floor->size, floor->center);
        for (const PropSpec& prop : w.props) {
            GameObject* o = Child(scene, map, prop.kind, {prop.at.x, 0.0f, prop.at.y});
            // Props are meshes only, with no collider and no navigation box. A tree's 4-unit trunk
            // is raised by 2 to stand on the ground; other props stay centred at ground level, so
            // their lower half is below it.
            if (prop.kind == "Tree")
                Mesh(o, Primitive::Cylinder, p.prop, glm::vec3(1.2f, 4.0f, 1.2f))->offset = {0.0f, 2.0f, 0.0f};
            else
                Mesh(o, Primitive::Sphere, p.prop, glm::vec3(2.0f, 1.2f, 1.6f));
        }
    }
};

// When a world lists several anchors of the kind, the first one wins. A missing anchor is not
// logged, unlike in AnchorOrLogged.
glm::vec3 AnchorOr(const WorldSpec& w, const std::string& kind, glm::vec3 def) {
    for (const AnchorSpec& a : w.anchors)
        if (a.kind == kind)
            return a.at;
    return def;
}

// A missing anchor puts what it places at the character's start.
glm::vec3 AnchorOrLogged(const WorldSpec& w, const std::string& kind, glm::vec3 start) {
    for (const AnchorSpec& a : w.anchors)
        if (a.kind == kind)
            return a.at;
    Log::Error("GamePlay: world " + std::to_string(w.world) + " has no anchor " + kind +
               "; placed at the character");
    return start;
}

} // namespace

void BuildGamePlay(Scene& scene) {
    std::string error;
    auto shared = LoadGamePlaySpec("GamePlay", &error);
    if (!shared) {
        Log::Error("GamePlay: the scene description did not load (" + error + "); the scene is empty");
        return;
    }
    int theme = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1);
    if (theme < 1 || theme > kWorldCount || theme > static_cast<int>(shared->worlds.size())) {
        // With three worlds listed, a stored 7 becomes 3 and a stored 0 becomes 1. The result is
        // written back so that later readers of ThemeCurrent see the world this scene was built
        // for.
        int fixed = std::clamp(theme, 1, std::min(kWorldCount, static_cast<int>(shared->worlds.size())));
        Log::Error("GamePlay: there is no world " + std::to_string(theme) + "; world " + std::to_string(fixed) +
                   " is played and stored");
        theme = fixed;
        PlayerPrefs::SetInt(Variable::ThemeCurrent, theme);
        PlayerPrefs::Save();
    }
    std::vector<WorldSpec> worlds;
    for (const std::string& address : shared->worlds) {
        auto w = LoadWorldSpec(address, &error);
        if (!w) {
            Log::Error("GamePlay: " + error);
            // A blank entry takes the place of a world that did not load, so the worlds after it
            // keep their index; otherwise worlds[theme - 1] could pick the wrong one.
            worlds.emplace_back();
            continue;
        }
        // Problems are only reported; the world is still used as it was loaded.
        for (const std::string& problem : CheckWorld(*w))
            Log::Error("GamePlay: " + address + ": " + problem);
        worlds.push_back(std::move(*w));
    }
    // Refers into the vector, so worlds must not grow from here on: a reallocation would leave
    // this reference and the Builder's dangling.
    const WorldSpec& world = worlds[theme - 1];
    Builder b{scene, *shared, world, MakePalette(world), {}};
    // Made from the palette that the Builder already holds, and needed before the first Room call,
    // since DoorSide makes planks from it.
    b.plank = PlankTemplate(b.pal.plank);

    // Managers first: every component of the scene wakes in creation order.
    auto* gm = AddGameManager(scene);
    scene.CreateObject("EnemySpawnManager")->AddComponent<EnemySpawnManager>();

    AddObjectPool(scene, RepairPointerTemplate(b.pal.pointer));
    AddPoolEnemy(scene, shared->enemyAmounts);

    GameObject* indicatorObject = scene.CreateObject("RepairDoorIndicatorUI");
    auto* indicators = indicatorObject->AddComponent<RepairDoorIndicatorUI>();
    indicators->pointerCanvas = scene.CreateObject("PointerCanvas", indicatorObject);

    // Under the HUD, which is made later and so draws over the arrows.
    AddTargetIndicators(scene);

    glm::vec3 start = AnchorOr(world, "PlayerStart", glm::vec3(0.0f));
    // Without a Camera anchor the view starts 18 units above the character and 12 behind. The last
    // argument counts worlds from 0, not from 1.
    auto* rig = AddCameraRig(scene, gm, start, AnchorOr(world, "Camera", start + glm::vec3(0.0f, 18.0f, -12.0f)),
                             theme - 1);
    // The indicators were made before the rig, so their camera can only be set now.
    indicators->mainCamera = rig->gameObject();

    GameObject* maps = scene.CreateObject("MapManager");
    maps->AddComponent<MapManager>();
    for (const WorldSpec& w : worlds)
        b.Map(maps, w);

    GameObject* towerObject = scene.CreateObject("TowerManager");
    auto* towers = towerObject->AddComponent<TowerManager>();
    towers->gemToFixAll = shared->gemToFixAll;
    DefenceIds idCounts = DefenceIdCounts(worlds);
    // These fields hold totals over all worlds here, not ids to hand out.
    towers->castleIdCount = idCounts.nextTurret;
    towers->trapIdCount = idCounts.nextTrap;
    // Must come before the rooms are built, because their sites take ids from this counter.
    b.ids = FirstDefenceIds(worlds, theme);
    for (int t = 1; t <= static_cast<int>(worlds.size()); ++t) {
        // Only the world in play is furnished; the others keep their place in the child order.
        GameObject* base = Child(scene, towerObject, "Base" + std::to_string(t), glm::vec3(0.0f), t == theme);
        if (t != theme)
            continue;
        std::vector<GameObject*> rooms;
        for (const RoomSpec& room : world.rooms)
            rooms.push_back(b.Room(base, room));
        // Waits for the last room, since a link may point at a room that comes later in the list.
        b.Link(rooms);
    }
    // Comes after the rooms because it works from the object they hang under.
    FrameBuiltRooms(*rig, towerObject, world.roomSize);
    scene.CreateObject("DataManager")->AddComponent<DataManager>();

    GameObject* anchors = scene.CreateObject("Anchors");
    // These anchors belong to the world rather than to a room; each becomes a plain object with
    // the kind as its name.
    for (const AnchorSpec& a : world.anchors)
        Child(scene, anchors, a.kind, a.at);

    AddPlayer(scene, gm, rig, start);

    AllySpec allies{shared->allyHp, shared->allyRange, shared->droneRange};
    AssembleAllies(scene, allies, AnchorOrLogged(world, "AllyStart", start),
                   AnchorOrLogged(world, "DroneStart", start));

    BuildWorldButtons(scene);
    UIManager* hud = BuildGamePlayHud(scene);
    // Without a HUD the countdown, the mission panel and the tutorial are left out, while
    // everything built before it stays.
    if (hud) {
        AddTimeCountDown(scene, *hud);
        BuildMissionPanel(scene, *hud);
        // After the HUD, so that the tutorial's start hides the play button after the HUD's start.
        BuildTutorial(scene, *hud);
    }
}

} // namespace fw
