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

// How a piece of a weapon model is painted: the gun's own colour, that colour
// glowing, or one of the shared finishes.
enum class Paint { Own, Glow, Metal, Wood, Black, Silver };
// Which way a round piece (cylinder, capsule) runs; boxes and spheres ignore it.
enum class Run { Up, Forward, Across };

struct Piece {
    Primitive shape;
    glm::vec3 size;
    glm::vec3 at; // from the grip; +z is the muzzle's way
    Paint paint = Paint::Own;
    Run run = Run::Forward;
};

struct GunLook {
    glm::vec4 color;
    int count;
    Piece pieces[4];
};

using P = Primitive;
// One model per gun id, in id order, one to four pieces each; sizes in metres.
const GunLook kGunLooks[GunController::kGunCount] = {
    // 1 assault rifle: receiver, barrel, magazine, stock
    {{0.3f, 0.32f, 0.25f, 1},
     4,
     {{P::Box, {0.08f, 0.13f, 0.46f}, {0, 0.02f, 0.12f}},
      {P::Cylinder, {0.04f, 0.3f, 0.04f}, {0, 0.04f, 0.48f}, Paint::Metal},
      {P::Box, {0.05f, 0.16f, 0.08f}, {0, -0.1f, 0.16f}, Paint::Black},
      {P::Box, {0.07f, 0.11f, 0.2f}, {0, -0.01f, -0.18f}, Paint::Wood}}},
    // 2 laser beam: a tube with a glowing emitter and a fin
    {{0.3f, 0.9f, 1.0f, 1},
     3,
     {{P::Cylinder, {0.11f, 0.45f, 0.11f}, {0, 0.02f, 0.15f}, Paint::Silver},
      {P::Sphere, {0.12f, 0.12f, 0.12f}, {0, 0.02f, 0.42f}, Paint::Glow},
      {P::Box, {0.22f, 0.02f, 0.14f}, {0, 0.02f, 0.02f}}}},
    // 3 lava blaster: a squat body, a wide glowing bore and a fuel bulb on top
    {{0.95f, 0.35f, 0.08f, 1},
     3,
     {{P::Box, {0.15f, 0.16f, 0.38f}, {0, 0.02f, 0.1f}, Paint::Black},
      {P::Cylinder, {0.13f, 0.2f, 0.13f}, {0, 0.03f, 0.38f}, Paint::Glow},
      {P::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0.14f, 0.02f}}}},
    // 4 shotgun: wooden stock, a wide barrel and its pump
    {{0.5f, 0.32f, 0.18f, 1},
     3,
     {{P::Box, {0.09f, 0.12f, 0.4f}, {0, 0.0f, -0.04f}, Paint::Wood},
      {P::Cylinder, {0.12f, 0.44f, 0.12f}, {0, 0.04f, 0.36f}, Paint::Metal},
      {P::Box, {0.13f, 0.08f, 0.14f}, {0, -0.03f, 0.3f}}}},
    // 5 fire-ball cannon: a drum and a flared muzzle
    {{1.0f, 0.5f, 0.1f, 1},
     3,
     {{P::Cylinder, {0.17f, 0.34f, 0.17f}, {0, 0.03f, 0.12f}},
      {P::Cylinder, {0.22f, 0.1f, 0.22f}, {0, 0.03f, 0.34f}, Paint::Metal},
      {P::Sphere, {0.1f, 0.1f, 0.1f}, {0, 0.03f, 0.4f}, Paint::Glow}}},
    // 6 freezer: a pale body with a frosted canister on top
    {{0.6f, 0.85f, 1.0f, 1},
     3,
     {{P::Box, {0.13f, 0.14f, 0.46f}, {0, 0.02f, 0.14f}, Paint::Silver},
      {P::Cylinder, {0.12f, 0.2f, 0.12f}, {0, 0.16f, 0.06f}, Paint::Glow, Run::Up},
      {P::Cylinder, {0.08f, 0.16f, 0.08f}, {0, 0.02f, 0.44f}}}},
    // 7 gatling: three barrels round a drum
    {{0.35f, 0.35f, 0.42f, 1},
     4,
     {{P::Cylinder, {0.2f, 0.22f, 0.2f}, {0, 0.03f, 0.04f}},
      {P::Cylinder, {0.05f, 0.55f, 0.05f}, {0, 0.09f, 0.38f}, Paint::Metal},
      {P::Cylinder, {0.05f, 0.55f, 0.05f}, {-0.05f, 0.0f, 0.38f}, Paint::Metal},
      {P::Cylinder, {0.05f, 0.55f, 0.05f}, {0.05f, 0.0f, 0.38f}, Paint::Metal}}},
    // 8 missile pod: a square pod on the shoulder with two warheads showing
    {{0.3f, 0.42f, 0.28f, 1},
     3,
     {{P::Box, {0.24f, 0.22f, 0.36f}, {0.12f, 0.5f, -0.15f}},
      {P::Sphere, {0.09f, 0.09f, 0.09f}, {0.06f, 0.5f, 0.04f}, Paint::Glow},
      {P::Sphere, {0.09f, 0.09f, 0.09f}, {0.18f, 0.5f, 0.04f}, Paint::Glow}}},
    // 9 sniper: a long thin barrel, a slim body and a scope
    {{0.22f, 0.24f, 0.16f, 1},
     3,
     {{P::Box, {0.06f, 0.1f, 0.42f}, {0, 0.0f, 0.02f}},
      {P::Cylinder, {0.03f, 0.6f, 0.03f}, {0, 0.02f, 0.5f}, Paint::Black},
      {P::Cylinder, {0.05f, 0.2f, 0.05f}, {0, 0.1f, 0.06f}, Paint::Metal}}},
    // 10 flame thrower: a red tube, a wide nozzle and its pilot flame
    {{0.8f, 0.2f, 0.1f, 1},
     3,
     {{P::Cylinder, {0.11f, 0.44f, 0.11f}, {0, 0.02f, 0.12f}},
      {P::Cylinder, {0.16f, 0.1f, 0.16f}, {0, 0.02f, 0.38f}, Paint::Black},
      {P::Sphere, {0.06f, 0.06f, 0.06f}, {0, -0.05f, 0.42f}, Paint::Glow}}},
    // 11 seeker rockets: a launcher tube over the shoulder with a sight
    {{0.3f, 0.45f, 0.2f, 1},
     3,
     {{P::Cylinder, {0.18f, 0.85f, 0.18f}, {0.12f, 0.5f, -0.2f}},
      {P::Cylinder, {0.22f, 0.06f, 0.22f}, {0.12f, 0.5f, 0.22f}, Paint::Black},
      {P::Box, {0.05f, 0.1f, 0.08f}, {0.0f, 0.52f, -0.05f}, Paint::Metal}}},
    // 12 katana: a long blade, a guard and a bound grip
    {{0.85f, 0.85f, 0.9f, 1},
     3,
     {{P::Box, {0.025f, 0.06f, 0.8f}, {0, 0.02f, 0.5f}, Paint::Silver},
      {P::Box, {0.16f, 0.05f, 0.04f}, {0, 0.02f, 0.08f}, Paint::Black},
      {P::Cylinder, {0.045f, 0.18f, 0.045f}, {0, 0.02f, -0.02f}}}},
    // 13 light saber: a silver hilt and a glowing blade
    {{0.3f, 1.0f, 0.4f, 1},
     2,
     {{P::Cylinder, {0.05f, 0.22f, 0.05f}, {0, 0.02f, 0.0f}, Paint::Silver},
      {P::Capsule, {0.055f, 0.9f, 0.055f}, {0, 0.02f, 0.56f}, Paint::Glow}}},
    // 14 boxing gloves: one on each hand, with white cuffs
    {{0.9f, 0.1f, 0.1f, 1},
     4,
     {{P::Sphere, {0.2f, 0.19f, 0.23f}, {0.02f, -0.04f, 0.05f}},
      {P::Sphere, {0.2f, 0.19f, 0.23f}, {-0.19f, -0.04f, 0.07f}},
      {P::Cylinder, {0.13f, 0.07f, 0.13f}, {0.02f, -0.04f, -0.07f}, Paint::Silver},
      {P::Cylinder, {0.13f, 0.07f, 0.13f}, {-0.19f, -0.04f, -0.05f}, Paint::Silver}}},
    // 15 reaper: a long staff with a curved blade at its head
    {{0.35f, 0.12f, 0.5f, 1},
     3,
     {{P::Cylinder, {0.04f, 1.1f, 0.04f}, {0, 0.15f, 0.05f}, Paint::Black, Run::Up},
      {P::Wedge, {0.04f, 0.16f, 0.5f}, {0, 0.64f, 0.28f}, Paint::Glow},
      {P::Sphere, {0.07f, 0.07f, 0.07f}, {0, 0.7f, 0.05f}}}},
    // 16 chain lightning: a rod with two glowing coils
    {{0.55f, 0.6f, 1.0f, 1},
     3,
     {{P::Cylinder, {0.06f, 0.5f, 0.06f}, {0, 0.02f, 0.14f}, Paint::Metal},
      {P::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0.02f, 0.22f}, Paint::Glow},
      {P::Sphere, {0.13f, 0.13f, 0.13f}, {0, 0.02f, 0.4f}, Paint::Glow}}},
    // 17 acid rifle: a green body, a bubbling tank and a short bore
    {{0.5f, 0.9f, 0.2f, 1},
     3,
     {{P::Box, {0.1f, 0.13f, 0.44f}, {0, 0.0f, 0.1f}, Paint::Metal},
      {P::Sphere, {0.15f, 0.15f, 0.15f}, {0, 0.12f, 0.04f}, Paint::Glow},
      {P::Cylinder, {0.07f, 0.18f, 0.07f}, {0, 0.01f, 0.4f}}}},
    // 18 big rockets: twin wide tubes over the shoulder
    {{0.22f, 0.32f, 0.22f, 1},
     3,
     {{P::Cylinder, {0.2f, 0.95f, 0.2f}, {0.06f, 0.5f, -0.2f}},
      {P::Cylinder, {0.2f, 0.95f, 0.2f}, {0.26f, 0.5f, -0.2f}},
      {P::Box, {0.34f, 0.06f, 0.1f}, {0.16f, 0.5f, -0.2f}, Paint::Black}}},
    // 19 plasma repeater: a violet body with two glowing rings on its barrel
    {{0.7f, 0.3f, 1.0f, 1},
     4,
     {{P::Box, {0.12f, 0.14f, 0.4f}, {0, 0.02f, 0.06f}, Paint::Black},
      {P::Cylinder, {0.06f, 0.32f, 0.06f}, {0, 0.03f, 0.38f}},
      {P::Cylinder, {0.13f, 0.03f, 0.13f}, {0, 0.03f, 0.3f}, Paint::Glow},
      {P::Cylinder, {0.13f, 0.03f, 0.13f}, {0, 0.03f, 0.44f}, Paint::Glow}}},
    // 20 sun cannon: a golden barrel that ends in a small glowing sun
    {{1.0f, 0.8f, 0.25f, 1},
     3,
     {{P::Cylinder, {0.13f, 0.42f, 0.13f}, {0, 0.03f, 0.12f}},
      {P::Sphere, {0.21f, 0.21f, 0.21f}, {0, 0.03f, 0.42f}, Paint::Glow},
      {P::Box, {0.06f, 0.12f, 0.1f}, {0, -0.07f, -0.02f}, Paint::Black}}},
};

MaterialRef PaintOf(Paint paint, const MaterialRef& own, const MaterialRef& glow) {
    static const MaterialRef metal = MakeMaterial("GunMetal", {0.32f, 0.33f, 0.36f, 1});
    static const MaterialRef wood = MakeMaterial("GunWood", {0.45f, 0.28f, 0.15f, 1});
    static const MaterialRef black = MakeMaterial("GunBlack", {0.08f, 0.08f, 0.09f, 1});
    static const MaterialRef silver = MakeMaterial("GunSilver", {0.8f, 0.82f, 0.86f, 1});
    switch (paint) {
    case Paint::Own:
        return own;
    case Paint::Glow:
        return glow;
    case Paint::Metal:
        return metal;
    case Paint::Wood:
        return wood;
    case Paint::Black:
        return black;
    case Paint::Silver:
        return silver;
    }
    return own;
}

GameObject* GunModel(GameObject& models, int id) {
    const GunLook& look = kGunLooks[id - 1];
    std::string name = "Gun" + std::to_string(id);
    GameObject* gun = Part(models, name, glm::vec3(0.0f), false);
    MaterialRef own = MakeMaterial(name, look.color);
    MaterialRef glow = MakeMaterial(name + "Glow", look.color, glm::vec3(look.color) * 0.9f);
    for (int i = 0; i < look.count; ++i) {
        const Piece& p = look.pieces[i];
        GameObject* piece = Part(*gun, name + "Piece" + std::to_string(i), p.at);
        piece->AddComponent<MeshRenderer>(p.shape, PaintOf(p.paint, own, glow))->size = p.size;
        bool round = p.shape == Primitive::Cylinder || p.shape == Primitive::Capsule;
        if (round && p.run == Run::Forward)
            piece->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        else if (round && p.run == Run::Across)
            piece->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    }
    return gun;
}

} // namespace

void AssembleWeaponSet(GameObject& player) {
    AssembleWeaponSet(player, [](GameObject& holder) { return holder.AddComponent<GunController>(); });
}

GunController* AssembleWeaponSet(GameObject& player, const std::function<GunController*(GameObject&)>& addGun) {
    Scene& scene = *player.scene();
    Layers::ApplyWeaponLayerMatrix(PhysicsWorld::Of(scene));
    player.layer = Layers::Player;

    auto* range = player.AddComponent<SphereCollider>();
    range->isTrigger = true;
    range->radius = 6.0f;

    GameObject* models = Part(player, "WeaponModels", {0.25f, 1.05f, 0.35f});
    std::vector<GameObject*> guns;
    for (int id = 1; id <= GunController::kGunCount; ++id) guns.push_back(GunModel(*models, id));
    // The flame thrower's fuel on the back: a tank with a domed cap and a valve.
    GameObject* tank = Part(player, "ThrowerTank", {0.0f, 1.12f, -0.31f}, false);
    MaterialRef fuel = MakeMaterial("ThrowerTank", {0.7f, 0.15f, 0.1f, 1});
    tank->AddComponent<MeshRenderer>(Primitive::Cylinder, fuel)->size = {0.26f, 0.5f, 0.26f};
    Part(*tank, "ThrowerTankCap", {0.0f, 0.25f, 0.0f})->AddComponent<MeshRenderer>(Primitive::Sphere, fuel)->size = {
        0.26f, 0.14f, 0.26f};
    Part(*tank, "ThrowerTankValve", {0.0f, 0.33f, 0.0f})
        ->AddComponent<MeshRenderer>(Primitive::Cylinder, MakeMaterial("ThrowerValve", {0.3f, 0.3f, 0.32f, 1}))
        ->size = {0.07f, 0.06f, 0.07f};

    GunController* gc = addGun(player);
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
    // About four pixels at the game camera's distance on a phone-sized window.
    aimLine->width = 0.06f;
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
    return gc;
}

} // namespace fw
