/*
 * Describes how to build the flying coin, the floating text and the separate gold burst. Each
 * function returns a Template that pairs a name with a builder, and the builder adds components to
 * the root it is given, so nothing is made until it runs. The coin's builder also links its parts
 * together, because CoinGemMove works through those pointers.
 */
#include "game/economy/EconomyTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"
#include "game/economy/CoinGemMove.h"
#include "game/economy/EfxCoinCollide.h"
#include "game/economy/Text3DFly.h"
#include "game/projectile/EffectLooks.h"
#include "game/ui/indicators/ShadowText3D.h"

namespace fw {
namespace {

constexpr glm::vec4 kGold{1.0f, 0.82f, 0.15f, 1.0f};

// The burst is a child of the coin, so it travels with the coin and disappears with it.
GameObject* Flash(GameObject& root, const char* name, float size) {
    GameObject* o = root.scene()->CreateObject(name, &root, false);
    auto* particles = o->AddComponent<ParticleEmitter>();
    particles->color = kGold;
    particles->size = size;
    particles->duration = 0.3f;
    particles->rate = 60.0f;
    particles->speed = 2.0f;
    o->AddComponent<PlayWhenShown>();
    return o;
}

} // namespace

Template CoinGemMoveTemplate() {
    return Template{"Coin", [](GameObject& root) {
                        auto* mesh = root.AddComponent<MeshRenderer>(
                            Primitive::Cylinder, MakeMaterial("Coin", kGold, glm::vec3(0.3f, 0.25f, 0.0f)));
                        mesh->size = {0.45f, 0.08f, 0.45f};
                        // Stood on its edge and turning, so the token flashes gold as it flies.
                        auto* spin = root.AddComponent<Spin>();
                        spin->tilt = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
                        spin->degreesPerSecond = 540.0f;
                        // Spreads the starting angles by slot so that coins do not turn in step:
                        // slot 1 starts at 97 degrees and slot 4 at 388 - 360 = 28.
                        spin->phase = static_cast<float>((root.SlotIndex() * 97U) % 360U);
                        auto* body = root.AddComponent<Rigidbody>();
                        // CoinGemMove writes the position itself, so the body must not be driven
                        // by forces.
                        body->isKinematic = true;
                        body->useGravity = false;
                        auto* shape = root.AddComponent<SphereCollider>();
                        shape->radius = 0.2f;
                        shape->isTrigger = true;
                        auto* coin = root.AddComponent<CoinGemMove>();
                        coin->rb = body;
                        coin->_collider = shape;
                        // An arrival at the player shows both flashes; a dive into an upgrade spot
                        // shows only this smaller one.
                        coin->efxCollide = Flash(root, "EfxCollide", 0.15f);
                        coin->efxCollide2 = Flash(root, "EfxCollide2", 0.3f);
                    }};
}

Template Text3DFlyTemplate() {
    return Template{"Text3D", [](GameObject& root) {
                        auto* text = root.AddComponent<WorldText>();
                        text->color = kGold;
                        text->size = 0.6f;
                        // ArriveAtPlayer looks for this component on the pooled object itself, so
                        // it goes on the root.
                        auto* fly = root.AddComponent<Text3DFly>();
                        fly->txt = root.AddComponent<ShadowText3D>();
                    }};
}

Template EfxCoinCollideTemplate() {
    return Template{"EfxCoinCollide", [](GameObject& root) {
                        auto* particles = root.AddComponent<ParticleEmitter>();
                        particles->color = kGold;
                        particles->size = 0.25f;
                        // As an object of its own, this burst can outlast the coin, which is
                        // hidden 0.1 s after it arrives.
                        particles->duration = 0.5f;
                        root.AddComponent<EfxCoinCollide>();
                    }};
}

} // namespace fw
