#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>

namespace fw {
namespace {

uint64_t gWorldStamp = 0;

// Bit for bit, so that a remembered value is exactly what recomputing would give.
template <typename T> bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

} // namespace

// Recomputes with the same operations in the same order as the uncached walk
// (a parent's rotation times the local one, the point carried level by level),
// so cached and uncached world values are identical to the last bit.
const Transform::World& Transform::Current() const {
    const Transform* p = parent();
    uint64_t parentStamp = p ? p->Current().stamp : 0;
    World& w = world_;
    if (w.stamp != 0 && w.parent == p && w.parentStamp == parentStamp && Same(w.localPosition, localPosition) &&
        Same(w.localRotation, localRotation) && Same(w.localScale, localScale))
        return w;
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parent = p;
    w.parentStamp = parentStamp;
    w.stamp = ++gWorldStamp;
    if (p) {
        w.rotation = p->world_.rotation * localRotation;
        w.scale = p->world_.scale * localScale;
        w.position = p->TransformPoint(localPosition);
    } else {
        w.rotation = localRotation;
        w.scale = localScale;
        w.position = localPosition;
    }
    return w;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject->parent();
    return p ? &p->transform : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    Transform* p = parent();
    return p ? p->LocalToWorld() * local : local;
}

glm::vec3 Transform::position() const { return gameObject->parent() ? Current().position : localPosition; }

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const { return gameObject->parent() ? Current().rotation : localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const { return gameObject->parent() ? Current().scale : localScale; }

Transform::Placement Transform::placement() const {
    if (!gameObject->parent()) return {localPosition, localRotation, localScale};
    const World& w = Current();
    return {w.position, w.rotation, w.scale};
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

// Walked up the chain with quaternions rather than by building matrices: the
// same composition (scale, then rotation, then translation at every level) for
// a fraction of the cost, and colliders ask for world poses every physics step.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = localPosition + localRotation * (localScale * local);
    Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    Transform* up = parent();
    glm::vec3 inParent = up ? up->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(direction);
    glm::vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    glm::vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);
    return glm::quat_cast(m);
}

} // namespace fw
