#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class PhysicsWorld;
struct RigidEntry;
struct PhysicsAccess;

enum class ForceMode {
    // Spread over the next physics step: velocity change = force x step / mass.
    Force,
    // At once: velocity change = force / mass.
    Impulse,
};

// Moves its object by simulation. The first collider on the same object is
// its shape (a trigger one too: such a body falls through floors); further
// colliders on the object just follow it. A body without a collider still
// moves, touching nothing. A kinematic body follows its transform instead and
// pushes dynamic bodies out of its way. Setting the transform of a dynamic
// body teleports it and keeps its velocity.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Fraction of the speed lost per second, 0 to 1.
    float drag = 0.0f;

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* world_ = nullptr;
    RigidEntry* entry_ = nullptr;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
};

} // namespace fw
