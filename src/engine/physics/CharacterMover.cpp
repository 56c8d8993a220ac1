/*
 * Moves a character's collider through the physics world by sweep and slide, then pushes it out of
 * whatever it still overlaps. The sweep phase works on a local position only, cutting the
 * displacement at each blocking hit and redirecting the rest along the surface. The overlap phase
 * then places the collision object at that position, gathers contacts and corrects it. Only after
 * both phases are the collision object, the transform and the mover's contact list brought into
 * agreement, and the movement actually achieved is returned.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace fw {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationPasses = 3;

// Hits that do not oppose the motion (a floor under a walk, a wall being
// slid along) must not stop it.
struct MoveSweep : btCollisionWorld::ClosestConvexResultCallback {
    MoveSweep(const btVector3& from, const btVector3& to, uint32_t m, const ColliderBody* s, const btVector3& d)
        : ClosestConvexResultCallback(from, to), mask(m), self(s), dir(d) {}
    uint32_t mask;
    const ColliderBody* self;
    btVector3 dir;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* cb = static_cast<const ColliderBody*>(co->getUserPointer());
        // Comparing owning objects rather than bodies also skips other colliders on the mover's
        // own object, which would otherwise block it.
        return PhysicsWorld::Impl::Accepts(co, mask, false, self) && cb->object != self->object;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the current closest fraction leaves the best hit unchanged, so the sweep
        // continues past this surface. Walking along (1,0,0) over a floor with normal (0,1,0)
        // gives 0 and is ignored; falling onto it gives -1 and counts.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects each touching body once, but keeps a push for the single deepest penetration only.
// Pushes are not summed, so overlaps with several solids are resolved over successive passes.
struct MoveContacts : btCollisionWorld::ContactResultCallback {
    MoveContacts(uint32_t m, const ColliderBody* s, float reach) : mask(m), self(s) {
        m_closestDistanceThreshold = reach;
    }
    uint32_t mask;
    const ColliderBody* self;
    std::vector<ColliderBody*> touching;
    btVector3 push{0, 0, 0};
    float deepest = 0.0f;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* cb = static_cast<const ColliderBody*>(co->getUserPointer());
        return PhysicsWorld::Impl::Accepts(co, mask, false, self) && cb->object != self->object;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > m_closestDistanceThreshold) return 0;
        bool selfFirst = w0->getCollisionObject() == self->co;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* cb = static_cast<ColliderBody*>(other->getUserPointer());
        if (std::find(touching.begin(), touching.end(), cb) == touching.end()) touching.push_back(cb);
        // Bullet reports penetration as a negative distance; a body merely within reach gets a
        // negative depth here, so it is listed as touching without causing a push.
        float depth = -cp.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // The normal points from the second object to the first.
            push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        }
        return 0;
    }
};

// Bounds are widened by the contact reach: a solid resting a skin away lies
// outside the capsule's own bounds.
struct NearBy : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

void TestContacts(btCollisionWorld& world, btBroadphaseInterface& broadphase, btCollisionObject* co,
                  MoveContacts& contacts) {
    btVector3 lo, hi;
    co->getCollisionShape()->getAabb(co->getWorldTransform(), lo, hi);
    btVector3 reach(contacts.m_closestDistanceThreshold, contacts.m_closestDistanceThreshold,
                    contacts.m_closestDistanceThreshold);
    NearBy near;
    broadphase.aabbTest(lo - reach, hi + reach, near);
    // contactPairTest does not consult needsCollision itself, so the filter has to be applied
    // here.
    for (btCollisionObject* other : near.found)
        if (other != co && contacts.needsCollision(other->getBroadphaseHandle())) world.contactPairTest(co, other, contacts);
}

} // namespace

glm::vec3 CharacterMover::Move(const glm::vec3& displacement) {
    PhysicsWorld* w = world();
    // Without a physics world nothing can block, so the full displacement is applied.
    if (!w) {
        transform().Translate(displacement);
        return displacement;
    }
    return w->impl_->MoveCharacter(*this, displacement);
}

glm::vec3 PhysicsWorld::Impl::MoveCharacter(CharacterMover& mover, const glm::vec3& displacement) {
    SyncFresh();
    ColliderBody* cb = PhysicsAccess::Body(mover);
    ColliderPose pose = PoseOf(mover);
    // The shape must be rebuilt before its pointer is taken below, or the sweep would use the old
    // dimensions.
    if (pose.dims != cb->dims) RebuildShape(cb, pose.dims);
    auto* shape = static_cast<btConvexShape*>(cb->shape.get());
    Transform& tr = mover.transform();
    const glm::vec3 start = tr.position();
    // Rotation stays fixed during the move, so this offset from transform to collider centre holds
    // for every step.
    const glm::vec3 offset = pose.position - start;
    const btQuaternion rot(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
    const uint32_t mask = layerMasks[cb->layer & 31];
    const float skin = std::max(1e-4f, mover.skinWidth);

    glm::vec3 pos = start;
    glm::vec3 remaining = displacement;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        glm::vec3 dir = remaining / len;
        btTransform from(rot, ToBt(pos + offset)), to(rot, ToBt(pos + offset + remaining));
        MoveSweep sweep(from.getOrigin(), to.getOrigin(), mask, cb, ToBt(dir));
        world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            pos += remaining;
            break;
        }
        // Stops a skin short of the hit: with len 1, fraction 0.5 and skin 0.02, moved is 0.48.
        // The clamp prevents backing away when the hit is closer than the skin.
        float moved = std::max(0.0f, sweep.m_closestHitFraction * len - skin);
        pos += dir * moved;
        glm::vec3 n = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
        glm::vec3 left = dir * (len - moved);
        // Removes the part going into the surface: left (-0.3,0,0.4) against normal (1,0,0)
        // becomes (0,0,0.4).
        remaining = left - n * glm::dot(left, n);
    }

    // Out of anything it already overlaps (a wall built on top of it, rounding).
    btCollisionObject* co = cb->co;
    // Twice the skin, so a surface the sweep stopped one skin away from still registers as
    // touching.
    MoveContacts contacts(mask, cb, 2.0f * skin);
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        co->setWorldTransform(btTransform(rot, ToBt(pos + offset)));
        // Starting afresh each pass drops bodies and pushes recorded at the previous position.
        contacts = MoveContacts(mask, cb, 2.0f * skin);
        TestContacts(world, broadphase, co, contacts);
        if (contacts.deepest <= 1e-4f) break;
        // The extra one percent clears the surface despite rounding: a depth of 0.05 moves 0.0505.
        pos += ToGlm(contacts.push) * 1.01f;
    }
    // The last pass may have changed pos after placing the object, so it is placed again.
    co->setWorldTransform(btTransform(rot, ToBt(pos + offset)));
    if (cb->inWorld) world.updateSingleAabb(co);
    tr.SetPosition(pos);
    UpdateMoverContacts(cb, contacts.touching);
    return pos - start;
}

} // namespace fw
