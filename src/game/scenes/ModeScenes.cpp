/*
 * Builds the two mode scenes from their JSON descriptions. Each builder loads its spec and stops
 * before creating anything if that fails; otherwise it creates managers, pools, camera, field,
 * player and HUD in that order. The field, the spawn points and the player start come from the
 * same spec, so walls, gates and spawners agree on positions. The item templates are handed to the
 * survival manager as recipes, and their objects are made when a template's build function runs.
 */
#include "game/scenes/ModeScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/physics/Collider.h"
#include "engine/view/CameraRig.h"
#include "engine/visual/Visual.h"
#include "game/base/HealthItem.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/modes/Arena.h"
#include "game/modes/ModeCommon.h"
#include "game/modes/ModeHud.h"
#include "game/modes/Survival.h"
#include "game/modes/SurvivalUI.h"
#include "game/scenes/PlaySceneParts.h"
#include "game/scenes/SceneData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {
namespace {

// Wall pieces are centred at half this height, so they stand on y = 0. The thickness is centred on
// the bound, which puts the inner face of a wall 0.3 inside it.
constexpr float kWallHeight = 4.0f;
constexpr float kWallThickness = 0.6f;

MeshRenderer* Mesh(GameObject* o, Primitive shape, const MaterialRef& m, glm::vec3 size) {
    auto* r = o->AddComponent<MeshRenderer>(shape, m);
    r->size = size;
    return r;
}

// The position is local to the parent, so moving a group object such as "Field" carries its
// children along.
GameObject* Child(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 at) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = at;
    return o;
}

// A stretch of wall that blocks the character, shots, sight and the navmesh.
void WallPiece(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 centre, glm::vec3 size,
               const MaterialRef& m) {
    GameObject* o = Child(scene, parent, name, centre);
    o->layer = Layers::Wall;
    Mesh(o, Primitive::Box, m, size);
    // The mesh, the collider and the navmesh obstacle take the same size. Changing one alone would
    // leave a wall that looks, blocks and routes differently.
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<NavMeshBox>(NavBoxKind::Obstacle, size);
}

// The ground, the four walls at +-bound with a gap for each gate point beyond them, and the props.
GameObject* BuildField(Scene& scene, const ModeSceneSpec& spec, const std::vector<glm::vec3>& gates) {
    MaterialRef ground = MakeMaterial("ModeGround", spec.groundColor);
    MaterialRef wall = MakeMaterial("ModeWall", spec.wallColor);
    MaterialRef prop = MakeMaterial("ModeProp", spec.propColor);
    GameObject* field = scene.CreateObject("Field");
    GameObject* g = Child(scene, field, "Ground", glm::vec3(0.0f));
    g->layer = Layers::Ground;
    Mesh(g, Primitive::Plane, ground, glm::vec3(spec.groundSize.x, 1.0f, spec.groundSize.y));
    auto* floor = g->AddComponent<BoxCollider>();
    floor->size = {spec.groundSize.x, 0.2f, spec.groundSize.y};
    // The slab is 0.2 thick and centred at -0.1, so its top lies exactly at y = 0, level with the
    // visible plane. The navmesh ground below reuses this size and centre, so it follows any
    // change made here.
    floor->center = {0.0f, -0.1f, 0.0f};
    g->AddComponent<NavMeshBox>(NavBoxKind::Ground, floor->size, floor->center);

    const float b = spec.bound;
    // Sides: top (+z), bottom (-z), left (-x), right (+x); each runs along x or z.
    struct Side {
        const char* name;
        bool alongX;
        float at;
    };
    // The sign of `at` tells opposite sides apart when gates are matched below, so this relies on
    // a positive bound.
    const Side sides[4] = {{"WallTop", true, b}, {"WallBot", true, -b}, {"WallLeft", false, -b}, {"WallRight", false, b}};
    for (const Side& side : sides) {
        std::vector<float> gaps;
        for (const glm::vec3& gate : gates) {
            // A gate belongs to the side its larger coordinate points to, and its sign must match
            // the side's. A tie goes to top or bottom, because one test uses >= and the other >: a
            // gate at (5, 0, 5) opens WallTop and leaves WallRight whole. A gate at the origin
            // opens no wall.
            bool onThisSide = side.alongX ? (std::abs(gate.z) >= std::abs(gate.x) && gate.z * side.at > 0.0f)
                                          : (std::abs(gate.x) > std::abs(gate.z) && gate.x * side.at > 0.0f);
            if (onThisSide) gaps.push_back(side.alongX ? gate.x : gate.z);
        }
        // The pieces are laid from the negative end to the positive one, so the gaps must be met
        // in ascending order.
        std::sort(gaps.begin(), gaps.end());
        // The run starts half a thickness before the corner and ends half a thickness after it, so
        // that neighbouring walls overlap there and leave no notch.
        float from = -b - kWallThickness / 2.0f;
        int piece = 0;
        // Lays wall from `from` up to `to`. A stretch of 0.01 or less, or a negative one where two
        // gaps overlap, is skipped without using up a number, so the piece names stay consecutive.
        auto put = [&](float to) {
            if (to - from <= 0.01f) return;
            float mid = (from + to) / 2.0f, length = to - from;
            glm::vec3 centre = side.alongX ? glm::vec3(mid, kWallHeight / 2.0f, side.at)
                                           : glm::vec3(side.at, kWallHeight / 2.0f, mid);
            glm::vec3 size = side.alongX ? glm::vec3(length, kWallHeight, kWallThickness)
                                         : glm::vec3(kWallThickness, kWallHeight, length);
            WallPiece(scene, field, std::string(side.name) + std::to_string(piece++), centre, size, wall);
        };
        // With a bound of 20, one gate at 0 and a gate width of 4, the first piece runs from -20.3
        // to -2, `from` jumps to 2, and the call after the loop lays 2 to 20.3. With no gates that
        // last call lays the whole side as one piece.
        for (float gap : gaps) {
            put(gap - spec.gateWidth / 2.0f);
            from = gap + spec.gateWidth / 2.0f;
        }
        put(b + kWallThickness / 2.0f);
    }
    // Props get a mesh but no collider or navmesh box, so they are scenery one can walk and shoot
    // through. A kind other than "Tree" is drawn as the flattened sphere.
    for (const PropSpec& p : spec.props) {
        GameObject* o = Child(scene, field, p.kind, {p.at.x, 0.0f, p.at.y});
        if (p.kind == "Tree")
            Mesh(o, Primitive::Cylinder, prop, glm::vec3(1.2f, 4.0f, 1.2f))->offset = {0.0f, 2.0f, 0.0f};
        else
            Mesh(o, Primitive::Sphere, prop, glm::vec3(2.0f, 1.2f, 1.6f));
    }
    return field;
}

// Named from `first` on, as the tables number them: directions from 0, gates from 1.
std::vector<GameObject*> Points(Scene& scene, const char* group, const char* each, int first,
                                const std::vector<glm::vec3>& at) {
    GameObject* parent = scene.CreateObject(group);
    std::vector<GameObject*> out;
    for (size_t i = 0; i < at.size(); ++i)
        out.push_back(Child(scene, parent, each + std::to_string(static_cast<int>(i) + first), at[i]));
    return out;
}

// An empty result means the change to another scene has already been requested, so the caller must
// return at once and build nothing.
std::optional<ModeSceneSpec> LoadOrLeave(const std::string& name, const std::string& pointsKey) {
    std::string error;
    auto spec = LoadModeSceneSpec(name, pointsKey, &error);
    if (!spec) {
        Log::Error(name + ": the scene description did not load (" + error + "); back to GamePlay");
        modes::LoadThroughHandOver("GamePlay");
    }
    return spec;
}

// A pickup volume the character's feet find.
void PickupVolume(GameObject& o, float size) {
    o.layer = Layers::Spot;
    auto* volume = o.AddComponent<BoxCollider>();
    volume->size = {size, 1.0f, size};
    volume->center = {0.0f, 0.5f, 0.0f};
    volume->isTrigger = true;
}

Template BombItemTemplate() {
    MaterialRef m = MakeMaterial("BombItem", {0.15f, 0.15f, 0.18f, 1.0f}, {0.5f, 0.1f, 0.0f});
    // The material is made once per template and captured by value, because the build function
    // runs after this function has returned and may run many times.
    return Template{"BombItem", [m](GameObject& root) {
                        root.tag = Variable::TagBoombItem;
                        PickupVolume(root, 1.2f);
                        root.AddComponent<ItemSurvival>();
                        GameObject* model = root.scene()->CreateObject("Model", &root);
                        model->transform.localPosition = {0.0f, 0.4f, 0.0f};
                        Mesh(model, Primitive::Sphere, m, glm::vec3(0.7f));
                    }};
}

Template HealthItemTemplate() {
    MaterialRef m = MakeMaterial("HealthItem", {0.9f, 0.2f, 0.25f, 1.0f}, {0.4f, 0.05f, 0.05f});
    return Template{"HealthItem", [m](GameObject& root) {
                        Scene& scene = *root.scene();
                        auto* item = root.AddComponent<HealthItem>();
                        root.AddComponent<ItemSurvival>();
                        // Here the tag and the pickup volume sit on a child, unlike the bomb item,
                        // which has both on its root. Code that meets the tagged object must go up
                        // to the parent to find HealthItem.
                        GameObject* trigger = scene.CreateObject("Trigger", &root);
                        trigger->tag = Variable::TagHealthItem;
                        PickupVolume(*trigger, 1.2f);
                        item->trigger = trigger;
                        GameObject* model = scene.CreateObject("ModelHealth", &root);
                        model->transform.localPosition = {0.0f, 0.4f, 0.0f};
                        Mesh(model, Primitive::Box, m, glm::vec3(0.6f, 0.6f, 0.6f));
                        item->ModelHealth = model;
                        GameObject* efx = scene.CreateObject("efxHealth", &root, false);
                        auto* particles = efx->AddComponent<ParticleEmitter>();
                        particles->color = {0.4f, 1.0f, 0.5f, 1.0f};
                        item->efxHealth = efx;
                    }};
}

} // namespace

void BuildModeSurvivor(Scene& scene) {
    auto spec = LoadOrLeave("ModeSurvivor", "listDirection");
    if (!spec) return;
    // Managers first: every component of the scene wakes in creation order.
    auto* gm = AddGameManager(scene);
    auto* manager = scene.CreateObject("ModeSurvivorManaager")->AddComponent<ModeSurvivorManaager>();
    auto* spawner = scene.CreateObject("SpawnSurvivorManger")->AddComponent<SpawnSurvivorManger>();
    AddObjectPool(scene, Template{});
    AddPoolEnemy(scene, spec->enemyAmounts, [](GameObject& enemy) { enemy.AddComponent<EnemyModeSurvivor>(); });
    AddTargetIndicators(scene);
    AddItemIndicators(scene);
    auto* rig = AddCameraRig(scene, gm, spec->playerStart, spec->camera, spec->look);
    // No gates are passed, so the four walls are unbroken; the points of this mode are used as
    // directions instead.
    BuildField(scene, *spec, {});
    spawner->listDirection = Points(scene, "listDirection", "Direction", 0, spec->points);
    GameObject* player = AddPlayer(scene, gm, rig, spec->playerStart);
    manager->Player = player;
    // Keeps the manager's limit inside the walls: with a bound of 20 it is 19, while the inner
    // wall face is at 19.7.
    manager->fieldBound = spec->bound - 1.0f;
    manager->itemBoombTemplate = BombItemTemplate();
    manager->itemHealthTemplate = HealthItemTemplate();
    BuildSurvivalHud(scene);
}

void BuildModeArena(Scene& scene) {
    auto spec = LoadOrLeave("ModeArena", "listGate");
    if (!spec) return;
    auto* gm = AddGameManager(scene);
    auto* manager = scene.CreateObject("GameArenaManager")->AddComponent<GameArenaManager>();
    auto* spawner = scene.CreateObject("SpawnEnemyArenaManager")->AddComponent<SpawnEnemyArenaManager>();
    AddObjectPool(scene, Template{});
    AddPoolEnemy(scene, spec->enemyAmounts);
    AddTargetIndicators(scene);
    auto* rig = AddCameraRig(scene, gm, spec->playerStart, spec->camera, spec->look);
    // The same points cut the gaps in the walls and place the gate objects below, so an opening
    // and its gate cannot drift apart.
    BuildField(scene, *spec, spec->points);
    spawner->listGate = Points(scene, "listGate", "Gate", 1, spec->points);
    manager->Player = AddPlayer(scene, gm, rig, spec->playerStart);
    BuildArenaHud(scene);
}

} // namespace fw
