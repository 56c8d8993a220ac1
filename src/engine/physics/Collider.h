#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class PhysicsWorld;
class Rigidbody;
struct ColliderBody;
struct PhysicsAccess;

enum class ColliderShape { Box, Sphere, Capsule };

// A volume on its object. It follows the object's world position, rotation
// and scale at every physics step. A trigger reports overlaps and blocks
// nothing; a solid one blocks movers, rays and bodies. Disabling it, or
// deactivating or destroying its object, ends its overlaps at once.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderShape shape() const = 0;
    // The body on the same object, if any.
    Rigidbody* attachedRigidbody() const;
    // The physics world of the scene this collider is registered with; null while inactive.
    PhysicsWorld* world() const { return world_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* world_ = nullptr;
    ColliderBody* body_ = nullptr;
};

class BoxCollider : public Collider {
public:
    // Full edge lengths in the object's local space.
    glm::vec3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    // End to end, caps included.
    float height = 2.0f;
    // Axis of the capsule in local space: 0 x, 1 y, 2 z.
    int direction = 1;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

} // namespace fw
