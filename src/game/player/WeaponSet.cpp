// The weapon set under the character: models, shot origins, effects, volumes,
// the range sphere, and the GunController that drives them.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/visual/Visual.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/player/CharacterAssembly.h"
#include "game/player/GunController.h"
#include "game/projectile/EffectLooks.h"
#include "game/projectile/FireRange.h"
#include "game/projectile/LightSaber.h"
#include "game/projectile/ShortGun.h"

#include <string>

namespace fw {
namespace {

GameObject* Part(GameObject& parent, const std::string& name, glm::vec3 local, bool active = true) {
    GameObject* o = parent.scene()->CreateObject(name, &parent, active);
    o->transform.localPosition = local;
    return o;
}

GameObject* Effect(GameObject& parent, const std::string& name, glm::vec3 local, glm::vec4 color, bool loop) {
    GameObject* o = Part(parent, name, local, false);
    auto* particles = o->AddComponent<ParticleEmitter>();
    particles->color = color;
    particles->loop = loop;
    o->AddComponent<PlayWhenShown>();
    return o;
}

// A damaging volume: it meets enemies only, and shows only while a routine swings it.
GameObject* Volume(GameObject& parent, const char* tag, glm::vec3 local) {
    GameObject* o = Part(parent, tag, local, false);
    o->tag = tag;
    o->layer = Layers::PlayerArea;
    return o;
}

struct GunLook {
    Primitive shape;
    glm::vec3 size;
    glm::vec4 color;
};

// One look per gun id, in id order; sizes in metres, held in front of the chest.
constexpr GunLook kGunLooks[GunController::kGunCount] = {
    {Primitive::Box, {0.08f, 0.12f, 0.7f}, {0.25f, 0.25f, 0.25f, 1}},    // 1 rifle
    {Primitive::Cylinder, {0.12f, 0.6f, 0.12f}, {0.3f, 0.9f, 1.0f, 1}},  // 2 laser
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {0.9f, 0.35f, 0.1f, 1}},      // 3 lava
    {Primitive::Box, {0.12f, 0.14f, 0.65f}, {0.45f, 0.3f, 0.2f, 1}},     // 4 shotgun
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {1.0f, 0.5f, 0.1f, 1}},       // 5 fire ball
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {0.6f, 0.85f, 1.0f, 1}},      // 6 freezer
    {Primitive::Cylinder, {0.2f, 0.7f, 0.2f}, {0.35f, 0.35f, 0.4f, 1}},  // 7 gatling
    {Primitive::Cylinder, {0.18f, 0.8f, 0.18f}, {0.3f, 0.4f, 0.3f, 1}},  // 8 launcher
    {Primitive::Box, {0.06f, 0.1f, 1.0f}, {0.2f, 0.2f, 0.15f, 1}},       // 9 sniper
    {Primitive::Cylinder, {0.16f, 0.6f, 0.16f}, {0.8f, 0.2f, 0.1f, 1}},  // 10 flame thrower
    {Primitive::Cylinder, {0.22f, 0.9f, 0.22f}, {0.3f, 0.45f, 0.2f, 1}}, // 11 rocket
    {Primitive::Box, {0.04f, 0.06f, 0.9f}, {0.85f, 0.85f, 0.9f, 1}},     // 12 katana
    {Primitive::Cylinder, {0.06f, 0.9f, 0.06f}, {0.3f, 1.0f, 0.4f, 1}},  // 13 light saber
    {Primitive::Sphere, {0.3f, 0.3f, 0.3f}, {0.9f, 0.1f, 0.1f, 1}},      // 14 boxing glove
    {Primitive::Wedge, {0.1f, 0.5f, 0.9f}, {0.25f, 0.1f, 0.35f, 1}},     // 15 reaper
    {Primitive::Cylinder, {0.12f, 0.6f, 0.12f}, {0.6f, 0.6f, 1.0f, 1}},  // 16 lightning
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {0.5f, 0.9f, 0.2f, 1}},       // 17 acid
    {Primitive::Cylinder, {0.26f, 1.0f, 0.26f}, {0.2f, 0.3f, 0.2f, 1}},  // 18 big rocket
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {0.7f, 0.3f, 1.0f, 1}},       // 19 plasma
    {Primitive::Box, {0.14f, 0.16f, 0.6f}, {1.0f, 0.85f, 0.3f, 1}},      // 20 sun
};

} // namespace

void AssembleWeaponSet(GameObject& player) {
    Scene& scene = *player.scene();
    Layers::ApplyWeaponLayerMatrix(PhysicsWorld::Of(scene));
    player.layer = Layers::Player;

    auto* range = player.AddComponent<SphereCollider>();
    range->isTrigger = true;
    range->radius = 6.0f;

    GameObject* models = Part(player, "WeaponModels", {0.25f, 1.05f, 0.35f});
    std::vector<GameObject*> guns;
    for (int id = 1; id <= GunController::kGunCount; ++id) {
        const GunLook& look = kGunLooks[id - 1];
        GameObject* gun = Part(*models, "Gun" + std::to_string(id), glm::vec3(0.0f), false);
        auto* mesh = gun->AddComponent<MeshRenderer>(look.shape, MakeMaterial("Gun" + std::to_string(id), look.color));
        mesh->size = look.size;
        if (look.shape == Primitive::Cylinder)
            gun->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        guns.push_back(gun);
    }
    GameObject* tank = Part(player, "ThrowerTank", {0.0f, 1.1f, -0.35f}, false);
    tank->AddComponent<MeshRenderer>(Primitive::Cylinder, MakeMaterial("ThrowerTank", {0.7f, 0.15f, 0.1f, 1}))->size = {
        0.3f, 0.6f, 0.3f};

    auto* gc = player.AddComponent<GunController>();
    gc->listGun = guns;
    gc->ThrowerTank = tank;
    gc->rangeGun = range;

    const glm::vec3 muzzle{0.25f, 1.1f, 0.9f};
    gc->akShootPosOrigin = Part(player, "akShootPosOrigin", muzzle);
    gc->lavaShootPosOrigin = Part(player, "lavaShootPosOrigin", muzzle);
    gc->missLaunchlOrigin = Part(player, "missLaunchlOrigin", {0.25f, 1.5f, 0.8f});
    gc->GatlingOrigin = Part(player, "GatlingOrigin", {0.25f, 1.05f, 1.1f});
    gc->BazokeVitOrigin = Part(player, "BazokeVitOrigin", {0.25f, 1.4f, 0.9f});
    gc->laserShootOrigin = Part(player, "laserShootOrigin", muzzle);
    gc->reaperOrigin = Part(player, "reaperOrigin", {0.0f, 0.2f, 0.8f});

    gc->efxFireAF = Effect(player, "efxFireAF", muzzle, {1.0f, 0.8f, 0.3f, 1}, true);
    gc->EfxFire = Effect(player, "EfxFire", {0.25f, 1.1f, 1.2f}, {1.0f, 0.45f, 0.1f, 1}, true);

    GameObject* laser = Part(player, "laserLine", glm::vec3(0.0f));
    auto* beam = laser->AddComponent<LineRenderer>();
    beam->color = {0.3f, 0.9f, 1.0f, 1};
    beam->width = 0.12f;
    beam->points = {glm::vec3(0.0f), glm::vec3(0.0f)};
    gc->laserLine = laser;
    gc->LaserOriginEfx = Effect(player, "LaserOriginEfx", muzzle, {0.3f, 0.9f, 1.0f, 1}, true);
    gc->LaserOriginCollideEfx = Effect(player, "LaserOriginCollideEfx", muzzle, {0.6f, 1.0f, 1.0f, 1}, true);
    gc->LaserCollideEfx = Effect(player, "LaserCollideEfx", glm::vec3(0.0f), {0.6f, 1.0f, 1.0f, 1}, true);

    // The blast sweeps a wide box in front of the character.
    GameObject* shortGun = Volume(player, Variable::TagShortGunRange, {0.0f, 1.0f, 2.0f});
    auto* blastBox = shortGun->AddComponent<BoxCollider>();
    blastBox->isTrigger = true;
    blastBox->size = {4.0f, 2.0f, 3.6f};
    shortGun->AddComponent<ShortGun>();
    gc->ShortGunRange = shortGun;
    gc->ShortGunEfx = Effect(player, "ShortGunEfx", {0.25f, 1.1f, 1.2f}, {1.0f, 0.9f, 0.6f, 1}, false);

    GameObject* fire = Volume(player, Variable::TagFireRange, {0.0f, 1.0f, 2.2f});
    auto* flameBox = fire->AddComponent<BoxCollider>();
    flameBox->isTrigger = true;
    flameBox->size = {1.8f, 2.0f, 3.6f};
    fire->AddComponent<FireRange>();
    AddFlameLook(*fire, flameBox->size.z);
    gc->rangeFire = fire;

    gc->sniperEfx = Effect(player, "sniperEfx", muzzle, {1.0f, 0.2f, 0.2f, 1}, true);
    GameObject* aim = Part(*gc->sniperEfx, "sniperLine", glm::vec3(0.0f));
    auto* aimLine = aim->AddComponent<LineRenderer>();
    aimLine->color = {1.0f, 0.15f, 0.15f, 0.8f};
    aimLine->width = 0.03f;
    gc->sniperLine = aim;
    gc->endSniperLine = Part(player, "endSniperLine", {0.25f, 1.1f, 12.0f});

    gc->efxKatana = Effect(player, "efxKatana", muzzle, {0.9f, 0.9f, 1.0f, 1}, false);

    GameObject* saber = Volume(player, Variable::TagLightSaberRange, {0.0f, 1.0f, 1.0f});
    auto* swing = saber->AddComponent<SphereCollider>();
    swing->isTrigger = true;
    swing->radius = 2.2f;
    saber->AddComponent<LightSaber>();
    gc->LightSaberRange = saber;
    gc->efxLightSaber = Effect(player, "efxLightSaber", {0.0f, 1.0f, 1.0f}, {0.3f, 1.0f, 0.4f, 1}, false);
}

} // namespace fw
