#pragma once

// Bullet-side state of a physics world. Only the sources of engine/physics
// include this header; everything else sees the pimpl in PhysicsWorld.h.

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {

struct RigidEntry;

// One registered collider and its Bullet object. A collider that gives a
// body its shape uses the body as its object.
struct ColliderBody {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint32_t id = 0;
    size_t index = 0;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 dims{-1.0f};
    std::unique_ptr<btCollisionObject> own;
    btCollisionObject* co = nullptr;
    RigidEntry* rigid = nullptr;
    bool inWorld = false;
    int layer = 0;
    bool trigger = false;
    bool mover = false;
    // Its object has a Rigidbody, so it moves with the simulation.
    bool onBody = false;
    uint32_t mark = 0;
    std::vector<uint64_t> pairs;
    // Its leaf in the world's tree of placed colliders, or where it counts as moving.
    btDbvtNode* placedLeaf = nullptr;
    int movingLayer = -1;
};

// A body whose shape is a trigger, or that has no collider, can be pushed by
// nothing: the layer moves it itself (the same arithmetic as Bullet's step)
// and its collider stays a plain collision object, so the solver, the
// integrator and the body list never see it. Only bodies with a solid shape
// are Bullet bodies.
struct RigidEntry {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    size_t index = 0;
    std::unique_ptr<btSphereShape> placeholder;
    std::unique_ptr<btRigidBody> body;
    ColliderBody* primary = nullptr;
    bool inWorld = false;
    bool kinematic = false;
    bool light = false;
    int movingLayer = -1;
    float mass = -1.0f;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1.0f, 0.0f, 0.0f, 0.0f};
    // A light body's own placement and velocities, as Bullet would hold them.
    btTransform pose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
};

struct PairRecord {
    ColliderBody* a = nullptr;
    ColliderBody* b = nullptr;
    bool trigger = false;
    bool fromMover = false;
    uint32_t seen = 0;
};

enum class ContactEvent { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
    ContactEvent kind;
    Collider* a;
    Collider* b;
    uint64_t key;
};

// Where a collider's shape sits in the world and how big it is there.
struct ColliderPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 dims{0.0f};
};

// Pairs come only from colliders on layers that collide; solid pairs only
// where a dynamic body can answer the contact.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The physics sources reach the private links of components through this.
struct PhysicsAccess {
    static PhysicsWorld*& World(Collider& c) { return c.world_; }
    static ColliderBody*& Body(Collider& c) { return c.body_; }
    static PhysicsWorld*& World(Rigidbody& r) { return r.world_; }
    static RigidEntry*& Entry(Rigidbody& r) { return r.entry_; }
    static glm::vec3& Velocity(Rigidbody& r) { return r.velocity_; }
    static glm::vec3& AngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static glm::vec3& PendingForce(Rigidbody& r) { return r.pendingForce_; }
};

// What a trigger pair's narrow phase last ran on. Nothing solves a trigger's
// contacts; only their depths are read. The narrow phase starts afresh from
// the two placements each time and only refreshes the points it keeps, so a
// second run on the very same placements, shapes and flags leaves the points
// as they were: a trigger on a still object (a build spot on the ground, the
// player standing in a panel's zone) need not run it again.
struct NarrowSeen {
    btTransform t0, t1;
    const btCollisionShape* s0 = nullptr;
    const btCollisionShape* s1 = nullptr;
    int f0 = 0, f1 = 0;
};

struct ProxyPairKey {
    const btBroadphaseProxy* a;
    const btBroadphaseProxy* b;
    bool operator==(const ProxyPairKey& o) const { return a == o.a && b == o.b; }
};
struct ProxyPairKeyHash {
    size_t operator()(const ProxyPairKey& k) const {
        return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
    }
};

// Bullet's pair cache finds the pairs of a removed proxy by walking every
// pair, so hiding a pooled shot cost as much as the whole scene has pairs and
// a busy stage paid that for every shot it recycled. This one also keeps each
// proxy's partners, and a removal visits only those.
struct ProxyPairCache : btHashedOverlappingPairCache {
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // A list lives as long as its proxy, so pairs that come and go reuse it.
    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners;
    std::vector<btBroadphaseProxy*> scratch;
    // By the pair's proxies in Bullet's order (lower unique id first); a removed pair's goes with it.
    std::unordered_map<ProxyPairKey, NarrowSeen, ProxyPairKeyHash> narrowSeen;
    static ProxyPairKey KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return a->m_uniqueId > b->m_uniqueId ? ProxyPairKey{b, a} : ProxyPairKey{a, b};
    }

private:
    void Unlink(const btBroadphaseProxy* from, const btBroadphaseProxy* to);
};

// Shots and agents move a little every step. Their tree leaves reach ahead
// along the last move, so a steady mover is re-sorted into the tree every
// few steps instead of every step; queries and pairs still use the tight
// bounds (the near callback drops pairs whose tight bounds are apart).
struct SweptBroadphase : btDbvtBroadphase {
    explicit SweptBroadphase(btOverlappingPairCache* cache) : btDbvtBroadphase(cache) {}
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

// Only bodies move by themselves; a collider's bounds are refreshed when the
// sync finds it moved. Still walls so settle in the broadphase's fixed set
// instead of being re-sorted every step.
struct StepWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }
    // Islands and the solver serve Bullet bodies only. A stage of agents,
    // shots and walls has none, and both would walk every collider for nothing.
    void calculateSimulationIslands() override {
        if (!Idle()) btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
    void solveConstraints(btContactSolverInfo& info) override {
        if (!Idle()) btDiscreteDynamicsWorld::solveConstraints(info);
    }
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isKinematicObject()) m_nonStaticRigidBodies[i]->saveKinematicState(dt);
    }
    bool Idle() const { return m_nonStaticRigidBodies.size() == 0 && m_constraints.size() == 0; }
};

// The near callback reaches the pair cache through its dispatcher.
struct PairDispatcher : btCollisionDispatcher {
    PairDispatcher(btCollisionConfiguration* config, ProxyPairCache* pairs) : btCollisionDispatcher(config), cache(pairs) {}
    ProxyPairCache* cache;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config, &pairCache};
    ProxyPairCache pairCache;
    SweptBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    uint32_t layerMasks[32];
    bool filtersDirty = false;
    // Colliders the layer places itself and that have no body (walls, floors,
    // doors) also sit in a tree of their own: a line of sight asks only the
    // wall layer, and walking that tree alone skips every agent and shot.
    // A layer holding anything else is in movingMask.
    btDbvt placed;
    int placedChanges = 0;
    int movingCount[32] = {};
    uint32_t movingMask = 0;
    std::vector<const btDbvtNode*> walkStack;
    std::vector<std::unique_ptr<ColliderBody>> colliders;
    std::vector<std::unique_ptr<RigidEntry>> rigids;
    std::unordered_map<uint64_t, PairRecord> pairs;
    // Registered since the last sync: their fields are usually set right after AddComponent.
    std::vector<Ref<Collider>> fresh;
    int flushing = 0;
    std::vector<PendingEvent> deferred;
    uint32_t nextId = 1;
    uint32_t stamp = 0;
    uint32_t markStamp = 0;

    Scene& scene() { return owner.scene_; }
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
    }
    int Group(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    int Mask(int layer) const { return static_cast<int>(layerMasks[layer & 31]); }

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    RigidEntry* RigidOf(GameObject* o) const;
    std::vector<ColliderBody*> CollidersOf(GameObject* o) const;
    void Rebind(GameObject* o);
    void Attach(ColliderBody* cb);
    void Detach(ColliderBody* cb);
    void AttachRigid(RigidEntry* r);
    void DetachRigid(RigidEntry* r);
    void ConfigureRigid(RigidEntry* r);
    void ConfigureLight(RigidEntry* r);
    void PlaceLight(RigidEntry* r);
    void IntegrateLight(RigidEntry* r, float dt);
    void RebuildShape(ColliderBody* cb, const glm::vec3& dims);
    void CountMoving(int& counted, int layer);
    void UncountMoving(int& counted);
    // Bounds of a collider whose placement changed, in the broadphase and the placed tree.
    void Refit(ColliderBody* cb);
    const btDbvt& PlacedTree();

    void SyncCollider(ColliderBody* cb, bool force);
    void SyncFresh();
    void MigrateStrays();
    void PreStep(float dt);
    void PostStep(float dt);
    void Dispatch();

    std::vector<PendingEvent> EndPairs(ColliderBody* cb);
    void RemovePair(uint64_t key);
    void Flush(const std::vector<PendingEvent>& events);
    void UpdateMoverContacts(ColliderBody* mover, const std::vector<ColliderBody*>& touching);
    glm::vec3 MoveCharacter(CharacterMover& mover, const glm::vec3& displacement);

    // Colliders the query may see: on the mask's layers, triggers only when asked.
    static bool Accepts(const btCollisionObject* co, uint32_t layerMask, bool hitTriggers,
                        const ColliderBody* exclude = nullptr);
};

ColliderPose PoseOf(const Collider& c);
btTransform ToBt(const glm::vec3& p, const glm::quat& q);
inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace fw
