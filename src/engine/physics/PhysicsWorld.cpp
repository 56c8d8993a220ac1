/*
 * Runs a scene's collisions on Bullet and turns the results into component events and query
 * answers. A fixed step copies placements, settings and velocities into Bullet (PreStep), steps it
 * once, writes body placements back to the objects (PostStep) and compares the contacts found with
 * a table of known pairs to raise events (Dispatch). Character movers enter their solid contacts
 * in the same table, so unregistering a collider ends both kinds. Handlers may register and
 * unregister components while events go out, so exits they cause are queued. Queries first sync
 * newly registered colliders and otherwise see placements as last synced.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsImpl.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fw {
namespace {

// Solid contacts keep a resting gap of a few millimetres under the solver;
// a trigger needs a real overlap, not faces that merely meet.
constexpr float kContactSlop = 0.01f;
constexpr float kTriggerDepth = -1e-4f;
constexpr float kTeleportEpsilon = 1e-4f;
// Caps rays and sweeps, so that an infinite maxDistance still gives finite end points.
constexpr float kUnlimitedRay = 1e5f;

bool Moved(const glm::vec3& a, const glm::vec3& b, const glm::quat& qa, const glm::quat& qb) {
    glm::vec3 d = a - b;
    if (glm::dot(d, d) > kTeleportEpsilon * kTeleportEpsilon) return true;
    return std::abs(std::abs(glm::dot(qa, qb)) - 1.0f) > 1e-6f;
}

// Reads dims in the layout DimsOf packs: half extents for a box; the radius in x for a sphere;
// radius, full height and axis index for a capsule. Half extents and radii are raised to at least
// 1e-3, so an object scaled to zero still gets a usable shape.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& dims) {
    switch (c.shape()) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(glm::max(dims, glm::vec3(1e-3f))));
        // A thin plank would lose its whole thickness to the default margin.
        float smallest = std::max(1e-3f, std::min({dims.x, dims.y, dims.z}));
        // A smallest half extent of 0.05 gives a margin of 0.0125; from 0.16 upwards the margin
        // stays at 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.25f));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(dims.x, 1e-3f));
    case ColliderShape::Capsule: {
        float r = std::max(dims.x, 1e-3f);
        // Bullet wants the length between the cap centres, so both caps come off: radius 0.5 and
        // height 2 leave 1. A height below the diameter leaves 0, which makes the capsule a
        // sphere.
        float cylinder = std::max(0.0f, dims.y - 2.0f * r);
        switch (static_cast<int>(dims.z)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// A busy scene's colliders and bodies do not fit the cache, and a step
// walks them in an order unrelated to where they lie in memory. The loops
// over them fetch the entries a few places ahead, one link of the chain
// per stage, so the misses overlap with the work at hand.
constexpr size_t kAhead = 4;

// A prefetch is a hint and does not fault on a bad address. The callers do read the pointers they
// pass from list entries, so those entries must be live.
inline void Fetch(const void* p) { __builtin_prefetch(p); }

inline void FetchTwo(const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
}

// Entry 20 has its ColliderBody fetched at i = 8, its collider and object at i = 12 and its
// collision object at i = 16. Each stage follows a pointer whose memory the stage before asked
// for; closer stages would wait on the very misses they are meant to hide.
void FetchAhead(const std::vector<std::unique_ptr<ColliderBody>>& list, size_t i) {
    size_t n = list.size();
    if (i + 3 * kAhead < n) FetchTwo(list[i + 3 * kAhead].get());
    if (i + 2 * kAhead < n) {
        const ColliderBody* cb = list[i + 2 * kAhead].get();
        FetchTwo(cb->collider);
        Fetch(cb->object);
        FetchTwo(&cb->object->transform);
    }
    if (i + kAhead < n) FetchTwo(list[i + kAhead]->co);
}

// Same scheme for bodies. The primary collider is one link further away, so its record is fetched
// in the middle stage and what it points to in the last.
void FetchAhead(const std::vector<std::unique_ptr<RigidEntry>>& list, size_t i) {
    size_t n = list.size();
    if (i + 3 * kAhead < n) {
        FetchTwo(list[i + 3 * kAhead].get());
        Fetch(reinterpret_cast<const char*>(list[i + 3 * kAhead].get()) + 128);
    }
    if (i + 2 * kAhead < n) {
        const RigidEntry* r = list[i + 2 * kAhead].get();
        FetchTwo(r->rb);
        Fetch(r->object);
        FetchTwo(&r->object->transform);
        if (r->primary) Fetch(r->primary);
    }
    if (i + kAhead < n) {
        const RigidEntry* r = list[i + kAhead].get();
        if (r->primary) {
            FetchTwo(r->primary->co);
            FetchTwo(r->primary->collider);
        }
    }
}

// Calls one handler on the components of self's object, with the collider of the other side as
// argument. An object that is inactive by now hears nothing, exits included; the other side has
// its own call and still does.
void Deliver(ContactEvent kind, Collider* self, Collider* other) {
    GameObject* o = self->gameObject();
    if (!o || !o->activeInHierarchy()) return;
    const auto& comps = o->components();
    // Index loop: a handler may add components to its own object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // Checked just before each call, so a component disabled by an earlier handler of the same
        // event is passed over.
        if (!c->isActiveAndEnabled()) continue;
        switch (kind) {
        case ContactEvent::TriggerEnter:
            c->OnTriggerEnter(other);
            break;
        case ContactEvent::TriggerStay:
            c->OnTriggerStay(other);
            break;
        case ContactEvent::TriggerExit:
            c->OnTriggerExit(other);
            break;
        case ContactEvent::CollisionEnter:
            c->OnCollisionEnter(other);
            break;
        case ContactEvent::CollisionExit:
            c->OnCollisionExit(other);
            break;
        }
    }
}

} // namespace

// Bullet's quaternion constructor takes w last while glm's takes it first; ToGlm swaps it back.
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

namespace {

// World size of a shape, and the value compared with ColliderBody::dims to notice a resize.
// Mirrored scales count by their absolute value. A sphere stays round by taking the largest axis
// scale. A capsule with radius 0.5, height 2 and direction 1 under scale (2, 3, 1) gives (1, 6,
// 1): radius from the larger cross axis, height from its own axis, then the axis index.
glm::vec3 DimsOf(const Collider& c, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    switch (c.shape()) {
    case ColliderShape::Box:
        return static_cast<const BoxCollider&>(c).size * s * 0.5f;
    case ColliderShape::Sphere:
        return glm::vec3(static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z}), 0, 0);
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        // An out-of-range direction is clamped here, so users of dims.z can take it as an index
        // from 0 to 2.
        int axis = std::clamp(cap.direction, 0, 2);
        float across = 0.0f;
        for (int i = 0; i < 3; ++i)
            if (i != axis) across = std::max(across, s[i]);
        return glm::vec3(cap.radius * across, cap.height * s[axis], static_cast<float>(axis));
    }
    }
    return glm::vec3(0.0f);
}

} // namespace

namespace {

ColliderPose PoseAt(const Collider& c, const Transform::Placement& at) {
    ColliderPose pose;
    pose.rotation = at.rotation;
    // The centre is scaled first and then turned with the object: a centre of (0, 1, 0) under
    // scale 2 lies two units along the object's own up axis. PostStep undoes this same offset.
    pose.position = at.position + pose.rotation * (c.center * at.scale);
    pose.dims = DimsOf(c, at.scale);
    return pose;
}

} // namespace

// Walks the transform for its placement on each call; PreStep reads it once and calls PoseAt
// instead.
ColliderPose PoseOf(const Collider& c) { return PoseAt(c, c.transform().placement()); }

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other. A body added without a collider has group and mask 0 and
    // so fails here.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* b0 = static_cast<ColliderBody*>(o0->getUserPointer());
    auto* b1 = static_cast<ColliderBody*>(o1->getUserPointer());
    // Colliders of one object do not pair with each other, whatever their layers say.
    if (!b0 || !b1 || b0->object == b1->object) return false;
    // A trigger pairs even when neither side is dynamic, because the light bodies, walls and
    // movers it watches are static objects to Bullet. Two solids need a dynamic side.
    if (b0->trigger || b1->trigger) return true;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
}

namespace {

// Steps of the last move a moving leaf reaches ahead.
constexpr float kLeafLookahead = 8.0f;

// Push and unlink for Bullet's intrusive stage lists, where links[0] is the previous item and
// links[1] the next. ListRemove leaves the item's own links stale; ListAppend overwrites both.
template <typename T>
void ListAppend(T* item, T*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

template <typename T>
void ListRemove(T* item, T*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Compares raw bytes, so equal values stored differently, such as 0 and -0, count as different.
// For the narrow phase record that costs one extra run and no wrong result.
template <typename T> bool SameBits(const T& x, const T& y) { return std::memcmp(&x, &y, sizeof(T)) == 0; }

// Bounds that drew apart need no narrow phase; what the pair still holds
// from an earlier step is dropped, as the narrow phase would drop it.
// A trigger pair on the placements of its last run keeps what that run left.
void NearTight(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    ProxyPairCache& cache = *static_cast<PairDispatcher&>(dispatcher).cache;
    if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        const auto* o0 = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(b->m_clientObject);
        int f0 = o0->getCollisionFlags(), f1 = o1->getCollisionFlags();
        // Contacts of two solids feed the solver, so they are worked out anew each step; the
        // shortcut below is for pairs with a trigger.
        if (!((f0 | f1) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        NarrowSeen now;
        now.t0 = o0->getWorldTransform();
        now.t1 = o1->getWorldTransform();
        now.s0 = o0->getCollisionShape();
        now.s1 = o1->getCollisionShape();
        now.f0 = f0;
        now.f1 = f1;
        ProxyPairKey key = ProxyPairCache::KeyOf(a, b);
        // Without an algorithm the pair holds no points to keep, so it has to run even if an old
        // record matches.
        if (pair.m_algorithm) {
            auto seen = cache.narrowSeen.find(key);
            if (seen != cache.narrowSeen.end() && SameBits(seen->second.t0, now.t0) &&
                SameBits(seen->second.t1, now.t1) && seen->second.s0 == now.s0 && seen->second.s1 == now.s1 &&
                seen->second.f0 == now.f0 && seen->second.f1 == now.f1)
                return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        // The callback may decline the pair and create no algorithm. A record is kept only when
        // there are points it can vouch for.
        if (pair.m_algorithm)
            cache.narrowSeen[key] = now;
        else
            cache.narrowSeen.erase(key);
        return;
    }
    if (!pair.m_algorithm) return;
    // The manifolds are emptied below, so the record goes too. Otherwise a trigger coming back to
    // exactly its old placement would be taken as already tested and would report no touch.
    cache.narrowSeen.erase(ProxyPairCache::KeyOf(a, b));
    // Kept between calls to reuse its storage. getAllContactManifolds appends, hence the resize to
    // zero first.
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// Pairs of a leaf just re-inserted, as the base class finds them.
struct LeafPairs : btDbvt::ICollide {
    LeafPairs(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
    btDbvtBroadphase* broadphase;
    btDbvtProxy* proxy;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        // The re-inserted leaf is in one of the trees being searched and meets itself there.
        if (na == nb) return;
        auto* pa = static_cast<btDbvtProxy*>(na->data);
        auto* pb = static_cast<btDbvtProxy*>(nb->data);
        // Lower unique id first, the order that KeyOf and Bullet's pair cache use.
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        broadphase->m_paircache->addOverlappingPair(pa, pb);
        // The base class sizes its clean-up of parted pairs by this count.
        ++broadphase->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

} // namespace

btBroadphasePair* ProxyPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    // The base returns the existing pair for a duplicate and null for one the filter refuses. Only
    // a grown count means a new pair; linking in the other cases would leave the partner lists
    // with doubles or with pairs that do not exist.
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() > before) {
        partners[a].push_back(b);
        partners[b].push_back(a);
    }
    return pair;
}

void* ProxyPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    // The count tells whether the pair was really there; the lists are touched only then.
    if (getNumOverlappingPairs() < before) {
        Unlink(a, b);
        Unlink(b, a);
        // The key is made of addresses, so a record left behind could be matched by later proxies
        // allocated in the same place.
        narrowSeen.erase(KeyOf(a, b));
    }
    return info;
}

// Drops one partner by moving the last into its place, as the order of a list carries no meaning.
// An emptied list stays for its proxy to reuse.
void ProxyPairCache::Unlink(const btBroadphaseProxy* from, const btBroadphaseProxy* to) {
    auto it = partners.find(from);
    if (it == partners.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), to);
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
}

void ProxyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto it = partners.find(proxy);
    if (it == partners.end()) return;
    // Works on a copy, because each removal unlinks the partner from the very list being walked.
    scratch.assign(it->second.begin(), it->second.end());
    for (btBroadphaseProxy* other : scratch) removeOverlappingPair(proxy, other, dispatcher);
    // Only a proxy on its way out loses all its pairs at once; its list goes with it.
    partners.erase(proxy);
}

void ProxyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto it = partners.find(proxy);
    if (it == partners.end()) return;
    // Cleaning frees a pair's algorithm but keeps the pair, so the list does not change during the
    // walk. A narrow phase record left over is ignored by NearTight while the algorithm is
    // missing.
    for (btBroadphaseProxy* other : it->second)
        if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
}

// The base class's update with the lookahead taken from the move itself
// rather than from the proxy's size.
void SweptBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Out of the still set, or a jump: the base class re-inserts it tight.
    if (proxy->stage == STAGECOUNT || !Intersect(proxy->leaf->volume, aabb)) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Must be read before the proxy's bounds are overwritten. A move of 0.1 along x stretches the
    // leaf 0.8 ahead, so about eight more such steps fit before it has to be re-inserted.
    btVector3 reach = (aabbMin - proxy->m_aabbMin) * kLeafLookahead;
    bool reinserted = m_sets[0].update(proxy->leaf, aabb, reach, gDbvtMargin);
    // Unlinks with the old stage, which names the list the proxy is in. Joining the current stage
    // marks it as recently moved; the base class moves proxies left in an old stage to the still
    // set.
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    // The leaf still contains the bounds and kept its volume, so it can meet nothing it did not
    // meet before.
    if (!reinserted) return;
    m_needcleanup = true;
    // The moved leaf is tried against both sets, the still one first, since a mover can run into
    // walls as well as other movers.
    LeafPairs pairs(this, proxy);
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
}

// Filter shared by rays, sweeps and overlap tests. It goes by the layer and trigger flag as last
// synced, not by the component's present fields, and refuses objects that carry no collider.
bool PhysicsWorld::Impl::Accepts(const btCollisionObject* co, uint32_t layerMask, bool hitTriggers,
                                 const ColliderBody* exclude) {
    auto* cb = static_cast<const ColliderBody*>(co->getUserPointer());
    if (!cb || cb == exclude) return false;
    if (!(layerMask & (1u << (cb->layer & 31)))) return false;
    return hitTriggers || !cb->trigger;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    std::fill(std::begin(layerMasks), std::end(layerMasks), Layers::All);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // With leaves that reach ahead only a few movers leave theirs in a step,
    // so asking the trees for those beats a tree-against-tree pass per step.
    broadphase.m_deferedcollide = false;
    dispatcher.setNearCallback(&NearTight);
    // Bodies get their own gravity from PreStep, so that useGravity and changes to the owner's
    // gravity take effect each step.
    world.setGravity(btVector3(0, 0, 0));
}

// The collider and body lists are destroyed before the Bullet world they are registered in, so
// everything is taken out first; the world would otherwise be left pointing at freed objects.
PhysicsWorld::Impl::~Impl() {
    for (auto& r : rigids) DetachRigid(r.get());
    for (auto& cb : colliders) Detach(cb.get());
}

// Counts only a body linked to this world. Unregister clears the links before calling Rebind,
// which then sees the object as having no body.
RigidEntry* PhysicsWorld::Impl::RigidOf(GameObject* o) const {
    for (auto& c : o->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            if (PhysicsAccess::World(*rb) == &owner && PhysicsAccess::Entry(*rb)) return PhysicsAccess::Entry(*rb);
    return nullptr;
}

// Returned in component order, which decides the collider that gives the body its shape in Rebind.
std::vector<ColliderBody*> PhysicsWorld::Impl::CollidersOf(GameObject* o) const {
    std::vector<ColliderBody*> out;
    for (auto& c : o->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            if (PhysicsAccess::World(*col) == &owner && PhysicsAccess::Body(*col)) out.push_back(PhysicsAccess::Body(*col));
    return out;
}

void PhysicsWorld::Impl::Attach(ColliderBody* cb) {
    if (cb->inWorld) return;
    // The collider that shapes a Bullet body has no place of its own in the world: it enters and
    // leaves with the body.
    if (cb->rigid && !cb->rigid->light) {
        AttachRigid(cb->rigid);
        return;
    }
    btCollisionObject* co = cb->co;
    co->setCollisionShape(cb->shape.get());
    // Plain colliders are static to Bullet even when they move; SyncCollider and PlaceLight carry
    // them along.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (cb->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    co->setUserPointer(cb);
    co->forceActivationState(DISABLE_DEACTIVATION);
    // A moving light body's pose is ahead of the object until PostStep writes it back, so the pose
    // decides here.
    if (cb->rigid && !cb->rigid->kinematic) {
        co->setWorldTransform(cb->rigid->pose);
    } else {
        ColliderPose pose = PoseOf(*cb->collider);
        co->setWorldTransform(ToBt(pose.position, pose.rotation));
    }
    // Adding the object computes its bounds, which the placed tree copies below. Shape, flags and
    // transform must be set by now.
    world.addCollisionObject(co, Group(cb->layer), Mask(cb->layer));
    cb->inWorld = true;
    // An attached plain collider is either a leaf of the placed tree or counted as moving on its
    // layer. Raycast relies on this: where no layer in its mask has a moving collider, the placed
    // tree holds everything it could hit.
    if (!cb->onBody && !cb->mover) {
        const btBroadphaseProxy* h = co->getBroadphaseHandle();
        cb->placedLeaf = placed.insert(btDbvtVolume::FromMM(h->m_aabbMin, h->m_aabbMax), cb);
        ++placedChanges;
    } else {
        CountMoving(cb->movingLayer, cb->layer);
    }
}

// Takes a collider out of Bullet and the trees but leaves its event pairs alone, so it can be put
// back without a false exit. Ending the pairs is the work of EndPairs.
void PhysicsWorld::Impl::Detach(ColliderBody* cb) {
    if (!cb->inWorld) return;
    if (cb->rigid && !cb->rigid->light) {
        DetachRigid(cb->rigid);
        return;
    }
    world.removeCollisionObject(cb->co);
    cb->inWorld = false;
    if (cb->placedLeaf) {
        placed.remove(cb->placedLeaf);
        cb->placedLeaf = nullptr;
        ++placedChanges;
    }
    UncountMoving(cb->movingLayer);
}

// counted remembers the layer a collider was counted under, -1 for none, so a layer changed in the
// meantime is still taken off the right count. With two agents on layer 3, bit 3 of movingMask
// clears only when the second leaves.
void PhysicsWorld::Impl::CountMoving(int& counted, int layer) {
    if (counted >= 0) return;
    counted = layer & 31;
    if (movingCount[counted]++ == 0) movingMask |= 1u << counted;
}

void PhysicsWorld::Impl::UncountMoving(int& counted) {
    if (counted < 0) return;
    if (--movingCount[counted] == 0) movingMask &= ~(1u << counted);
    counted = -1;
}

void PhysicsWorld::Impl::Refit(ColliderBody* cb) {
    // Comes first, because the placed leaf copies the bounds this call writes to the proxy.
    world.updateSingleAabb(cb->co);
    if (!cb->placedLeaf) return;
    const btBroadphaseProxy* h = cb->co->getBroadphaseHandle();
    btDbvtVolume bounds = btDbvtVolume::FromMM(h->m_aabbMin, h->m_aabbMax);
    placed.update(cb->placedLeaf, bounds);
    ++placedChanges;
}

// Colliders are often made in one spot and placed afterwards (pool copies
// under their pool), which leaves the tree a deep chain; rebuilt once it
// has changed by a good part of its size.
const btDbvt& PhysicsWorld::Impl::PlacedTree() {
    // With 40 leaves the tree is rebuilt at the 19th change. The constant 8 keeps a handful of
    // walls from being rebuilt at nearly every change.
    if (placedChanges > 8 + placed.m_leaves / 4) {
        placed.optimizeTopDown();
        placedChanges = 0;
    }
    return placed;
}

// Loads the body with the component's settings, the shape and the object's placement. Rebind and
// RebuildShape take the body out of the world first and put it back afterwards.
void PhysicsWorld::Impl::ConfigureRigid(RigidEntry* r) {
    btRigidBody* body = r->body.get();
    Rigidbody* rb = r->rb;
    r->kinematic = rb->isKinematic;
    btCollisionShape* shape = r->primary ? r->primary->shape.get() : r->placeholder.get();
    body->setCollisionShape(shape);
    int flags = 0;
    if (r->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!r->primary || r->primary->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Gyroscopic terms cost more than they add to a base-defence brawl.
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Bodies do not go to sleep, so a resting one keeps its contacts and still answers to a
    // changed velocity.
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setUserPointer(r->primary);
    // Zero mass means immovable to Bullet, so it is kept for kinematic bodies; a dynamic body gets
    // at least 1e-4, which also keeps the divisions by mass finite.
    r->mass = r->kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!r->kinematic) shape->calculateLocalInertia(r->mass, inertia);
    body->setMassProps(r->mass, inertia);
    body->updateInertiaTensor();
    glm::vec3 pos = r->object->transform.position();
    glm::quat rot = r->object->transform.rotation();
    if (r->primary) {
        ColliderPose pose = PoseOf(*r->primary->collider);
        pos = pose.position;
        rot = pose.rotation;
    }
    // The Bullet body has its origin at the collider's centre, not at the object's; PostStep takes
    // the difference off again.
    body->setWorldTransform(ToBt(pos, rot));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    // Recorded as already written, or the next PreStep would take the object's placement for a
    // teleport.
    r->writtenPos = r->object->transform.position();
    r->writtenRot = r->object->transform.rotation();
}

// ConfigureRigid's counterpart for a body that Bullet does not simulate: only the entry's own pose
// and mass are set. Rebind and RebuildShape call it before Attach, which places the collider from
// that pose.
void PhysicsWorld::Impl::ConfigureLight(RigidEntry* r) {
    Rigidbody* rb = r->rb;
    r->kinematic = rb->isKinematic;
    r->mass = r->kinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    glm::vec3 pos = r->object->transform.position();
    glm::quat rot = r->object->transform.rotation();
    if (r->primary) {
        ColliderPose pose = PoseOf(*r->primary->collider);
        pos = pose.position;
        rot = pose.rotation;
    }
    r->pose = ToBt(pos, rot);
    r->writtenPos = r->object->transform.position();
    r->writtenRot = r->object->transform.rotation();
}

void PhysicsWorld::Impl::PlaceLight(RigidEntry* r) {
    ColliderBody* cb = r->primary;
    if (!cb || !cb->inWorld) return;
    const btTransform& was = cb->co->getWorldTransform();
    // A body at rest costs no broadphase update.
    if (r->pose.getOrigin() == was.getOrigin() && r->pose.getBasis() == was.getBasis()) return;
    cb->co->setWorldTransform(r->pose);
    // Refit is not needed: the collider of a body has no leaf in the placed tree.
    world.updateSingleAabb(cb->co);
}

// Bullet's order for a body nothing pushes: damping, then the gravity
// impulse through the inverse mass, then the transform from the new velocity.
void PhysicsWorld::Impl::IntegrateLight(RigidEntry* r, float dt) {
    Rigidbody* rb = r->rb;
    // Most bodies have no drag, and the power of one is one.
    if (rb->drag != 0.0f) r->linear *= btPow(btScalar(1) - std::clamp(rb->drag, 0.0f, 1.0f), dt);
    // The mass cancels out of gravity, leaving v += g * dt. With gravity -10 and dt 0.02 a body at
    // rest gains -0.2 and, since the new velocity moves it, falls 0.004 in that step. Kinematic
    // entries, whose mass is 0, must not get here; PostStep skips them.
    btScalar inverse = btScalar(1.0) / r->mass;
    btVector3 force(0, 0, 0);
    if (rb->useGravity) force += ToBt(owner.gravity) * (btScalar(1.0) / inverse);
    r->linear = r->linear + force * inverse * dt;
    btTransform next;
    btTransformUtil::integrateTransform(r->pose, r->linear, r->angular, dt, next);
    r->pose = next;
}

void PhysicsWorld::Impl::AttachRigid(RigidEntry* r) {
    // Light bodies stay out of the Bullet world; only their collider goes in, through Attach.
    if (r->inWorld || r->light) return;
    int group = r->primary ? Group(r->primary->layer) : 0;
    int mask = r->primary ? Mask(r->primary->layer) : 0;
    world.addRigidBody(r->body.get(), group, mask);
    r->inWorld = true;
    if (r->primary) {
        // The collider's flag follows the body's, so Attach and Detach treat it as present
        // although its own object is not in the world.
        r->primary->inWorld = true;
        CountMoving(r->movingLayer, r->primary->layer);
    }
}

void PhysicsWorld::Impl::DetachRigid(RigidEntry* r) {
    if (!r->inWorld) return;
    world.removeRigidBody(r->body.get());
    r->inWorld = false;
    if (r->primary) r->primary->inWorld = false;
    UncountMoving(r->movingLayer);
}

// Binds the object's first collider to its body. A solid one becomes the
// Bullet body's shape, which takes every Bullet object of the object out and
// back; otherwise the colliders stay the plain objects they are, and only
// those that were a Bullet body's shape move: a pooled shot shown again is
// added to the broadphase once. Pairs are keyed by collider, so they survive
// and no false exit or enter comes of it.
void PhysicsWorld::Impl::Rebind(GameObject* o) {
    RigidEntry* r = RigidOf(o);
    std::vector<ColliderBody*> cols = CollidersOf(o);
    // The first collider decides for the whole object: if it is a trigger, the body is light even
    // when solid colliders follow it.
    ColliderBody* first = cols.empty() ? nullptr : cols.front();
    // A collider that gains or loses a body changes trees.
    for (auto* cb : cols) {
        if (cb->onBody == (r != nullptr)) continue;
        // Only plain objects are taken out here. A collider acting as the Bullet body's shape
        // leaves with DetachRigid below.
        if (cb->co == cb->own.get()) Detach(cb);
        cb->onBody = r != nullptr;
    }
    if (!r || !first || first->trigger) {
        if (r) DetachRigid(r);
        for (auto* cb : cols) {
            if (cb->co != cb->own.get()) {
                // The body is out of the world by now, so the collider gets its own object back
                // and counts as absent until Attach adds it.
                cb->co = cb->own.get();
                cb->inWorld = false;
            }
            cb->rigid = nullptr;
        }
        if (r) {
            r->light = true;
            r->primary = first;
            if (first) first->rigid = r;
            // The Bullet body lies idle while light and must not hold on to a collider's shape,
            // which may be replaced or freed.
            r->body->setCollisionShape(r->placeholder.get());
            r->body->setUserPointer(nullptr);
            ConfigureLight(r);
        }
        // Returns at once for colliders still in the world, so only those taken out or switched
        // over are added.
        for (auto* cb : cols) Attach(cb);
        return;
    }
    // Has to be cleared before AttachRigid, which ignores light bodies.
    r->light = false;
    DetachRigid(r);
    for (auto* cb : cols) {
        Detach(cb);
        cb->rigid = nullptr;
        if (!cb->own) cb->own = std::make_unique<btCollisionObject>();
        cb->co = cb->own.get();
    }
    r->primary = first;
    first->rigid = r;
    // From here the collider's object is the body. Its own object is kept for the day the two are
    // parted.
    first->co = r->body.get();
    ConfigureRigid(r);
    AttachRigid(r);
    for (auto* cb : cols)
        if (!cb->rigid) Attach(cb);
}

void PhysicsWorld::Impl::Register(Collider* c) {
    // A collider belongs to one world at a time; a second call does nothing until Unregister
    // clears the link.
    if (PhysicsAccess::World(*c)) return;
    auto cb = std::make_unique<ColliderBody>();
    cb->collider = c;
    cb->object = c->gameObject();
    // Ids count up and are not handed out again when a collider goes, so pair keys stay distinct
    // and sort by age of registration.
    cb->id = nextId++;
    cb->layer = cb->object->layer;
    cb->trigger = c->isTrigger;
    cb->mover = dynamic_cast<CharacterMover*>(c) != nullptr;
    ColliderPose pose = PoseOf(*c);
    cb->dims = pose.dims;
    cb->shape = MakeShape(*c, pose.dims);
    cb->own = std::make_unique<btCollisionObject>();
    cb->co = cb->own.get();
    // Equals the position in the list, so Unregister can remove the entry without a search. The
    // entry itself does not move when the list grows, which lets components and pairs hold plain
    // pointers to it.
    cb->index = colliders.size();
    ColliderBody* raw = cb.get();
    colliders.push_back(std::move(cb));
    // Linked before Rebind, since CollidersOf finds only colliders whose links are set.
    PhysicsAccess::World(*c) = &owner;
    PhysicsAccess::Body(*c) = raw;
    fresh.emplace_back(c);
    if (RigidOf(raw->object))
        Rebind(raw->object);
    else
        Attach(raw);
}

void PhysicsWorld::Impl::Unregister(Collider* c) {
    ColliderBody* cb = PhysicsAccess::Body(*c);
    if (!cb || PhysicsAccess::World(*c) != &owner) return;
    // The exits are gathered while the records still exist but delivered last, when the lists are
    // consistent again: a handler may call back into this world.
    std::vector<PendingEvent> exits = EndPairs(cb);
    Detach(cb);
    // Copied out because the entry is freed by pop_back below.
    GameObject* o = cb->object;
    RigidEntry* r = cb->rigid;
    if (r) {
        // The body must not keep a shape that goes away with this collider.
        r->primary = nullptr;
        r->body->setCollisionShape(r->placeholder.get());
        r->body->setUserPointer(nullptr);
    }
    PhysicsAccess::World(*c) = nullptr;
    PhysicsAccess::Body(*c) = nullptr;
    size_t i = cb->index;
    // The last entry takes the free place and needs its index corrected. If the entry removed is
    // itself the last, this changes nothing.
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
    colliders.pop_back();
    // With its collider gone, the body needs another one or turns light.
    if (r || RigidOf(o)) Rebind(o);
    // During a Flush the exits wait until the event in hand has reached both sides.
    if (flushing > 0)
        deferred.insert(deferred.end(), exits.begin(), exits.end());
    else
        Flush(exits);
}

void PhysicsWorld::Impl::Register(Rigidbody* rb) {
    if (PhysicsAccess::World(*rb)) return;
    auto r = std::make_unique<RigidEntry>();
    r->rb = rb;
    r->object = rb->gameObject();
    // Gives the body a valid shape whenever no collider provides one.
    r->placeholder = std::make_unique<btSphereShape>(0.05f);
    // Without a motion state nothing moves the object by itself; PreStep and PostStep copy the
    // placements. The mass of 1 is only a start value that configuring replaces.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, r->placeholder.get());
    r->body = std::make_unique<btRigidBody>(info);
    r->index = rigids.size();
    RigidEntry* raw = r.get();
    rigids.push_back(std::move(r));
    PhysicsAccess::World(*rb) = &owner;
    PhysicsAccess::Entry(*rb) = raw;
    Rebind(raw->object);
}

void PhysicsWorld::Impl::Unregister(Rigidbody* rb) {
    RigidEntry* r = PhysicsAccess::Entry(*rb);
    if (!r || PhysicsAccess::World(*rb) != &owner) return;
    DetachRigid(r);
    if (r->primary) {
        r->primary->rigid = nullptr;
        // The collider falls back to its own object. Rebind then finds that it has lost its body
        // and moves it to the placed tree, unless it is a mover.
        r->primary->co = r->primary->own.get();
        r->primary = nullptr;
    }
    GameObject* o = r->object;
    PhysicsAccess::World(*rb) = nullptr;
    PhysicsAccess::Entry(*rb) = nullptr;
    size_t i = r->index;
    std::swap(rigids[i], rigids.back());
    rigids[i]->index = i;
    rigids.pop_back();
    Rebind(o);
}

void PhysicsWorld::Impl::RebuildShape(ColliderBody* cb, const glm::vec3& dims) {
    // Made before the old shape is let go, so there is a shape to point at throughout.
    auto shape = MakeShape(*cb->collider, dims);
    bool was = cb->inWorld;
    // Bullet's bounds and cached pair algorithms belong to the old shape; leaving the world
    // discards them.
    if (was) Detach(cb);
    cb->dims = dims;
    if (cb->rigid && !cb->rigid->light) {
        // The body is pointed at the new shape first, because the next assignment frees the old
        // one. A plain object gets its new shape in Attach.
        cb->rigid->body->setCollisionShape(shape.get());
        cb->shape = std::move(shape);
        ConfigureRigid(cb->rigid);
    } else {
        cb->shape = std::move(shape);
        if (cb->rigid) ConfigureLight(cb->rigid);
    }
    if (was) Attach(cb);
}

// Brings the Bullet side of one collider up to its object: layer and trigger flag first, then
// size, then placement. With force the placement and bounds are written even if they look
// unchanged.
void PhysicsWorld::Impl::SyncCollider(ColliderBody* cb, bool force) {
    Collider* c = cb->collider;
    GameObject* o = cb->object;
    if (cb->layer != o->layer || cb->trigger != c->isTrigger) {
        cb->layer = o->layer;
        cb->trigger = c->isTrigger;
        // Group, mask and flags are handed to Bullet on adding, so a change means out and back in.
        // The moving count is still taken off the old layer, which the entry remembers.
        Detach(cb);
        if (cb->rigid)
            Rebind(o);
        else
            Attach(cb);
    }
    // A dynamic body places its own shape; only a teleport overrides it
    // (PreStep). Its size still counts here; a new shape also takes the
    // body's kinematic flag as it stands now.
    if (cb->rigid && !cb->rigid->kinematic) {
        glm::vec3 dims = DimsOf(*c, c->transform().lossyScale());
        if (dims != cb->dims) RebuildShape(cb, dims);
        // RebuildShape reads isKinematic afresh. A body that has just become kinematic goes on to
        // be placed from its object.
        if (!cb->rigid->kinematic) return;
    }
    ColliderPose pose = PoseOf(*c);
    if (pose.dims != cb->dims) RebuildShape(cb, pose.dims);
    // The opposite case: a body that has just become dynamic now places its own shape.
    if (cb->rigid && !cb->rigid->kinematic) return;
    btTransform t = ToBt(pose.position, pose.rotation);
    const btTransform& was = cb->co->getWorldTransform();
    // Exact comparison: a still wall costs no bounds update, so it can settle in the broadphase's
    // still set.
    if (!force && t.getOrigin() == was.getOrigin() && t.getBasis() == was.getBasis()) return;
    cb->co->setWorldTransform(t);
    if (cb->inWorld) Refit(cb);
}

// An object moved to another scene (kept across loads) takes its colliders
// and body to that scene's world.
void PhysicsWorld::Impl::MigrateStrays() {
    // Gathered first, because unregistering reorders both lists and may run exit handlers.
    std::vector<GameObject*> strays;
    for (auto& cb : colliders)
        if (cb->object->scene() != &scene()) strays.push_back(cb->object);
    for (auto& r : rigids)
        if (r->object->scene() != &scene()) strays.push_back(r->object);
    if (strays.empty()) return;
    // An object with a body and three colliders is listed four times and must be moved once.
    std::sort(strays.begin(), strays.end());
    strays.erase(std::unique(strays.begin(), strays.end()), strays.end());
    for (GameObject* o : strays) {
        std::vector<Collider*> cols;
        for (auto* cb : CollidersOf(o)) cols.push_back(cb->collider);
        RigidEntry* r = RigidOf(o);
        // Taken now, since Unregister frees the entry.
        Rigidbody* rb = r ? r->rb : nullptr;
        for (auto* c : cols) Unregister(c);
        if (rb) Unregister(rb);
        PhysicsWorld* target = o->scene()->GetSystem<PhysicsWorld>();
        // The exit handlers run by Unregister may have disabled components; only those still
        // active go to the new world.
        if (rb && rb->isActiveAndEnabled()) target->Register(rb);
        for (auto* c : cols)
            if (c->isActiveAndEnabled()) target->Register(c);
    }
}

void PhysicsWorld::Impl::SyncFresh() {
    if (fresh.empty()) return;
    // Emptied before the work, so each registration is synced once.
    auto list = std::move(fresh);
    fresh.clear();
    // The collider may have been destroyed or have changed worlds since it was listed; both are
    // passed over. The sync is forced, so fields set after AddComponent count in the coming query.
    for (auto& ref : list)
        if (Collider* c = ref.Get(); c && PhysicsAccess::World(*c) == &owner) SyncCollider(PhysicsAccess::Body(*c), true);
}

void PhysicsWorld::Impl::PreStep(float dt) {
    // The loop below syncs the registered colliders anyway.
    fresh.clear();
    // Bullet copies group and mask when an object is added, so new layer masks need everything
    // taken out and put back. Bodies go first and bring their primary collider, which Attach then
    // skips. Event pairs survive the round trip.
    if (filtersDirty) {
        filtersDirty = false;
        for (auto& cb : colliders) Detach(cb.get());
        for (auto& r : rigids) DetachRigid(r.get());
        for (auto& r : rigids) AttachRigid(r.get());
        for (auto& cb : colliders) Attach(cb.get());
    }
    // An object moved to another scene is left alone here and goes to that
    // scene's world once the loops are done: looking for such objects in a
    // pass of its own would walk every object once more.
    bool strays = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        FetchAhead(colliders, i);
        ColliderBody* cb = colliders[i].get();
        if (cb->object->scene() != &scene()) {
            strays = true;
            continue;
        }
        SyncCollider(cb, false);
    }
    for (size_t i = 0; i < rigids.size(); ++i) {
        FetchAhead(rigids, i);
        RigidEntry* r = rigids[i].get();
        if (r->object->scene() != &scene()) {
            strays = true;
            continue;
        }
        Rigidbody* rb = r->rb;
        // A switch between kinematic and dynamic changes flags and mass, which Rebind sets up
        // again with the body out of the world.
        if (rb->isKinematic != r->kinematic) Rebind(r->object);
        // The collider of such a body follows its object through SyncCollider; there is nothing to
        // integrate.
        if (r->light && r->kinematic) continue;
        btRigidBody* body = r->body.get();
        // The primary collider sits on the body's own object, so one walk serves both.
        const Transform::Placement at = r->object->transform.placement();
        glm::vec3 pos = at.position;
        glm::quat rot = at.rotation;
        glm::vec3 shapePos = pos;
        glm::quat shapeRot = rot;
        if (r->primary) {
            ColliderPose pose = PoseAt(*r->primary->collider, at);
            shapePos = pose.position;
            shapeRot = pose.rotation;
        }
        if (r->kinematic) {
            // Bullet derives the pushing velocity from the previous placement.
            body->setWorldTransform(ToBt(shapePos, shapeRot));
            continue;
        }
        if (r->light) {
            // The pose is replaced only if the game moved the object since PostStep. Otherwise it
            // is kept, which avoids drift from converting it to the object and back.
            if (Moved(pos, r->writtenPos, rot, r->writtenRot)) r->pose = ToBt(shapePos, shapeRot);
            r->mass = std::max(rb->mass, 1e-4f);
            glm::vec3& force = PhysicsAccess::PendingForce(*rb);
            glm::vec3& v = PhysicsAccess::Velocity(*rb);
            // Forces add up between steps and are spent once: 10 on a mass of 2 over 0.02 adds 0.1
            // to the velocity.
            v += force * dt / r->mass;
            force = glm::vec3(0.0f);
            r->linear = ToBt(v);
            r->angular = rb->freezeRotation ? btVector3(0, 0, 0) : ToBt(PhysicsAccess::AngularVelocity(*rb));
            // Puts the collider in place before the step, so a teleported body is tested where it
            // now stands.
            PlaceLight(r);
            continue;
        }
        if (Moved(pos, r->writtenPos, rot, r->writtenRot)) {
            // The interpolation transform is set along with it, so nothing is left of the place
            // the body jumped from.
            body->setWorldTransform(ToBt(shapePos, shapeRot));
            body->setInterpolationWorldTransform(body->getWorldTransform());
        }
        float mass = std::max(rb->mass, 1e-4f);
        // Inertia is worked out again only when the mass changes; a new size goes through
        // RebuildShape.
        if (mass != r->mass) {
            r->mass = mass;
            btVector3 inertia(0, 0, 0);
            body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
            body->updateInertiaTensor();
        }
        body->setGravity(rb->useGravity ? ToBt(owner.gravity) : btVector3(0, 0, 0));
        body->setDamping(std::clamp(rb->drag, 0.0f, 1.0f), 0.0f);
        // A factor of 0 keeps contacts from turning the body, on top of the zero spin set below.
        body->setAngularFactor(rb->freezeRotation ? 0.0f : 1.0f);
        glm::vec3& force = PhysicsAccess::PendingForce(*rb);
        glm::vec3& v = PhysicsAccess::Velocity(*rb);
        v += force * dt / mass;
        force = glm::vec3(0.0f);
        // The component's velocity is the source before the step and the result after it, so
        // changes made by the game in between take effect.
        body->setLinearVelocity(ToBt(v));
        body->setAngularVelocity(rb->freezeRotation ? btVector3(0, 0, 0) : ToBt(PhysicsAccess::AngularVelocity(*rb)));
        body->activate(true);
    }
    // Left until both loops are done, because moving objects out changes the lists they walk.
    if (strays) MigrateStrays();
}

void PhysicsWorld::Impl::PostStep(float dt) {
    for (size_t i = 0; i < rigids.size(); ++i) {
        FetchAhead(rigids, i);
        RigidEntry* r = rigids[i].get();
        // Kinematic bodies follow their object, so nothing is written back.
        if (r->kinematic) continue;
        btRigidBody* body = r->body.get();
        // Light bodies move after the collision pass, as Bullet's own bodies do inside the step.
        // Contacts found this step therefore belong to the placement before the move.
        if (r->light) IntegrateLight(r, dt);
        const btTransform& t = r->light ? r->pose : body->getWorldTransform();
        glm::quat rot = ToGlm(t.getRotation());
        glm::vec3 pos = ToGlm(t.getOrigin());
        Transform& tr = r->object->transform;
        // Takes off the offset PoseAt added: with centre (0, 1, 0), no rotation and scale 1, a
        // body at height 3 puts its object at height 2.
        if (r->primary) pos -= rot * (r->primary->collider->center * tr.lossyScale());
        tr.SetRotation(rot);
        tr.SetPosition(pos);
        // Read back from the transform instead of reusing pos and rot: a parent's rounding would
        // otherwise look like a teleport in the next PreStep.
        const Transform::Placement written = tr.placement();
        r->writtenPos = written.position;
        r->writtenRot = written.rotation;
        if (r->light) {
            PhysicsAccess::Velocity(*r->rb) = ToGlm(r->linear);
            PhysicsAccess::AngularVelocity(*r->rb) = ToGlm(r->angular);
            // Moves the collider along at once, so queries made before the next step find it in
            // its new place.
            PlaceLight(r);
            continue;
        }
        PhysicsAccess::Velocity(*r->rb) = ToGlm(body->getLinearVelocity());
        PhysicsAccess::AngularVelocity(*r->rb) = ToGlm(body->getAngularVelocity());
    }
}

void PhysicsWorld::Impl::Dispatch() {
    // Marks the pairs met in this pass; a record with an older stamp has come apart.
    ++stamp;
    std::vector<PendingEvent> enters;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<ColliderBody*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderBody*>(m->getBody1()->getUserPointer());
        if (!a || !b) continue;
        bool trigger = a->trigger || b->trigger;
        // A mover's solid contacts are reported by UpdateMoverContacts. Taking them here as well
        // would mix two sources in one record.
        if (!trigger && (a->mover || b->mover)) continue;
        // A gap of 0.008 still counts as touching for two solids, while a trigger needs the shapes
        // to overlap by at least 1e-4.
        float limit = trigger ? kTriggerDepth : kContactSlop;
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= limit;
        if (!touching) continue;
        uint64_t key = Key(a->id, b->id);
        // A new pair raises enter and, for a trigger, stay in the same step, in that order. A
        // known pair is only stamped.
        auto [it, inserted] = pairs.try_emplace(key, PairRecord{a, b, trigger, false, stamp});
        if (inserted) {
            a->pairs.push_back(key);
            b->pairs.push_back(key);
            enters.push_back({trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, a->collider,
                              b->collider, key});
        } else {
            // Two objects can share several manifolds; this keeps stay to one per pair and step.
            if (it->second.seen == stamp) continue;
            it->second.seen = stamp;
        }
        if (trigger) enters.push_back({ContactEvent::TriggerStay, a->collider, b->collider, key});
    }
    // Collected first, since RemovePair erases from the table being walked. Mover pairs are left
    // out because UpdateMoverContacts ends them.
    std::vector<uint64_t> stale;
    for (auto& [key, p] : pairs)
        if (!p.fromMover && p.seen != stamp) stale.push_back(key);
    // The table has no fixed order; sorting by key reports exits in the order the colliders were
    // registered.
    std::sort(stale.begin(), stale.end());
    std::vector<PendingEvent> events;
    events.reserve(stale.size() + enters.size());
    for (uint64_t key : stale) {
        PairRecord& p = pairs[key];
        events.push_back(
            {p.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit, p.a->collider, p.b->collider, key});
        // Removed before anything is delivered, so handlers already find the pair gone.
        RemovePair(key);
    }
    // Exits go ahead of enters: a component that leaves one zone for another in a step hears of
    // the leaving first.
    events.insert(events.end(), enters.begin(), enters.end());
    Flush(events);
}

// Removes a collider's pairs and returns their exits undelivered, so the caller can tidy up first
// and choose when to report them.
std::vector<PendingEvent> PhysicsWorld::Impl::EndPairs(ColliderBody* cb) {
    std::vector<PendingEvent> exits;
    // A copy, because RemovePair takes keys out of cb->pairs.
    std::vector<uint64_t> keys = cb->pairs;
    std::sort(keys.begin(), keys.end());
    for (uint64_t key : keys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        exits.push_back({it->second.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit,
                         it->second.a->collider, it->second.b->collider, key});
        RemovePair(key);
    }
    return exits;
}

// Keeps the table and the key lists of both sides in agreement; a key left in a list would point
// to no record.
void PhysicsWorld::Impl::RemovePair(uint64_t key) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return;
    for (ColliderBody* side : {it->second.a, it->second.b}) {
        auto& v = side->pairs;
        auto k = std::find(v.begin(), v.end(), key);
        if (k != v.end()) {
            *k = v.back();
            v.pop_back();
        }
    }
    pairs.erase(it);
}

// An overlap ended by a handler (it hid the other side) reports its exit
// right after the event in hand has reached both sides, so every component
// sees enter before exit.
void PhysicsWorld::Impl::Flush(const std::vector<PendingEvent>& events) {
    // A counter rather than a flag, because a handler can set off another Flush inside this one.
    ++flushing;
    for (const PendingEvent& e : events) {
        bool ending = e.kind == ContactEvent::TriggerExit || e.kind == ContactEvent::CollisionExit;
        // An earlier handler may have ended this pair, with its exit already reported. An enter or
        // stay after that would leave the component believing in a contact that is over.
        if (!ending && !pairs.count(e.key)) continue;
        Deliver(e.kind, e.a, e.b);
        Deliver(e.kind, e.b, e.a);
        // Repeats because the exit handlers can themselves hide or destroy more colliders. The
        // list is moved out first, as those handlers append to it.
        while (!deferred.empty()) {
            auto exits = std::move(deferred);
            deferred.clear();
            for (const PendingEvent& x : exits) {
                Deliver(x.kind, x.a, x.b);
                Deliver(x.kind, x.b, x.a);
            }
        }
    }
    --flushing;
}

// Compares what the mover touches now with its recorded contacts: new ones enter, missing ones
// exit, and the rest stay silent.
void PhysicsWorld::Impl::UpdateMoverContacts(ColliderBody* mover, const std::vector<ColliderBody*>& touching) {
    ++markStamp;
    std::vector<PendingEvent> events;
    for (ColliderBody* t : touching) {
        // The list may name a collider more than once. The mark also tells the second loop what is
        // still touched.
        if (t->mark == markStamp) continue;
        t->mark = markStamp;
        uint64_t key = Key(mover->id, t->id);
        auto [it, inserted] = pairs.try_emplace(key, PairRecord{mover, t, false, true, stamp});
        if (!inserted) continue;
        mover->pairs.push_back(key);
        t->pairs.push_back(key);
        events.push_back({ContactEvent::CollisionEnter, mover->collider, t->collider, key});
    }
    std::vector<uint64_t> keys = mover->pairs;
    std::sort(keys.begin(), keys.end());
    for (uint64_t key : keys) {
        PairRecord& p = pairs[key];
        // Pairs with triggers are stamped and ended by Dispatch.
        if (!p.fromMover) continue;
        // The mover is not always side a: another mover that touched it first made the record.
        ColliderBody* other = p.a == mover ? p.b : p.a;
        if (other->mark == markStamp) continue;
        events.push_back({ContactEvent::CollisionExit, mover->collider, other->collider, key});
        RemovePair(key);
    }
    // Puts exits first, as Dispatch does, and keeps the order within each group.
    std::stable_partition(events.begin(), events.end(),
                          [](const PendingEvent& e) { return e.kind == ContactEvent::CollisionExit; });
    Flush(events);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // The scene's own components are gone by now; what is left moved to another scene.
    std::vector<Collider*> cols;
    std::vector<Rigidbody*> rbs;
    for (auto& cb : impl_->colliders) cols.push_back(cb->collider);
    for (auto& r : impl_->rigids) rbs.push_back(r->rb);
    // Links are cleared so that the components do not call into a world that is gone: Collider's
    // OnDisable and OnDestroy check world_ first.
    for (auto* c : cols) {
        impl_->Detach(PhysicsAccess::Body(*c));
        PhysicsAccess::World(*c) = nullptr;
        PhysicsAccess::Body(*c) = nullptr;
    }
    for (auto* rb : rbs) {
        PhysicsAccess::World(*rb) = nullptr;
        PhysicsAccess::Entry(*rb) = nullptr;
    }
    impl_.reset();
    // Only now, because Register refuses a component that still has a world. Bodies go before
    // colliders.
    for (auto* rb : rbs)
        if (rb->isActiveAndEnabled() && rb->scene() && rb->scene() != &scene_) rb->scene()->GetSystem<PhysicsWorld>()->Register(rb);
    for (auto* c : cols)
        if (c->isActiveAndEnabled() && c->scene() && c->scene() != &scene_) c->scene()->GetSystem<PhysicsWorld>()->Register(c);
}

void PhysicsWorld::Register(Collider* c) { impl_->Register(c); }
void PhysicsWorld::Unregister(Collider* c) { impl_->Unregister(c); }
void PhysicsWorld::Register(Rigidbody* rb) { impl_->Register(rb); }
void PhysicsWorld::Unregister(Rigidbody* rb) { impl_->Unregister(rb); }

// Sets both directions, because PairFilter needs each side to accept the other. Layer numbers wrap
// at 32, so 33 means layer 1.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    uint32_t* m = impl_->layerMasks;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    // GetLayerCollision sees the change at once; Bullet gets it in the next PreStep, with one
    // rebuild for any number of changes.
    impl_->filtersDirty = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const { return impl_->layerMasks[a & 31] & (1u << (b & 31)); }

uint32_t PhysicsWorld::CollisionMask(int layer) const { return impl_->layerMasks[layer & 31]; }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->rigids.size()); }
// Counts pairs touching now, triggers and mover contacts included.
int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->pairs.size()); }

// Lets queries see objects moved since the last step. The collider that moves with a dynamic body
// keeps the body's placement; a teleport of that object waits for the next step.
void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < impl_->colliders.size(); ++i) impl_->SyncCollider(impl_->colliders[i].get(), true);
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->PreStep(dt);
    // With zero substeps Bullet advances exactly once by dt and does not cut the time into steps
    // of its own.
    impl_->world.stepSimulation(dt, 0);
    impl_->PostStep(dt);
    impl_->Dispatch();
}

void PhysicsWorld::Update(float) {
    if (!DebugDraw::enabled()) return;
    const glm::vec4 solid(0.2f, 1.0f, 0.2f, 1.0f), trigger(1.0f, 0.8f, 0.1f, 1.0f);
    for (auto& cb : impl_->colliders) {
        // Draws the placement Bullet holds, so an object moved since the last sync shows where
        // queries would still find it.
        const btTransform& t = cb->co->getWorldTransform();
        glm::vec3 p = ToGlm(t.getOrigin());
        glm::quat q = ToGlm(t.getRotation());
        const glm::vec4& color = cb->trigger ? trigger : solid;
        switch (cb->collider->shape()) {
        case ColliderShape::Box:
            DebugDraw::Box(p, cb->dims, q, color);
            break;
        case ColliderShape::Sphere:
            for (int axis = 0; axis < 3; ++axis) {
                glm::vec3 n(0.0f);
                n[axis] = 1.0f;
                DebugDraw::Circle(p, q * n, cb->dims.x, color);
            }
            break;
        case ColliderShape::Capsule: {
            glm::vec3 axis(0.0f);
            axis[static_cast<int>(cb->dims.z)] = 1.0f;
            axis = q * axis;
            // Distance from the middle to a cap's centre: radius 0.5 and height 2 give 0.5, and
            // the line below then runs one unit each way, tip to tip.
            float half = std::max(0.0f, cb->dims.y * 0.5f - cb->dims.x);
            DebugDraw::Circle(p + axis * half, axis, cb->dims.x, color);
            DebugDraw::Circle(p - axis * half, axis, cb->dims.x, color);
            DebugDraw::Line(p - axis * (half + cb->dims.x), p + axis * (half + cb->dims.x), color);
            break;
        }
        }
    }
}

namespace {

// Walks the broadphase trees along the ray and meets boxes and spheres
// analytically: a line of sight is asked by every shooter every step, and
// the general convex cast costs several times more. A collider the ray
// starts inside is not hit.
struct RayWalk {
    RayWalk(const btVector3& f, const btVector3& d, float reach, uint32_t m, bool t)
        : from(f), dir(d), best(reach), mask(m), triggers(t) {
        // A large finite value instead of infinity: a ray lying exactly on a box face would
        // otherwise multiply 0 by infinity and get NaN.
        for (int i = 0; i < 3; ++i) inverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
    }
    btVector3 from, dir, inverse;
    float best;
    uint32_t mask;
    bool triggers;
    const btCollisionObject* hit = nullptr;
    btVector3 normal{0, 0, 0};

    // Walks a tree whose leaves `objectOf` turns into collision objects; a
    // branch past the closest hit so far is skipped.
    template <typename ObjectOf>
    void Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack, ObjectOf objectOf) {
        stack.clear();
        if (root) stack.push_back(root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            // Tested on leaving the stack, not on entering it, so a hit found in the meantime can
            // already rule the branch out.
            if (!Crosses(node->volume)) continue;
            if (node->isleaf()) {
                Visit(objectOf(node->data));
                continue;
            }
            // Nearer child on top, so the farther one is mostly cut off by then.
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            // A negative value means a's centre comes first along the ray. The swap puts the
            // nearer one in b, which is pushed last and so visited first.
            if ((a->volume.Center() - b->volume.Center()).dot(dir) < 0) std::swap(a, b);
            stack.push_back(a);
            stack.push_back(b);
        }
    }

    // Intersects the ray's stretch from 0 to best with the three slabs of the box. As best shrinks
    // with each hit, farther volumes drop out.
    bool Crosses(const btDbvtVolume& v) const {
        float t0 = 0, t1 = best;
        for (int i = 0; i < 3; ++i) {
            float a = (v.Mins()[i] - from[i]) * inverse[i];
            float b = (v.Maxs()[i] - from[i]) * inverse[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }

    void Visit(btCollisionObject* co) {
        if (!PhysicsWorld::Impl::Accepts(co, mask, triggers)) return;
        const btTransform& t = co->getWorldTransform();
        // The ray is brought into the shape's own space, where box and sphere are simple. The
        // transform has no scale, so distances along the ray stay the same.
        btVector3 o = t.invXform(from);
        btVector3 d = t.getBasis().transpose() * dir;
        float at = 0;
        btVector3 n;
        const btCollisionShape* shape = co->getCollisionShape();
        switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            if (!Box(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), o, d, at, n)) return;
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            if (!Sphere(static_cast<const btSphereShape*>(shape)->getRadius(), o, d, at, n)) return;
            break;
        default: {
            btCollisionWorld::ClosestRayResultCallback r(from, from + dir * best);
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * best);
            btCollisionWorld::rayTestSingle(a, b, co, shape, t, r);
            if (!r.hasHit()) return;
            // The cast ran over a segment of length best, so its fraction times best is the
            // distance. The world normal is turned to local, because the common code below turns
            // it back.
            at = r.m_closestHitFraction * best;
            n = t.getBasis().transpose() * r.m_hitNormalWorld;
        }
        }
        if (at >= best) return;
        best = at;
        hit = co;
        normal = t.getBasis() * n;
    }

    bool Box(const btVector3& h, const btVector3& o, const btVector3& d, float& at, btVector3& n) const {
        float tmin = 0, tmax = best;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: the ray misses if it starts outside them; otherwise
            // they set no limit.
            if (std::abs(d[i]) < 1e-9f) {
                if (o[i] < -h[i] || o[i] > h[i]) return false;
                continue;
            }
            float inv = 1 / d[i];
            float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            // The last face plane entered is the one hit. With half extent 1, a ray from x = -5
            // along +x enters at 4 and leaves at 6: distance 4, normal -x.
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // No face was entered in front of the start, so the ray began inside the box.
        if (axis < 0) return false;
        at = tmin;
        n = btVector3(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        return true;
    }

    bool Sphere(float r, const btVector3& o, const btVector3& d, float& at, btVector3& n) const {
        // Needs a unit direction, which reduces the quadratic to t*t + 2*b*t + c = 0. Radius 1
        // seen from x = -5 along +x gives b = -5, c = 24 and a root of 1, so the hit is at 4.
        float b = o.dot(d), c = o.length2() - r * r;
        // The start is inside or on the sphere.
        if (c <= 0) return false;
        float disc = b * b - c;
        if (disc < 0) return false;
        at = -b - std::sqrt(disc);
        if (at < 0 || at >= best) return false;
        n = (o + d * at) / r;
        return true;
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t, const ColliderBody* ex)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t), exclude(ex) {}
    uint32_t mask;
    bool triggers;
    const ColliderBody* exclude;
    // Replaces Bullet's group and mask test, so the query's own mask decides what the sweep may
    // meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                                           exclude);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::Impl::Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points slightly apart; a positive distance is a gap and not an
        // overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the probe as either side.
        const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* cb = static_cast<ColliderBody*>(other->getUserPointer());
        // One collider can give several contact points but is listed once.
        if (cb && std::find(found.begin(), found.end(), cb->collider) == found.end()) found.push_back(cb->collider);
        return 0;
    }
};

std::vector<Collider*> Overlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& at, uint32_t mask,
                               bool triggers) {
    // The probe is not added to the world, so it leaves no pairs behind and raises no events.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb(mask, triggers);
    cb.self = &probe;
    world.contactTest(&probe, cb);
    return std::move(cb.found);
}

} // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    impl_->SyncFresh();
    float len = glm::length(direction);
    // Written as a negation so that a NaN distance is refused too.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    float reach = std::min(maxDistance, kUnlimitedRay);
    glm::vec3 dir = direction / len;
    RayWalk walk(ToBt(origin), ToBt(dir), reach, layerMask, hitTriggers);
    // The broadphase holds all attached colliders but also every agent and shot. It is walked only
    // when some layer in the mask has a moving one; otherwise the smaller placed tree gives the
    // same answer.
    if (layerMask & impl_->movingMask) {
        auto proxyObject = [](void* leaf) {
            return static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf)->m_clientObject);
        };
        // One walk state covers both sets, so a hit in the first already shortens the search of
        // the second.
        for (const btDbvt& set : impl_->broadphase.m_sets) walk.Walk(set.m_root, impl_->walkStack, proxyObject);
    } else {
        // Leaves of the placed tree carry the ColliderBody itself, those of the broadphase a
        // proxy.
        auto colliderObject = [](void* leaf) { return static_cast<ColliderBody*>(leaf)->co; };
        walk.Walk(impl_->PlacedTree().m_root, impl_->walkStack, colliderObject);
    }
    if (!walk.hit) return false;
    if (hit) {
        hit->collider = static_cast<const ColliderBody*>(walk.hit->getUserPointer())->collider;
        // World units whatever the length of the direction passed in, since dir was normalised.
        hit->distance = walk.best;
        hit->point = origin + dir * walk.best;
        hit->normal = ToGlm(walk.normal);
    }
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              uint32_t layerMask, RaycastHit* hit, bool hitTriggers) {
    impl_->SyncFresh();
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    float reach = std::min(maxDistance, kUnlimitedRay);
    glm::vec3 dir = direction / len;
    btSphereShape sphere(std::max(radius, 1e-3f));
    btTransform from = ToBt(origin, glm::quat(1, 0, 0, 0)), to = ToBt(origin + dir * reach, glm::quat(1, 0, 0, 0));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers, nullptr);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = static_cast<const ColliderBody*>(cb.m_hitCollisionObject->getUserPointer())->collider;
        hit->point = ToGlm(cb.m_hitPointWorld);
        hit->normal = ToGlm(cb.m_hitNormalWorld);
        // How far the sphere's centre travelled, not the distance to the point touched: a fraction
        // of 0.25 over a reach of 20 gives 5.
        hit->distance = cb.m_closestHitFraction * reach;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    impl_->SyncFresh();
    // A zero or negative radius still tests a tiny sphere.
    btSphereShape sphere(std::max(radius, 1e-3f));
    return Overlap(impl_->world, sphere, ToBt(center, glm::quat(1, 0, 0, 0)), layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, uint32_t layerMask, bool hitTriggers) {
    impl_->SyncFresh();
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-3f))));
    return Overlap(impl_->world, box, ToBt(center, rotation), layerMask, hitTriggers);
}

Ray PhysicsWorld::ScreenPointToRay(const glm::vec3& cameraPosition, const glm::quat& cameraRotation, float fovYDegrees,
                                   const glm::vec2& viewportSize, const glm::vec2& screenPoint) {
    // Keeps a minimised window of size zero from dividing by zero.
    glm::vec2 size = glm::max(viewportSize, glm::vec2(1.0f));
    float nx = 2.0f * screenPoint.x / size.x - 1.0f;
    // Screen y grows downwards from the top and camera y upwards, hence the flip.
    float ny = 1.0f - 2.0f * screenPoint.y / size.y;
    float tanHalf = std::tan(glm::radians(fovYDegrees) * 0.5f);
    // The camera looks along its local +z. At 90 degrees on an 800 by 600 view, the point (400, 0)
    // gives (0, 1, 1): straight ahead and 45 degrees up. x is widened by the aspect ratio because
    // the angle is the vertical one.
    glm::vec3 local(nx * tanHalf * size.x / size.y, ny * tanHalf, 1.0f);
    return Ray{cameraPosition, glm::normalize(cameraRotation * local)};
}

} // namespace fw
