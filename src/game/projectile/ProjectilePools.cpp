// The pooled templates of every projectile kind and area effect the weapons release.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"
#include "game/data/Layers.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/player/CharacterAssembly.h"
#include "game/projectile/AcidRange.h"
#include "game/projectile/Boxing.h"
#include "game/projectile/Bullet.h"
#include "game/projectile/BulletAcid.h"
#include "game/projectile/BulletFireBall.h"
#include "game/projectile/BulletKatana.h"
#include "game/projectile/BulletLava.h"
#include "game/projectile/BulletPlasma.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/BulletSniper.h"
#include "game/projectile/BulletSnow.h"
#include "game/projectile/BulletSun.h"
#include "game/projectile/BulletThunder.h"
#include "game/projectile/BulletVit.h"
#include "game/projectile/HitEffect.h"
#include "game/projectile/LavaBoom.h"
#include "game/projectile/SunAOE.h"

#include <string>

namespace fw {
namespace {

GameObject* Child(GameObject& parent, const std::string& name, bool active = true) {
    return parent.scene()->CreateObject(name, &parent, active);
}

GameObject* Particles(GameObject& parent, const std::string& name, glm::vec4 color, bool active = false) {
    GameObject* o = Child(parent, name, active);
    auto* p = o->AddComponent<ParticleEmitter>();
    p->color = color;
    return o;
}

MeshRenderer* Look(GameObject& o, Primitive shape, glm::vec3 size, glm::vec4 color, const std::string& name) {
    auto* mesh = o.AddComponent<MeshRenderer>(shape, MakeMaterial(name, color));
    mesh->size = size;
    return mesh;
}

SphereCollider* TriggerSphere(GameObject& o, float radius) {
    auto* s = o.AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = radius;
    return s;
}

struct Effects {
    GameObject* impact;
    GameObject* flight;
    GameObject* muzzle;
};

// The flying part every projectile shares: a body that ignores gravity and
// keeps its heading, its trigger shape, and the three effect children. The
// flight effect carries the visible shot, so hiding it on impact hides the shot.
Effects Projectile(GameObject& root, const std::string& name, glm::vec4 color, float mass, float radius = 0.15f,
                   bool box = false) {
    root.layer = Layers::PlayerShot;
    auto* body = root.AddComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    body->mass = mass;
    if (box) {
        auto* b = root.AddComponent<BoxCollider>();
        b->isTrigger = true;
        b->size = glm::vec3(radius * 2.0f, radius * 2.0f, radius * 4.0f);
    } else {
        TriggerSphere(root, radius);
    }
    Effects e;
    e.impact = Particles(root, "ImpactParticle", {1.0f, 0.9f, 0.6f, 1});
    e.flight = Particles(root, "ProjectileParticle", color);
    Look(*e.flight, Primitive::Sphere, glm::vec3(radius * 2.0f), color, name);
    e.muzzle = Particles(root, "MuzzleParticle", {1.0f, 0.8f, 0.4f, 1});
    return e;
}

// A blast child of an on-hit modifier: acts on enemies through its tag while shown.
// A damaging volume: the enemies' contact rules react to its tag, and only enemies meet its layer.
void DamageVolume(GameObject& o, const char* tag, float radius) {
    o.tag = tag;
    o.layer = Layers::PlayerArea;
    TriggerSphere(o, radius);
}

GameObject* Blast(GameObject& root, const char* tag, float radius, glm::vec4 color) {
    GameObject* aoe = Child(root, "AOE", false);
    DamageVolume(*aoe, tag, radius);
    Look(*aoe, Primitive::Sphere, glm::vec3(radius * 2.0f), color, std::string("AOE") + tag);
    return aoe;
}

template <class Modifier>
Template Plain(const std::string& name, glm::vec4 color, const char* blastTag = nullptr, float blastRadius = 1.0f) {
    return Template{name, [=](GameObject& root) {
                        Effects e = Projectile(root, name, color, 1.0f);
                        auto* bullet = root.AddComponent<Bullet>();
                        bullet->impactParticle = e.impact;
                        bullet->projectileParticle = e.flight;
                        bullet->muzzleParticle = e.muzzle;
                        bullet->audioProjectileParticle = "bulletFly";
                        bullet->audioImpactParticle = "bulletImpact";
                        bullet->audioMuzzleParticle = "bulletMuzzle";
                        if constexpr (!std::is_same_v<Modifier, Bullet>) {
                            auto* modifier = root.AddComponent<Modifier>();
                            if constexpr (requires { modifier->AOE; })
                                modifier->AOE = Blast(root, blastTag, blastRadius, color);
                        }
                    }};
}

Template Sniper() {
    return Template{"BulletSniper", [](GameObject& root) {
                        Effects e = Projectile(root, "BulletSniper", {1.0f, 1.0f, 0.8f, 1}, 1.0f, 0.12f);
                        auto* slug = root.AddComponent<BulletSniper>();
                        slug->impactParticle = e.impact;
                        slug->projectileParticle = e.flight;
                        slug->muzzleParticle = e.muzzle;
                        slug->bullet = Child(root, "Bullet");
                        Look(*slug->bullet, Primitive::Capsule, {0.08f, 0.4f, 0.08f}, {0.9f, 0.8f, 0.3f, 1}, "Slug");
                    }};
}

// Rockets start slowly and speed themselves up, so a lighter body suits their low launch forces.
Template Rocket(const std::string& name, float size, float blastRadius) {
    return Template{name, [=](GameObject& root) {
                        Effects e = Projectile(root, name, {0.5f, 0.6f, 0.3f, 1}, 0.5f, size, true);
                        auto* rocket = root.AddComponent<BulletVit>();
                        rocket->impactParticle = e.impact;
                        rocket->projectileParticle = e.flight;
                        rocket->muzzleParticle = e.muzzle;
                        rocket->AOE = Blast(root, Variable::TagLavaBoom, blastRadius, {1.0f, 0.5f, 0.1f, 0.6f});
                    }};
}

Template Katana() {
    return Template{"BulletKatana", [](GameObject& root) {
                        Effects e = Projectile(root, "BulletKatana", {0.9f, 0.9f, 1.0f, 1}, 1.0f, 0.3f);
                        auto* blade = root.AddComponent<BulletKatana>();
                        blade->impactParticle = e.impact;
                        blade->projectileParticle = e.flight;
                        blade->muzzleParticle = e.muzzle;
                    }};
}

Template Glove() {
    return Template{"Boxing", [](GameObject& root) {
                        Effects e = Projectile(root, "Boxing", {0.9f, 0.1f, 0.1f, 1}, 1.0f, 0.35f);
                        auto* glove = root.AddComponent<Boxing>();
                        glove->impactParticle = e.impact;
                        glove->projectileParticle = e.flight;
                        glove->muzzleParticle = e.muzzle;
                        glove->bullet = Child(root, "Glove");
                        Look(*glove->bullet, Primitive::Sphere, glm::vec3(0.5f), {0.9f, 0.1f, 0.1f, 1}, "Glove");
                    }};
}

Template Reaper() {
    return Template{"BulletReaper", [](GameObject& root) {
                        root.tag = Variable::TagReaperRange;
                        root.layer = Layers::PlayerArea;
                        auto* edge = root.AddComponent<BoxCollider>();
                        edge->isTrigger = true;
                        edge->size = {1.6f, 1.2f, 0.6f};
                        edge->center = {0.0f, 0.8f, 0.0f};
                        Look(root, Primitive::Wedge, {1.6f, 1.2f, 0.4f}, {0.3f, 0.1f, 0.4f, 1}, "Reaper");
                        root.AddComponent<BulletReaper>()->_collider = edge;
                    }};
}

Template Thunder() {
    return Template{"BulletThunder", [](GameObject& root) {
                        auto* bolt = root.AddComponent<BulletThunder>();
                        bolt->line = root.AddComponent<LineRenderer>();
                        bolt->line->color = {0.7f, 0.7f, 1.0f, 1};
                        bolt->line->width = 0.08f;
                        bolt->pos1 = Child(root, "pos1");
                        bolt->pos2 = Child(root, "pos2");
                        bolt->efx = Particles(*bolt->pos1, "efx", {0.8f, 0.8f, 1.0f, 1});
                    }};
}

Template Lava() {
    return Template{"LavaBoom", [](GameObject& root) {
                        DamageVolume(root, Variable::TagLavaBoom, 1.2f);
                        Look(root, Primitive::Cylinder, {2.4f, 0.05f, 2.4f}, {1.0f, 0.35f, 0.05f, 0.8f}, "Lava");
                        root.AddComponent<LavaBoom>();
                    }};
}

Template Sun() {
    return Template{"SunAOE", [](GameObject& root) {
                        Particles(root, "Glow", {1.0f, 0.9f, 0.3f, 1}, true);
                        GameObject* range = Child(root, "rangeDamge", false);
                        DamageVolume(*range, Variable::TagSunAOERange, 2.0f);
                        root.AddComponent<SunAOE>()->rangeDamge = range;
                    }};
}

Template Acid() {
    return Template{"AcidRange", [](GameObject& root) {
                        Look(root, Primitive::Cylinder, {3.0f, 0.05f, 3.0f}, {0.4f, 0.9f, 0.2f, 0.7f}, "Acid");
                        GameObject* range = Child(root, "RangeAcid", false);
                        DamageVolume(*range, Variable::TagRangeAcid, 1.5f);
                        root.AddComponent<AcidRange>()->RangeAcid = range;
                    }};
}

Template Marker() {
    return Template{"HitEffect", [](GameObject& root) {
                        Look(root, Primitive::Sphere, glm::vec3(0.25f), {1.0f, 0.3f, 0.2f, 1}, "HitMarker");
                        root.AddComponent<HitEffect>();
                    }};
}

} // namespace

void FillProjectilePools(ObjectPool& pool) {
    if (Scene* scene = pool.scene())
        Layers::ApplyWeaponLayerMatrix(PhysicsWorld::Of(*scene));
    pool.projectileTemplates = {
        Plain<Bullet>("BulletAK", {1.0f, 0.9f, 0.3f, 1}),
        Plain<BulletLava>("BulletLava", {1.0f, 0.35f, 0.05f, 1}),
        Plain<BulletFireBall>("BulletFireBall", {1.0f, 0.5f, 0.1f, 1}, Variable::TagFireBallRange, 1.0f),
        Plain<BulletSnow>("BulletSnow", {0.6f, 0.85f, 1.0f, 1}, Variable::TagFreezerRange, 1.5f),
        Sniper(),
        Rocket("BulletVit", 0.15f, 2.0f),
        Katana(),
        Plain<BulletAcid>("BulletAcid", {0.5f, 0.9f, 0.2f, 1}, Variable::TagRangeAcid, 1.0f),
        Plain<BulletPlasma>("BulletPlasma", {0.7f, 0.3f, 1.0f, 1}, Variable::TagAOE, 1.0f),
        Plain<BulletSun>("BulletSun", {1.0f, 0.85f, 0.3f, 1}, Variable::TagSunAOERange, 1.5f),
        Rocket("BulletVitBig", 0.2f, 2.5f),
        Plain<Bullet>("BulletGatling", {1.0f, 0.95f, 0.5f, 1}),
        Plain<BulletPlasma>("BulletBomb", {0.2f, 0.2f, 0.2f, 1}, Variable::TagBoombItem, 2.5f),
        Glove(),
    };
    pool.reaperBulletTemplate = Reaper();
    pool.thunderBulletTemplate = Thunder();
    pool.boomLavaTemplate = Lava();
    pool.sunAOETemplate = Sun();
    pool.acidRangeTemplate = Acid();
    pool.hitEffectTemplate = Marker();
}

} // namespace fw
