#pragma once

#include "engine/core/Scene.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class Collider;
class Rigidbody;
class CharacterMover;

namespace Layers {
constexpr int Default = 0;
// Walls, intact doors and coin walls: they block sight.
constexpr int Wall = 14;
constexpr uint32_t WallMask = 1u << Wall;
// World-space buttons tapped through the camera.
constexpr int WorldButton = 24;
constexpr uint32_t WorldButtonMask = 1u << WorldButton;
constexpr uint32_t All = 0xffffffffu;
} // namespace Layers

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The scene's physics, stepped with the fixed step: colliders follow their
// objects, bodies move, then trigger and contact callbacks go to the
// components of both objects.
//
// Triggers report against any collider whose layer collides with theirs,
// with or without a body: Enter on the first step of an overlap, Stay on
// every step of it (the first included), Exit on the step it ends or at
// once when either collider is disabled, deactivated or destroyed. Solid
// contacts (Enter and Exit) need a dynamic body on one side, or come from a
// CharacterMover's moves.
//
// Queries see colliders where the latest physics step (or SyncTransforms)
// put them; a collider enabled since then is already in place.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static PhysicsWorld& Of(Scene& scene) { return *scene.GetSystem<PhysicsWorld>(); }

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The layer collision matrix, symmetric; every pair collides until told otherwise.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // Layers that collide with `layer`, as a mask.
    uint32_t CollisionMask(int layer) const;

    // Closest hit along the ray within maxDistance among colliders on the mask's layers.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit = nullptr, bool hitTriggers = true);
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit = nullptr,
                 bool hitTriggers = true) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, hitTriggers);
    }
    // Closest hit of a sphere moved from origin along direction.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    uint32_t layerMask, RaycastHit* hit = nullptr, bool hitTriggers = false);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                         bool hitTriggers = true);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation, uint32_t layerMask, bool hitTriggers = true);

    // A ray from a perspective camera through a screen point given in pixels
    // from the top left of a viewport of `viewportSize` pixels. The camera
    // looks along its rotation's +z with +y up; fovY is the vertical field of view.
    static Ray ScreenPointToRay(const glm::vec3& cameraPosition, const glm::quat& cameraRotation, float fovYDegrees,
                                const glm::vec2& viewportSize, const glm::vec2& screenPoint);

    // Moves every collider to its object's current placement now.
    void SyncTransforms();

    int colliderCount() const;
    int bodyCount() const;
    // Overlapping trigger pairs and touching solid pairs currently tracked.
    int contactCount() const;

    void FixedStep(float dt) override;
    void Update(float dt) override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    std::unique_ptr<Impl> impl_;
};

} // namespace fw
