#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace fw {

class GameObject;

// Local placement relative to the parent. World values are derived on demand
// and remembered with the local values and parent they came from: game code
// writes the local fields directly, so a remembered value is used only while
// this level and every level above it still hold what it was made from.
// Reparenting or any write to a local field therefore never leaves a stale
// value behind, and a hit costs a comparison per level instead of the
// quaternion products of the whole chain.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    GameObject* const gameObject;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Transform* parent() const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;
    // Position, rotation and lossy scale from one walk up the chain, where
    // asking for each walks it three times; the values are the same.
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    Placement placement() const;
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    struct World {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        // Unique over the whole run for every recomputation; 0 before the first.
        uint64_t stamp = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    const World& Current() const;
    mutable World world_;
};

// A rotation whose forward (+z) points along `direction`.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0, 1, 0));

} // namespace fw
