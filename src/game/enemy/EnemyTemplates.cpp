#include "game/enemy/EnemyTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/FigureBuilder.h"
#include "engine/anim/FigurePose.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"
#include "game/data/Layers.h"
#include "game/data/Variable.h"
#include "game/enemy/BulletEnemy.h"
#include "game/enemy/EnemyBoomb.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyGiant.h"
#include "game/enemy/EnemyPunchEfx.h"
#include "game/enemy/EnemyShoot.h"
#include "game/enemy/racruoi.h"
#include "game/projectile/EffectLooks.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace fw {
namespace {

enum class Extra { None, Boomb, Shoot, Giant };
// A mark on the head that tells a kind from its neighbours at a glance.
enum class Mark { None, Crest, Visor, Horns };

struct Kind {
    const char* name;
    float scale;    // the model's uniform scale; bosses stand out by size
    glm::vec4 color;
    Extra extra;
    bool dust;      // racruoi: a dust burst on every blow
    float bulk;     // width of torso and limbs against a grunt's
    Primitive head;
    Mark mark;
};

// Kinds 1 to 10, numbered as the enemy table's ids and named after its rows:
// the wave tables choose a kind by its id, so the table's name of a kind is
// what its template must be. Bosses (7 to 10) are twice the size or more, so
// the boss stages read at a glance; every kind has its own colour, build and mark.
const std::array<Kind, kEnemyKindCount> kKinds = {{
    {"EnemyWalker", 1.0f, {0.35f, 0.65f, 0.30f, 1.0f}, Extra::None, false, 1.0f, Primitive::Sphere, Mark::None},
    {"EnemyRunner", 0.85f, {0.85f, 0.80f, 0.25f, 1.0f}, Extra::None, false, 0.8f, Primitive::Sphere, Mark::Crest},
    {"EnemyBrute", 1.4f, {0.50f, 0.35f, 0.25f, 1.0f}, Extra::Giant, false, 1.45f, Primitive::Box, Mark::None},
    {"EnemyBomber", 1.0f, {0.90f, 0.45f, 0.15f, 1.0f}, Extra::Boomb, false, 1.15f, Primitive::Sphere, Mark::None},
    {"EnemySpitter", 1.0f, {0.55f, 0.30f, 0.75f, 1.0f}, Extra::Shoot, false, 0.95f, Primitive::Box, Mark::Visor},
    // The largest of the common kinds, still well short of a boss.
    {"EnemyGiant", 1.45f, {0.25f, 0.45f, 0.85f, 1.0f}, Extra::Giant, false, 1.7f, Primitive::Box, Mark::None},
    {"BossWarlord", 2.0f, {0.75f, 0.15f, 0.15f, 1.0f}, Extra::Giant, true, 1.3f, Primitive::Box, Mark::Horns},
    {"BossBehemoth", 2.0f, {0.95f, 0.60f, 0.05f, 1.0f}, Extra::Giant, true, 1.25f, Primitive::Sphere, Mark::Horns},
    {"BossOverlord", 2.2f, {0.35f, 0.10f, 0.55f, 1.0f}, Extra::Shoot, true, 1.1f, Primitive::Box, Mark::Visor},
    {"BossJuggernaut", 2.6f, {0.15f, 0.15f, 0.18f, 1.0f}, Extra::Giant, true, 1.6f, Primitive::Box, Mark::Horns},
}};

// Seconds of one pass of each enemy state at speed 1. The attack lasts the
// one second of a door hit or a melee swing, with the blow at its middle.
constexpr float kRunLength = 0.8f;
constexpr float kAttackLength = 1.0f;
constexpr float kIdleLength = 1.0f;
constexpr float kDieLength = 1.2f;
// Event times, as fractions of the state.
constexpr float kBlowAt = 0.5f;   // Boom and playPar: the blow lands
constexpr float kShotAt = 0.4f;   // Shoot: the arm is up, inside the ranged attack's 0.7 s
constexpr float kDieEfxAt = 0.2f; // Die: the giant hits the ground

// A kind's materials: the torso's four (its own, the hit flash, the slow and
// the death) and the looks of the parts the torso does not wear, which show
// the torso's material while it flashes, slows or dies.
struct KindMaterials {
    MaterialRef normal, attack, slow, die;
    MaterialRef limbs, legs, head, mark;
};

const KindMaterials& MaterialsOf(int kind) {
    static std::array<KindMaterials, kEnemyKindCount> all = [] {
        std::array<KindMaterials, kEnemyKindCount> out;
        for (int i = 0; i < kEnemyKindCount; ++i) {
            const Kind& k = kKinds[i];
            std::string n = k.name;
            glm::vec4 c = k.color;
            out[i] = {MakeMaterial(n + "Default", k.color),
                      MakeMaterial(n + "Attack", glm::vec4(1.0f), glm::vec3(0.9f)),
                      MakeMaterial(n + "Slow", glm::vec4(0.55f, 0.80f, 1.0f, 1.0f), glm::vec3(0.1f, 0.2f, 0.4f)),
                      MakeMaterial(n + "Die", glm::vec4(0.30f, 0.30f, 0.30f, 1.0f)),
                      MakeMaterial(n + "Limbs", {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1.0f}),
                      MakeMaterial(n + "Legs", {c.r * 0.45f + 0.05f, c.g * 0.45f + 0.05f, c.b * 0.45f + 0.05f, 1.0f}),
                      MakeMaterial(n + "Head", glm::mix(c, glm::vec4(0.9f, 0.9f, 0.8f, 1.0f), 0.35f)),
                      k.mark == Mark::Visor ? MakeMaterial(n + "Mark", {1.0f, 0.2f, 0.15f, 1.0f}, {0.9f, 0.1f, 0.05f})
                                            : MakeMaterial(n + "Mark", {0.12f, 0.1f, 0.1f, 1.0f})};
        }
        return out;
    }();
    return all[kind - 1];
}

struct BombMaterials {
    MaterialRef red = MakeMaterial("BombRed", {0.95f, 0.10f, 0.10f, 1.0f}, {0.6f, 0.0f, 0.0f});
    MaterialRef black = MakeMaterial("BombBlack", {0.05f, 0.05f, 0.05f, 1.0f});
    MaterialRef green = MakeMaterial("BombGreen", {0.15f, 0.90f, 0.20f, 1.0f}, {0.0f, 0.5f, 0.0f});
    MaterialRef blast = MakeMaterial("BombBlast", {1.0f, 0.55f, 0.10f, 0.5f}, {1.0f, 0.4f, 0.0f});
};

const BombMaterials& Bomb() {
    static BombMaterials m;
    return m;
}

GameObject* Child(GameObject& parent, const std::string& name, glm::vec3 localPosition, bool active = true) {
    GameObject* o = parent.scene()->CreateObject(name, &parent, active);
    o->transform.localPosition = localPosition;
    return o;
}

ParticleEmitter* Particles(GameObject& o, glm::vec4 color, float lifetime, bool loop) {
    auto* p = o.AddComponent<ParticleEmitter>();
    p->color = color;
    p->lifetime = lifetime;
    p->duration = lifetime;
    p->loop = loop;
    return p;
}

void BuildAnimator(Animator& anim) {
    anim.AddState({Variable::AnimEnemyIdle, kIdleLength, true});
    anim.AddState({Variable::AnimEnemyRun, kRunLength, true, "speedRun"});
    anim.AddState({Variable::AnimEnemyAttack, kAttackLength, false});
    anim.AddState({Variable::AnimEnemyDie, kDieLength, false});
    anim.SetFloat("speedRun", 1.0f);
}


void AddMark(FigurePose& pose, GameObject& head, const Kind& k, const MaterialRef& look) {
    auto piece = [&](const char* name, Primitive shape, glm::vec3 size, glm::vec3 at, glm::quat turn) {
        GameObject* o = Child(head, name, at);
        o->transform.localRotation = turn;
        auto* r = o->AddComponent<MeshRenderer>(shape, look);
        r->size = size;
        pose.AddFollower(r);
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    switch (k.mark) {
    case Mark::Crest:
        piece("Crest", Primitive::Box, {0.07f, 0.14f, 0.3f}, {0.0f, 0.36f, -0.02f}, none);
        break;
    case Mark::Visor:
        piece("Visor", Primitive::Box, {0.28f, 0.08f, 0.06f}, {0.0f, 0.2f, 0.17f}, none);
        break;
    case Mark::Horns:
        piece("HornLeft", Primitive::Cylinder, {0.07f, 0.28f, 0.07f}, {-0.15f, 0.36f, 0.0f},
              glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
        piece("HornRight", Primitive::Cylinder, {0.07f, 0.28f, 0.07f}, {0.15f, 0.36f, 0.0f},
              glm::angleAxis(-0.5f, glm::vec3(0, 0, 1)));
        break;
    case Mark::None:
        break;
    }
}

// The enemy's figure under a "Model" object scaled to the kind. Its torso is
// the model renderer whose material tells the enemy's state; the other parts
// follow that material. The figure is posed from the enemy's Animator:
// running strides shorten with the run speed, the attack is an overhead
// swing whose blow lands at the event, and the death tips it over and sinks it.
MeshRenderer* BuildFigureOf(GameObject& root, int kind) {
    const Kind& k = kKinds[kind - 1];
    const KindMaterials& looks = MaterialsOf(kind);
    GameObject* modelObject = Child(root, "Model", glm::vec3(0.0f));
    modelObject->transform.localScale = glm::vec3(k.scale);

    auto* pose = root.AddComponent<FigurePose>();
    // The hit squash tweens the model's scale.
    pose->poseScale = false;
    pose->MapState(Variable::AnimEnemyIdle, FigureMotion::Idle);
    pose->MapState(Variable::AnimEnemyRun, FigureMotion::Walk, 1.0f, "speedRun");
    pose->MapState(Variable::AnimEnemyAttack, FigureMotion::Swing);
    pose->MapState(Variable::AnimEnemyDie, FigureMotion::DeathSink);

    FigureBuild b;
    const float w = k.bulk;
    b.torso = {0.5f * w, 0.62f, 0.34f * std::sqrt(w)};
    b.shoulder = {0.25f * w + 0.09f * w, 1.42f, 0.0f};
    b.hip = {0.12f * w, 0.82f, 0.0f};
    b.armWidth = 0.16f * w;
    b.legWidth = 0.19f * w;
    b.armLength = 0.66f;
    b.headShape = k.head;
    b.headSize = k.head == Primitive::Box ? glm::vec3(0.3f, 0.3f, 0.3f) : glm::vec3(0.34f);
    // Arms hang a little out from the sides.
    b.leftArmRest = glm::angleAxis(-0.12f, glm::vec3(0, 0, 1));
    b.rightArmRest = glm::angleAxis(0.12f, glm::vec3(0, 0, 1));
    b.torsoLook = MaterialsOf(kind).normal;
    b.armLook = looks.limbs;
    b.legLook = looks.legs;
    b.headLook = looks.head;
    b.handLook = looks.head;
    b.handSize = 0.15f * w;
    FigureParts parts = BuildFigure(*pose, *modelObject, b);
    AddMark(*pose, *parts.head, k, looks.mark);
    if (k.extra == Extra::Shoot) {
        // The shooter's gun, in the right hand and pointing where the figure faces.
        GameObject* gun = Child(*parts.rightArm, "Gun", {0.0f, -b.armLength + 0.1f, 0.0f});
        gun->transform.localRotation = glm::inverse(b.rightArmRest);
        static const MaterialRef metal = MakeMaterial("EnemyGun", {0.15f, 0.15f, 0.17f, 1.0f});
        auto* r = gun->AddComponent<MeshRenderer>(Primitive::Box, metal);
        r->size = {0.08f, 0.12f, 0.4f};
        r->offset = {0.0f, 0.0f, 0.12f};
        pose->AddFollower(r);
    }
    return parts.torso;
}

void BuildHealthBar(GameObject& root, EnemyComponent& enemy, float height) {
    // A bright fill that glows whatever the light or shadow, on an opaque near-black
    // plate a little larger than it: the plate is the fill's outline, and being
    // opaque it hides the bars of enemies behind, so overlapping bars never pile up.
    static const MaterialRef back = MakeMaterial("HpBack", {0.04f, 0.03f, 0.03f, 1.0f});
    static const MaterialRef fill =
        MakeMaterial("HpFill", {0.30f, 0.06f, 0.04f, 1.0f}, glm::vec3(1.0f, 0.30f, 0.22f));
    // Hidden until the first hit: a full bar says nothing.
    GameObject* bar = Child(root, "HpBar", {0.0f, height + 0.4f, 0.0f}, false);
    auto* backing = Child(*bar, "HpBack", glm::vec3(0.0f))->AddComponent<MeshRenderer>(Primitive::Box, back);
    backing->size = {1.08f, 0.2f, 0.02f};
    // The bar turns its front (+z) to the camera, which puts its +x on the screen's left:
    // the fill's pivot is that end, so a narrower fill keeps the left and empties from the
    // right, and it stands just before the plate.
    GameObject* image = Child(*bar, "HpImage", {0.5f, 0.0f, 0.012f});
    auto* filled = image->AddComponent<MeshRenderer>(Primitive::Box, fill);
    filled->size = {1.0f, 0.12f, 0.02f};
    filled->offset = {-0.5f, 0.0f, 0.0f};
    enemy.hpBar = bar;
    enemy.hpImage = image;
}

void AddBomb(GameObject& root, Animator& anim, float scale) {
    auto* bomber = root.AddComponent<EnemyBoomb>();
    GameObject* bomb = Child(root, "Bomb", {0.0f, 1.3f * scale, -0.35f * scale});
    bomber->model = bomb->AddComponent<MeshRenderer>(Primitive::Sphere, Bomb().black);
    bomber->model->size = glm::vec3(0.35f * scale);
    bomber->red = Bomb().red;
    bomber->black = Bomb().black;
    bomber->green = Bomb().green;
    bomber->animator = &anim;
    bomber->fuseAt = kBlowAt;

    GameObject* blast = Child(root, "BoombEfx", {0.0f, 0.5f, 0.0f}, false);
    blast->tag = Variable::TagEnemyBomb;
    // Not on the enemies' layer, which never meets itself: the blast must reach the bomber's neighbours.
    blast->layer = Layers::Default;
    auto* volume = blast->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 2.0f + 0.5f * scale;
    // The fireball swells fast and burns out over the blast's second.
    static const std::vector<MaterialRef> fades =
        SwellFade::MakeFades("BombBlast", Bomb().blast->color, Bomb().blast->emission, 8);
    auto* swell = blast->AddComponent<SwellFade>();
    swell->mesh = blast->AddComponent<MeshRenderer>(Primitive::Sphere, fades.front());
    swell->toSize = glm::vec3(2.0f * volume->radius);
    swell->fromSize = swell->toSize * 0.3f;
    swell->duration = 0.8f;
    swell->fades = fades;
    Particles(*blast, {1.0f, 0.5f, 0.1f, 1.0f}, 0.6f, false)->size = 0.3f + 0.2f * scale;
    bomber->boombEfx = blast;

    anim.AddEvent(Variable::AnimEnemyAttack, kBlowAt, [bomber] { bomber->Boom(); });
}

void AddShooter(GameObject& root, EnemyComponent& enemy, Animator& anim, float scale) {
    enemy.isTypeShoot = true;
    auto* shooter = root.AddComponent<EnemyShoot>();
    shooter->_enemyComponent = &enemy;
    shooter->posShootOrigin = Child(root, "PosShoot", {0.0f, 1.3f * scale, 0.5f * scale});
    anim.AddEvent(Variable::AnimEnemyAttack, kShotAt, [shooter] { shooter->Shoot(); });
}

void AddGiant(GameObject& root, Animator& anim, float scale) {
    auto* giant = root.AddComponent<EnemyGiant>();
    GameObject* efx = Child(root, "EfxDie", {0.0f, 0.2f, 0.0f}, false);
    ParticleEmitter* dust = Particles(*efx, {0.6f, 0.5f, 0.4f, 1.0f}, 1.0f, false);
    dust->size = 0.3f * scale;
    dust->rate = 60.0f;
    dust->duration = 0.3f;
    dust->speed = 1.5f * scale;
    // Where the body lands, a ring of dust spreads over the ground.
    static const std::vector<MaterialRef> ring =
        SwellFade::MakeFades("GiantLanding", {0.55f, 0.48f, 0.38f, 0.6f}, glm::vec3(0.0f), 6);
    GameObject* landing = Child(*efx, "Landing", {0.0f, -0.15f, 0.0f});
    auto* spread = landing->AddComponent<SwellFade>();
    spread->mesh = landing->AddComponent<MeshRenderer>(Primitive::Cylinder, ring.front());
    spread->fromSize = {0.5f * scale, 0.03f, 0.5f * scale};
    spread->toSize = {3.0f * scale, 0.03f, 3.0f * scale};
    spread->duration = 0.9f;
    spread->fades = ring;
    giant->efxDie = efx;
    // Every run starts with the effect hidden, so a reused giant never walks in with last life's dust.
    anim.AddEvent(Variable::AnimEnemyRun, 0.0f, [giant] { giant->Init(); });
    anim.AddEvent(Variable::AnimEnemyDie, kDieEfxAt, [giant] { giant->Die(); });
}

void AddDust(GameObject& root, Animator& anim, float scale) {
    auto* dust = root.AddComponent<racruoi>();
    GameObject* at = Child(root, "Dust", {0.0f, 0.1f, 0.6f * scale});
    dust->particleSystem = Particles(*at, {0.7f, 0.65f, 0.55f, 1.0f}, 0.5f, false);
    dust->particleSystem->size = 0.25f * scale;
    dust->particleSystem->rate = 50.0f;
    dust->particleSystem->duration = 0.2f;
    anim.AddEvent(Variable::AnimEnemyAttack, kBlowAt, [dust] { dust->playPar(); });
}

void BuildEnemy(GameObject& root, int kind) {
    const Kind& k = kKinds[kind - 1];
    const KindMaterials& mats = MaterialsOf(kind);
    root.tag = Variable::TagEnemy;
    root.layer = Layers::Enemy;
    // The crowd keeps enemies apart and nothing of theirs reacts to another enemy's body or shot, so the
    // pair tests of a crowd at a door would be pure cost.
    PhysicsWorld::Of(*root.scene()).SetLayerCollision(Layers::Enemy, Layers::Enemy, false);

    auto* enemy = root.AddComponent<EnemyComponent>();
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->radius = 0.4f * k.scale;
    agent->acceleration = 20.0f;
    auto* anim = root.AddComponent<Animator>(2);
    BuildAnimator(*anim);
    auto* body = root.AddComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    // A push slides the enemy a couple of units and dies out within a second.
    body->mass = 2.0f;
    body->drag = 0.99f;
    auto* shape = root.AddComponent<CapsuleCollider>();
    shape->isTrigger = true;
    shape->radius = 0.4f * k.scale;
    shape->height = 1.8f * k.scale;
    shape->center = {0.0f, 0.9f * k.scale, 0.0f};

    MeshRenderer* model = BuildFigureOf(root, kind);

    enemy->agent = agent;
    enemy->animator = anim;
    enemy->body = body;
    enemy->collider = shape;
    enemy->model = model;
    enemy->matDefault = mats.normal;
    enemy->matAttack = mats.attack;
    enemy->matSlow = mats.slow;
    enemy->matDie = mats.die;
    BuildHealthBar(root, *enemy, 1.8f * k.scale);

    switch (k.extra) {
    case Extra::Boomb:
        AddBomb(root, *anim, k.scale);
        break;
    case Extra::Shoot:
        AddShooter(root, *enemy, *anim, k.scale);
        break;
    case Extra::Giant:
        AddGiant(root, *anim, k.scale);
        break;
    case Extra::None:
        break;
    }
    if (k.dust) AddDust(root, *anim, k.scale);
    // Ranged kinds hold just inside their 5 units; melee kinds close in under the 0.9 of a blow.
    agent->stoppingDistance = enemy->isTypeShoot ? 4.8f : 0.6f;
}

} // namespace

Template EnemyTemplate(int kind) {
    if (kind < 1 || kind > kEnemyKindCount) {
        Log::Error("EnemyTemplate: no enemy kind " + std::to_string(kind));
        return {};
    }
    return {kKinds[kind - 1].name, [kind](GameObject& root) { BuildEnemy(root, kind); }};
}

Template BulletEnemyTemplate() {
    return {"BulletEnemy", [](GameObject& root) {
                static const MaterialRef look =
                    MakeMaterial("BulletEnemy", {0.7f, 0.2f, 0.9f, 1.0f}, {0.5f, 0.1f, 0.7f});
                static const MaterialRef flash =
                    MakeMaterial("BulletEnemyFlash", {1.0f, 0.7f, 1.0f, 1.0f}, {0.9f, 0.5f, 0.9f});
                root.layer = Layers::Enemy;
                auto* bullet = root.AddComponent<BulletEnemy>();
                auto* volume = root.AddComponent<SphereCollider>();
                volume->isTrigger = true;
                volume->radius = 0.2f;
                volume->SetEnabled(false);
                bullet->_collider = volume;
                
                auto effect = [&root](const char* name, glm::vec4 color, float life, bool loop) {
                    GameObject* o = Child(root, name, glm::vec3(0.0f), false);
                    Particles(*o, color, life, loop);
                    return o;
                };
                bullet->projectileParticle = effect("ProjectileParticle", {0.7f, 0.2f, 0.9f, 1.0f}, 0.3f, true);
                // The ball is the flight effect's, so a shot that landed shows only its splash.
                bullet->projectileParticle->AddComponent<MeshRenderer>(Primitive::Sphere, look)->size =
                    glm::vec3(0.35f);
                bullet->muzzleParticle = effect("MuzzleParticle", {1.0f, 0.8f, 0.4f, 1.0f}, 0.2f, false);
                bullet->muzzleParticle->AddComponent<EffectBurst>();
                bullet->impactParticle = effect("ImpactParticle", {0.9f, 0.3f, 0.9f, 1.0f}, 0.5f, false);
                auto* splash = bullet->impactParticle->AddComponent<EffectBurst>();
                splash->flash = bullet->impactParticle->AddComponent<MeshRenderer>(Primitive::Sphere, flash);
                splash->flash->size = glm::vec3(0.6f);
                splash->flashTime = 0.1f;
            }};
}

Template EnemyPunchEfxTemplate() {
    return {"EnemyPunchEfx", [](GameObject& root) {
                static const MaterialRef flash =
                    MakeMaterial("PunchFlash", {1.0f, 0.95f, 0.75f, 1.0f}, {0.9f, 0.8f, 0.5f});
                ParticleEmitter* sparks = Particles(root, {1.0f, 0.9f, 0.6f, 1.0f}, 0.3f, false);
                sparks->size = 0.35f;
                sparks->rate = 80.0f;
                sparks->duration = 0.1f;
                sparks->speed = 3.0f;
                // A blow's flash: bright for a few frames where it lands.
                auto* burst = root.AddComponent<EffectBurst>();
                burst->pinned = false;
                burst->flash = root.AddComponent<MeshRenderer>(Primitive::Sphere, flash);
                burst->flash->size = glm::vec3(0.5f);
                burst->flashTime = 0.08f;
                root.AddComponent<EnemyPunchEfx>();
            }};
}

Template CrossHairTemplate() {
    return {"CrossHair", [](GameObject& root) {
                static const MaterialRef look =
                    MakeMaterial("CrossHair", {1.0f, 0.15f, 0.15f, 0.8f}, {0.6f, 0.0f, 0.0f});
                static const MaterialRef centre =
                    MakeMaterial("CrossHairCentre", {1.0f, 0.9f, 0.8f, 0.9f}, {0.6f, 0.4f, 0.3f});
                root.AddComponent<MeshRenderer>(Primitive::Cylinder, look)->size = {1.0f, 0.02f, 1.0f};
                root.AddComponent<Pulse>()->perSecond = 2.5f;
                GameObject* dot = Child(root, "Centre", {0.0f, 0.015f, 0.0f});
                dot->AddComponent<MeshRenderer>(Primitive::Cylinder, centre)->size = {0.3f, 0.02f, 0.3f};
            }};
}

} // namespace fw
