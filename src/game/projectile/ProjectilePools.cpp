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
#include "game/projectile/EffectLooks.h"
#include "game/projectile/HitEffect.h"
#include "game/projectile/LavaBoom.h"
#include "game/projectile/SunAOE.h"

#include <string>

namespace fw {
namespace {

// Effects that must wait for a show call are created with `active` false, so there is no moment
// during the build when they are visible.
GameObject* Child(GameObject& parent, const std::string& name, bool active = true) {
    return parent.scene()->CreateObject(name, &parent, active);
}

// The looping callers leave `duration` at its default; the one-shot bursts pass their own short
// value.
ParticleEmitter* Emitter(GameObject& o, glm::vec4 color, float size, float rate, float lifetime, float speed,
                         bool loop, float duration = 0.5f) {
    auto* p = o.AddComponent<ParticleEmitter>();
    p->color = color;
    p->size = size;
    p->rate = rate;
    p->lifetime = lifetime;
    p->speed = speed;
    p->loop = loop;
    p->duration = duration;
    return p;
}

// Takes a finished material, so one material can serve many meshes. The mesh is returned so that a
// caller can still set its offset.
MeshRenderer* Look(GameObject& o, Primitive shape, glm::vec3 size, MaterialRef material) {
    auto* mesh = o.AddComponent<MeshRenderer>(shape, std::move(material));
    mesh->size = size;
    return mesh;
}

// Calls MakeMaterial on each use. Where one material should be shared between objects, make it
// once and use the overload above.
MeshRenderer* Look(GameObject& o, Primitive shape, glm::vec3 size, glm::vec4 color, const std::string& name,
                   glm::vec3 emission = glm::vec3(0.0f)) {
    return Look(o, shape, size, MakeMaterial(name, color, emission));
}

SphereCollider* TriggerSphere(GameObject& o, float radius) {
    auto* s = o.AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = radius;
    return s;
}

// Alpha is dropped and the colour scaled: {1, 0.5, 0.1, 1} at 0.8 gives an emission of (0.8, 0.4,
// 0.08).
glm::vec3 Glow(glm::vec4 color, float strength) {
    return glm::vec3(color) * strength;
}

// How a kind of shot looks in flight and where it lands. Seen from the game camera
// a shot is a few pixels across, so each kind differs in colour and outline first.
struct ShotLook {
    // Colour, shape and size must stay the first three fields in this order: `ShotLook
    // look{color}` and the longer braces in Rocket and Katana fill them by position, and the other
    // fields keep their defaults.
    glm::vec4 color;
    Primitive shape = Primitive::Sphere;
    glm::vec3 size{0.3f};    // the flying mesh; zero leaves the flight to the trail alone
    glm::vec3 offset{0.0f};  // a tracer hangs back from the shot's head
    float glow = 0.8f;       // emission, as a share of the colour
    float trailSize = 0.0f;  // particles around the shot; zero for none
    glm::vec4 trailColor{0.0f}; // clear: the shot's own colour
    float impactSize = 0.18f;
    float impactSpeed = 3.0f;
};

// Plain pointers to children of the shot's root, with no ownership. Projectile sets all three, so
// the templates copy them into their components without null checks.
struct Effects {
    GameObject* impact;
    GameObject* flight;
    GameObject* muzzle;
};

constexpr glm::vec4 kMuzzleColor{1.0f, 0.85f, 0.45f, 1.0f};

// Muzzle and impact: a brief bright ball and a puff of sparks that stay where they went off.
GameObject* Burst(GameObject& root, const char* name, glm::vec4 color, float size, float speed,
                  const MaterialRef& flashMaterial, float flashSize, float flashTime) {
    // Created hidden, so the burst goes off when the shot's own code shows it and not while the
    // object is being built.
    GameObject* o = Child(root, name, false);
    Emitter(*o, color, size, 80.0f, 0.3f, speed, false, 0.1f);
    auto* burst = o->AddComponent<EffectBurst>();
    // The ball sits on the same object as the sparks, so one show or hide call covers both.
    // Handing it over as `flash` lets it go out after `flashTime` while the sparks carry on.
    burst->flash = Look(*o, Primitive::Sphere, glm::vec3(flashSize), flashMaterial);
    burst->flashTime = flashTime;
    return o;
}

// The flying part every projectile shares: a body that ignores gravity and
// keeps its heading, its trigger shape, and the three effect children. The
// flight effect carries the visible shot, so hiding it on impact hides the shot.
// The shooter turns the shot to its target, so a look stretched along z is a tracer.
Effects Projectile(GameObject& root, const std::string& name, const ShotLook& look, float mass, float radius = 0.15f,
                   bool box = false) {
    // The effect children are left hidden here, and the returned pointers must be stored in the
    // shot's component, which shows and hides them through Launch and Recall.
    root.layer = Layers::PlayerShot;
    auto* body = root.AddComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    body->mass = mass;
    if (box) {
        auto* b = root.AddComponent<BoxCollider>();
        b->isTrigger = true;
        // The box is twice as long along z, the flight direction, as it is wide: a radius of 0.15
        // gives 0.3 by 0.3 by 0.6.
        b->size = glm::vec3(radius * 2.0f, radius * 2.0f, radius * 4.0f);
    } else {
        TriggerSphere(root, radius);
    }
    // Made on the first call and then shared by all shots, so it must not take anything from
    // `look` or `name`.
    static const MaterialRef muzzleFlash = MakeMaterial("MuzzleFlash", {1.0f, 0.9f, 0.6f, 1}, {1.0f, 0.8f, 0.4f});
    // Moves the colour 35 percent of the way to white, so the hit stands out from the shot: {1,
    // 0.85, 0.25} becomes about {1, 0.90, 0.51}.
    glm::vec4 spark = glm::mix(look.color, glm::vec4(1.0f), 0.35f);
    Effects e;
    // The flash ball scales with the sparks: an `impactSize` of 0.25 gives a ball 0.625 across,
    // shown for 0.08 seconds.
    e.impact = Burst(root, "ImpactParticle", spark, look.impactSize, look.impactSpeed,
                     MakeMaterial(name + "Impact", spark, Glow(spark, 1.0f)), look.impactSize * 2.5f, 0.08f);
    e.flight = Child(root, "ProjectileParticle", false);
    // Testing x alone is enough to tell a zero size. The flight child exists either way, so a shot
    // without a mesh can still carry a trail and be shown and hidden like the others.
    if (look.size.x > 0.0f) {
        Look(*e.flight, look.shape, look.size, look.color, name, Glow(look.color, look.glow))->offset = look.offset;
    }
    if (look.trailSize > 0.0f) {
        glm::vec4 trail = look.trailColor.a > 0.0f ? look.trailColor : look.color;
        // Set after the choice above, so the alpha of `trailColor` serves just as a switch and
        // never reaches the particles.
        trail.a = 0.8f;
        // A halo of sparks that reaches past the shot's own body.
        Emitter(*e.flight, trail, look.trailSize, 24.0f, 0.25f, 1.4f, true);
        // Added only along with an emitter, since it does nothing but start the ones on its own
        // object.
        e.flight->AddComponent<PlayWhenShown>();
    }
    e.muzzle = Burst(root, "MuzzleParticle", kMuzzleColor, 0.12f, 2.5f, muzzleFlash, 0.35f, 0.05f);
    return e;
}

// A damaging volume: the enemies' contact rules react to its tag, and only enemies meet its layer.
void DamageVolume(GameObject& o, const char* tag, float radius) {
    // The tag decides how an enemy reacts and the layer decides what the volume meets, so both are
    // needed. Whether it acts at once depends on the object: a root volume is live when shown, a
    // hidden child waits.
    o.tag = tag;
    o.layer = Layers::PlayerArea;
    TriggerSphere(o, radius);
}

// A see-through ball that swells over the time it is shown and fades out.
SwellFade* Swell(GameObject& o, glm::vec3 size, float duration, const std::vector<MaterialRef>& fades) {
    auto* swell = o.AddComponent<SwellFade>();
    // `fades` must hold at least one material, because front() on an empty vector is undefined.
    // The first one is the most opaque, which is how the swell starts.
    swell->mesh = Look(o, Primitive::Sphere, size, fades.front());
    // The ball starts at 40 percent of its full size, so a blast 4 units across begins at 1.6.
    swell->fromSize = size * 0.4f;
    swell->toSize = size;
    swell->duration = duration;
    // The list is copied into the component, so the caller's vector may be a temporary, as it is
    // in Blast.
    swell->fades = fades;
    return swell;
}

// A blast child of an on-hit modifier: acts on enemies through its tag while shown.
GameObject* Blast(GameObject& root, const char* tag, float radius, glm::vec4 color, float shownFor) {
    // `tag` must not be null: it is appended to a string for the material name below, as well as
    // set on the volume.
    GameObject* aoe = Child(root, "AOE", false);
    DamageVolume(*aoe, tag, radius);
    // The alpha of `color` is replaced, so an opaque shot colour still gives a blast that can be
    // seen through.
    glm::vec4 seeThrough{glm::vec3(color), 0.55f};
    // The sphere is sized by diameter and the collider by radius, so doubling makes the look match
    // the reach: a radius of 2.5 draws a ball 5 across. Four fade steps are enough for such short
    // showings.
    Swell(*aoe, glm::vec3(radius * 2.0f), shownFor,
          SwellFade::MakeFades(std::string("AOE") + tag, seeThrough, Glow(color, 0.8f), 4));
    return aoe;
}

// How long each modifier shows its blast child; the look spends itself in that time.
template <class Modifier> constexpr float BlastShownFor() {
    // These values have to follow the time each modifier keeps its blast on. If a value here is
    // longer, the swell is cut off midway; if shorter, the mesh is gone while the volume still
    // acts.
    if constexpr (std::is_same_v<Modifier, BulletFireBall>)
        return 0.1f;
    else if constexpr (std::is_same_v<Modifier, BulletSun>)
        return 0.2f;
    else
        return 0.02f;
}

// Builds an ordinary bullet and, when Modifier is not Bullet itself, adds that component beside it
// for the effect on hit. A modifier with an `AOE` member also gets a blast child, so its entry
// must pass a `blastTag`.
template <class Modifier>
Template Plain(const std::string& name, ShotLook look, const char* blastTag = nullptr, float blastRadius = 1.0f) {
    // Captured by value, because the lambda runs when an object is built, after Plain has
    // returned. For `blastTag` that copies just the pointer, so it must point to a constant that
    // lives as long as the template.
    return Template{name, [=](GameObject& root) {
                        Effects e = Projectile(root, name, look, 1.0f);
                        auto* bullet = root.AddComponent<Bullet>();
                        bullet->impactParticle = e.impact;
                        bullet->projectileParticle = e.flight;
                        bullet->muzzleParticle = e.muzzle;
                        bullet->audioProjectileParticle = "bulletFly";
                        bullet->audioImpactParticle = "bulletImpact";
                        bullet->audioMuzzleParticle = "bulletMuzzle";
                        if constexpr (!std::is_same_v<Modifier, Bullet>) {
                            auto* modifier = root.AddComponent<Modifier>();
                            // Checked at compile time, so a modifier without an `AOE` member
                            // compiles and its blast arguments are ignored.
                            if constexpr (requires { modifier->AOE; })
                                modifier->AOE =
                                    Blast(root, blastTag, blastRadius, look.color, BlastShownFor<Modifier>());
                        }
                    }};
}

// A bright streak along the flight: its head at the shot, its tail hanging back.
ShotLook Tracer(glm::vec4 color, float length, float thickness) {
    ShotLook look{color};
    look.shape = Primitive::Box;
    look.size = {thickness, thickness, length};
    // Moves the box back by half its length so that its front face meets the shot's origin, where
    // the collider is. A length of 0.9 is centred at -0.45 and runs from -0.9 to 0.
    look.offset = {0.0f, 0.0f, -0.5f * length};
    look.glow = 1.0f;
    return look;
}

ShotLook Ball(glm::vec4 color, float diameter, float trail, float impact = 0.25f) {
    ShotLook look{color};
    look.size = glm::vec3(diameter);
    // Lit as well as glowing: more glow would wash the colour out to white on the sand.
    look.glow = 0.45f;
    look.trailSize = trail;
    look.impactSize = impact;
    look.impactSpeed = 4.0f;
    return look;
}

// The thrown bomb: a dark ball trailing the sparks of its fuse.
ShotLook Bomb() {
    ShotLook look = Ball({0.15f, 0.15f, 0.15f, 1}, 0.36f, 0.16f, 0.35f);
    look.glow = 0.0f;
    // Without its own colour the trail would take the ball's near-black and the fuse sparks would
    // not show.
    look.trailColor = {1.0f, 0.45f, 0.1f, 1};
    return look;
}

Template Sniper() {
    return Template{"BulletSniper", [](GameObject& root) {
                        Effects e = Projectile(root, "BulletSniper", Tracer({1.0f, 1.0f, 0.85f, 1}, 2.4f, 0.05f),
                                               1.0f, 0.12f);
                        auto* slug = root.AddComponent<BulletSniper>();
                        slug->impactParticle = e.impact;
                        slug->projectileParticle = e.flight;
                        slug->muzzleParticle = e.muzzle;
                        // A child of the root and not of the flight effect, so hiding the flight
                        // leaves the slug as it is; it has to be shown and hidden separately.
                        slug->bullet = Child(root, "Bullet");
                        // The capsule stands along y; the slug lies along its flight.
                        slug->bullet->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                        Look(*slug->bullet, Primitive::Capsule, {0.1f, 0.45f, 0.1f}, {0.95f, 0.8f, 0.3f, 1}, "Slug",
                             {0.6f, 0.5f, 0.2f});
                    }};
}

// Rockets start slowly and speed themselves up, so a lighter body suits their low launch forces.
Template Rocket(const std::string& name, float size, float blastRadius) {
    return Template{name, [=](GameObject& root) {
                        // With a size of 0.15 the hull is 0.165 wide and 0.6 long, the same length
                        // as the box trigger that Projectile makes from that size.
                        ShotLook look{{0.45f, 0.55f, 0.3f, 1}, Primitive::Box, {size * 1.1f, size * 1.1f, size * 4.0f}};
                        look.glow = 0.1f;
                        look.impactSize = 0.35f;
                        look.impactSpeed = 5.0f;
                        Effects e = Projectile(root, name, look, 0.5f, size, true);
                        GameObject* nose = Child(*e.flight, "Nose");
                        // The hull reaches 2 sizes forward from its centre, so the nose ball sits
                        // centred on the front face, at 0.3 for a size of 0.15.
                        nose->transform.localPosition = {0.0f, 0.0f, size * 2.0f};
                        Look(*nose, Primitive::Sphere, glm::vec3(size * 1.1f), {0.85f, 0.2f, 0.1f, 1}, name + "Nose");
                        GameObject* exhaust = Child(*e.flight, "Exhaust");
                        // Just behind the tail, which is at -2 sizes, so the flame starts outside
                        // the hull.
                        exhaust->transform.localPosition = {0.0f, 0.0f, -size * 2.2f};
                        Emitter(*exhaust, {1.0f, 0.6f, 0.15f, 0.9f}, size * 1.4f, 60.0f, 0.25f, 0.8f, true);
                        // PlayWhenShown acts on the emitters of its own object, so the exhaust
                        // needs one of its own. As a child of the flight effect it starts and
                        // stops with it.
                        exhaust->AddComponent<PlayWhenShown>();
                        auto* rocket = root.AddComponent<BulletVit>();
                        rocket->impactParticle = e.impact;
                        rocket->projectileParticle = e.flight;
                        rocket->muzzleParticle = e.muzzle;
                        rocket->AOE = Child(root, "AOE", false);
                        // Uses the same tag as the lava pool, so a change to how enemies react to
                        // that tag affects rockets too.
                        DamageVolume(*rocket->AOE, Variable::TagLavaBoom, blastRadius);
                        // One set of materials shared by both rocket kinds, made when the first
                        // rocket is built. It must not depend on `name`, `size` or `blastRadius`,
                        // or the second kind would get the first one's values.
                        static const std::vector<MaterialRef> fades = SwellFade::MakeFades(
                            "RocketBlast", {1.0f, 0.5f, 0.1f, 0.7f}, {1.0f, 0.45f, 0.05f}, 8);
                        Swell(*rocket->AOE, glm::vec3(blastRadius * 2.0f), 0.5f, fades);
                    }};
}

Template Katana() {
    return Template{"BulletKatana", [](GameObject& root) {
                        // The blade lies flat and across the flight, 1.1 wide along x. Contact is
                        // decided by the sphere of radius 0.3 below, not by this outline.
                        ShotLook look{{0.9f, 0.92f, 1.0f, 1}, Primitive::Box, {1.1f, 0.05f, 0.16f}};
                        look.glow = 0.5f;
                        look.trailSize = 0.18f;
                        Effects e = Projectile(root, "BulletKatana", look, 1.0f, 0.3f);
                        // A thrown blade whirls; the turn is the look's alone, the body keeps its heading.
                        e.flight->AddComponent<Spin>()->degreesPerSecond = 1080.0f;
                        auto* blade = root.AddComponent<BulletKatana>();
                        blade->impactParticle = e.impact;
                        blade->projectileParticle = e.flight;
                        blade->muzzleParticle = e.muzzle;
                    }};
}

Template Glove() {
    return Template{"Boxing", [](GameObject& root) {
                        ShotLook look{{1.0f, 0.35f, 0.3f, 1}};
                        // Zero switches off the flight mesh, because the glove is a separate
                        // child. The colour above still tints the trail and the impact.
                        look.size = glm::vec3(0.0f);
                        look.trailSize = 0.3f;
                        look.impactSize = 0.3f;
                        Effects e = Projectile(root, "Boxing", look, 1.0f, 0.35f);
                        auto* glove = root.AddComponent<Boxing>();
                        glove->impactParticle = e.impact;
                        glove->projectileParticle = e.flight;
                        glove->muzzleParticle = e.muzzle;
                        glove->bullet = Child(root, "Glove");
                        Look(*glove->bullet, Primitive::Sphere, glm::vec3(0.6f), {0.9f, 0.1f, 0.1f, 1}, "Glove",
                             {0.3f, 0.0f, 0.0f});
                        GameObject* cuff = Child(*glove->bullet, "Cuff");
                        // The glove ball has a radius of 0.3, so at -0.35 the cuff's centre lies
                        // just behind it. Being a child of the glove, it moves and hides with it.
                        cuff->transform.localPosition = {0.0f, 0.0f, -0.35f};
                        Look(*cuff, Primitive::Cylinder, {0.4f, 0.2f, 0.4f}, {0.95f, 0.95f, 0.95f, 1}, "GloveCuff");
                        // The cylinder stands along y, so a quarter turn about x lays its axis
                        // along the flight.
                        cuff->transform.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                    }};
}

Template Reaper() {
    return Template{"BulletReaper", [](GameObject& root) {
                        // Built without Projectile: the root is itself the damaging volume and has
                        // no Rigidbody, impact or muzzle child. It therefore sets its own tag and
                        // layer, and uses a box in place of the sphere from DamageVolume.
                        root.tag = Variable::TagReaperRange;
                        root.layer = Layers::PlayerArea;
                        auto* edge = root.AddComponent<BoxCollider>();
                        edge->isTrigger = true;
                        edge->size = {1.6f, 1.2f, 0.6f};
                        // Raised by the same 0.8 as the mesh offset below, so the two stay
                        // together: at a height of 1.2 they reach from 0.2 to 1.4 above the root.
                        // Change both in step.
                        edge->center = {0.0f, 0.8f, 0.0f};
                        Look(root, Primitive::Wedge, {1.6f, 1.2f, 0.4f}, {0.45f, 0.15f, 0.6f, 1}, "Reaper",
                             {0.35f, 0.1f, 0.5f})
                            ->offset = {0.0f, 0.8f, 0.0f};
                        Emitter(root, {0.7f, 0.3f, 1.0f, 0.8f}, 0.35f, 40.0f, 0.4f, 0.6f, true);
                        root.AddComponent<PlayWhenShown>();
                        root.AddComponent<BulletReaper>()->_collider = edge;
                    }};
}

Template Thunder() {
    return Template{"BulletThunder", [](GameObject& root) {
                        auto* bolt = root.AddComponent<BulletThunder>();
                        bolt->line = root.AddComponent<LineRenderer>();
                        bolt->line->color = {0.5f, 0.6f, 1.0f, 1};
                        bolt->line->width = 0.16f;
                        // A bolt of kSegments pieces has one more corner than pieces. Reserving
                        // that many now spares the vector from growing when the bolt is drawn.
                        bolt->line->points.reserve(BulletThunder::kSegments + 1);
                        bolt->pos1 = Child(root, "pos1");
                        bolt->pos2 = Child(root, "pos2");
                        // Starts hidden and waits for its own show call, unlike the strike effect
                        // below, which is left active and so follows the showing of the whole
                        // bolt.
                        bolt->efx = Child(*bolt->pos1, "efx", false);
                        Emitter(*bolt->efx, {0.8f, 0.85f, 1.0f, 1}, 0.3f, 80.0f, 0.25f, 2.0f, false, 0.2f);
                        bolt->efx->AddComponent<PlayWhenShown>();
                        // Where the bolt strikes.
                        GameObject* strike = Child(*bolt->pos2, "efxStrike");
                        Emitter(*strike, {0.85f, 0.9f, 1.0f, 1}, 0.25f, 80.0f, 0.3f, 2.5f, false, 0.15f);
                        strike->AddComponent<PlayWhenShown>();
                    }};
}

// A flat pool with a few slow bubbles rising from it.
void Pool(GameObject& root, const char* name, float diameter, glm::vec4 color, glm::vec4 bubbles) {
    // Draws the pool and nothing more; the caller adds the volume that hurts, and its radius has
    // to be half of `diameter` for look and reach to agree.
    Look(root, Primitive::Cylinder, {diameter, 0.05f, diameter}, color, name, Glow(color, 0.5f));
    GameObject* rising = Child(root, std::string(name) + "Bubbles");
    // Lifted above the disc, which is 0.05 thick, so the bubbles start clear of its surface.
    rising->transform.localPosition = {0.0f, 0.1f, 0.0f};
    // Bubble size and speed grow with the pool: a diameter of 2.4 gives 0.6 and 0.84, and 3.0
    // gives 0.75 and 1.05.
    Emitter(*rising, bubbles, 0.25f * diameter, 10.0f, 0.8f, 0.35f * diameter, true);
    rising->AddComponent<PlayWhenShown>();
}

Template Lava() {
    return Template{"LavaBoom", [](GameObject& root) {
                        // The root carries the volume, so the pool burns from the moment it is
                        // shown. The radius of 1.2 is half the 2.4 drawn below.
                        DamageVolume(root, Variable::TagLavaBoom, 1.2f);
                        Pool(root, "Lava", 2.4f, {1.0f, 0.35f, 0.05f, 0.8f}, {1.0f, 0.55f, 0.1f, 0.9f});
                        root.AddComponent<LavaBoom>();
                    }};
}

Template Sun() {
    return Template{"SunAOE", [](GameObject& root) {
                        GameObject* glow = Child(root, "Glow");
                        Emitter(*glow, {1.0f, 0.9f, 0.3f, 1}, 0.45f, 80.0f, 0.6f, 3.0f, false, 0.3f);
                        glow->AddComponent<PlayWhenShown>();
                        GameObject* flare = Child(root, "Flare");
                        static const std::vector<MaterialRef> fades =
                            SwellFade::MakeFades("SunFlare", {1.0f, 0.9f, 0.35f, 0.75f}, {1.0f, 0.8f, 0.2f}, 8);
                        // Drawn 4 across to match the damage radius of 2 below. The flare and the
                        // glow are left active, so they play when the root is shown.
                        Swell(*flare, glm::vec3(4.0f), 0.6f, fades);
                        // Hidden at first, so showing the sun does not hurt by itself; SunAOE gets
                        // the pointer to switch the range.
                        GameObject* range = Child(root, "rangeDamge", false);
                        DamageVolume(*range, Variable::TagSunAOERange, 2.0f);
                        root.AddComponent<SunAOE>()->rangeDamge = range;
                    }};
}

Template Acid() {
    return Template{"AcidRange", [](GameObject& root) {
                        Pool(root, "Acid", 3.0f, {0.4f, 0.9f, 0.2f, 0.7f}, {0.6f, 1.0f, 0.3f, 0.8f});
                        // A hidden child handed to AcidRange, so the pool can be visible while its
                        // damage is off. Its radius of 1.5 matches the 3.0 pool.
                        GameObject* range = Child(root, "RangeAcid", false);
                        DamageVolume(*range, Variable::TagRangeAcid, 1.5f);
                        root.AddComponent<AcidRange>()->RangeAcid = range;
                    }};
}

Template Marker() {
    // Has no collider, tag or layer, so the marker cannot take part in contacts. Activation starts
    // the sparks, while the rise begins when HitEffect::Init is called.
    return Template{"HitEffect", [](GameObject& root) {
                        Look(root, Primitive::Sphere, glm::vec3(0.5f), {1.0f, 0.35f, 0.25f, 1}, "HitMarker",
                             {0.9f, 0.3f, 0.2f});
                        Emitter(root, {1.0f, 0.9f, 0.5f, 1}, 0.3f, 100.0f, 0.35f, 3.5f, false, 0.12f);
                        root.AddComponent<PlayWhenShown>();
                        root.AddComponent<HitEffect>();
                    }};
}

} // namespace

// Stores recipes and builds no projectile here; the lambdas run later, when objects are made.
// Assigning the list replaces what was there, so a second call does not add duplicates.
void FillProjectilePools(ObjectPool& pool) {
    // The layers set on the templates depend on this matrix for what they meet. A pool without a
    // scene skips it and still gets its templates.
    if (Scene* scene = pool.scene())
        Layers::ApplyWeaponLayerMatrix(PhysicsWorld::Of(*scene));
    // Some entries share a component and differ in their settings: BulletBomb is a BulletPlasma
    // with another tag and a blast radius of 2.5 in place of 1, and BulletVitBig is the same
    // rocket with a larger hull and blast.
    pool.projectileTemplates = {
        Plain<Bullet>("BulletAK", Tracer({1.0f, 0.85f, 0.25f, 1}, 0.9f, 0.08f)),
        Plain<BulletLava>("BulletLava", Ball({1.0f, 0.3f, 0.05f, 1}, 0.32f, 0.2f)),
        Plain<BulletFireBall>("BulletFireBall", Ball({1.0f, 0.5f, 0.1f, 1}, 0.45f, 0.3f, 0.3f),
                              Variable::TagFireBallRange, 1.0f),
        Plain<BulletSnow>("BulletSnow", Ball({0.6f, 0.85f, 1.0f, 1}, 0.3f, 0.18f), Variable::TagFreezerRange, 1.5f),
        Sniper(),
        Rocket("BulletVit", 0.15f, 2.0f),
        Katana(),
        Plain<BulletAcid>("BulletAcid", Ball({0.45f, 0.95f, 0.15f, 1}, 0.3f, 0.18f), Variable::TagRangeAcid, 1.0f),
        Plain<BulletPlasma>("BulletPlasma", Ball({0.75f, 0.3f, 1.0f, 1}, 0.38f, 0.22f), Variable::TagAOE, 1.0f),
        Plain<BulletSun>("BulletSun", Ball({1.0f, 0.75f, 0.1f, 1}, 0.42f, 0.3f, 0.3f), Variable::TagSunAOERange,
                         1.5f),
        Rocket("BulletVitBig", 0.2f, 2.5f),
        Plain<Bullet>("BulletGatling", Tracer({1.0f, 0.98f, 0.7f, 1}, 0.6f, 0.06f)),
        Plain<BulletPlasma>("BulletBomb", Bomb(), Variable::TagBoombItem, 2.5f),
        Glove(),
    };
    // These six have fields of their own outside the list above, so a new effect of this sort
    // needs its own field and assignment.
    pool.reaperBulletTemplate = Reaper();
    pool.thunderBulletTemplate = Thunder();
    pool.boomLavaTemplate = Lava();
    pool.sunAOETemplate = Sun();
    pool.acidRangeTemplate = Acid();
    pool.hitEffectTemplate = Marker();
}

} // namespace fw
