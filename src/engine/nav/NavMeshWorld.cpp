/*
 * Builds a Detour navmesh from the scene's boxes and drives a Detour crowd over it. Building
 * happens on first need: boxes become world-space shapes, Recast turns those into mesh data, and
 * the data is kept under its input bytes for reuse. Door polygons are then flagged open or closed
 * in place. Each Update feeds outside moves and changed agent settings into the crowd, advances
 * it, and copies positions, velocities and remaining distances back. Crowd indices die with their
 * crowd, so agents are taken out before it is replaced and added again afterwards.
 */
#include "engine/nav/NavMeshWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavImpl.h"
#include "engine/physics/DebugDraw.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace fw {
namespace {

// Detour's own upper limit, DT_VERTS_PER_POLYGON.
constexpr int kVertsPerPoly = 6;
// Sizes the stack buffers in CalculatePath; a route through more polygons comes back cut short and
// is reported there as no path.
constexpr int kMaxPathPolys = 512;
// Door gaps get area ids 1 to 62; 63 is plain walkable floor.
constexpr int kDoorAreas = RC_WALKABLE_AREA - 1;
// A destination moved less than this is slid along the mesh instead of planned anew.
constexpr float kRetargetSlide = 3.0f;
// An object this far from where the crowd last wrote it counts as pushed by something else.
constexpr float kDisplacedEpsilon = 1e-4f;

// A NavMeshBox in world space: eight corners, local bit order x, y, z.
struct WorldBox {
    glm::vec3 corner[8];
    float ymin = 0.0f;
    float ymax = 0.0f;
    // The footprint on the ground plane, as a convex quad in x, y, z triples.
    float footprint[12];
};

// Goes through the full object matrix, so rotation and scale, including those of parents, shape
// the result. The height range starts inverted and is widened by each corner.
WorldBox ToWorld(const NavMeshBox& b) {
    WorldBox w;
    glm::mat4 m = b.transform().LocalToWorld();
    glm::vec3 h = b.size * 0.5f;
    w.ymin = std::numeric_limits<float>::max();
    w.ymax = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it takes +x, -y and +z.
        glm::vec3 local = b.center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        w.corner[i] = glm::vec3(m * glm::vec4(local, 1.0f));
        w.ymin = std::min(w.ymin, w.corner[i].y);
        w.ymax = std::max(w.ymax, w.corner[i].y);
    }
    // The four bottom corners in order around the rim. Plain index order 0, 1, 4, 5 would give a
    // quad that crosses itself.
    const int ring[4] = {0, 1, 5, 4};
    for (int k = 0; k < 4; ++k) {
        w.footprint[k * 3 + 0] = w.corner[ring[k]].x;
        w.footprint[k * 3 + 1] = w.ymin;
        w.footprint[k * 3 + 2] = w.corner[ring[k]].z;
    }
    return w;
}

// Even-odd test: counts the footprint edges crossed by a ray towards +x, so either winding works.
// For the unit square and the point (0.5, 0.5) only the edge at x = 1 is crossed, and one crossing
// means inside.
bool InFootprint(const WorldBox& w, float x, float z) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        float xi = w.footprint[i * 3], zi = w.footprint[i * 3 + 2];
        float xj = w.footprint[j * 3], zj = w.footprint[j * 3 + 2];
        // The first half holds only when zi and zj differ, so the division that follows never has
        // a zero divisor.
        if (((zi > z) != (zj > z)) && (x < (xj - xi) * (z - zi) / (zj - zi) + xi)) inside = !inside;
    }
    return inside;
}

// World-space input of one build. Doors keep their component as well, because Build ties polygons
// back to it; a door's position in the list also decides its area id.
struct Sources {
    std::vector<WorldBox> grounds, obstacles;
    std::vector<std::pair<NavMeshBox*, WorldBox>> doors;
};

// Takes enabled boxes on live, active objects. The scene's object order is kept and becomes part
// of the build key, so the same boxes in another order count as a new input.
Sources Gather(Scene& scene) {
    Sources s;
    for (auto& o : scene.objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (auto* b : o->GetComponents<NavMeshBox>()) {
            if (!b->enabled()) continue;
            switch (b->kind) {
            case NavBoxKind::Ground:
                s.grounds.push_back(ToWorld(*b));
                break;
            case NavBoxKind::Obstacle:
                s.obstacles.push_back(ToWorld(*b));
                break;
            case NavBoxKind::Door:
                s.doors.emplace_back(b, ToWorld(*b));
                break;
            }
        }
    }
    return s;
}

// Owns the intermediate Recast products of one build.
struct RecastScratch {
    // False turns off Recast's logging and timers.
    rcContext ctx{false};
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Runs on each early return of BuildData too; the free functions accept the pointers that are
    // still null.
    ~RecastScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The bytes a build depends on: the settings it reads and every box in order.
std::string BuildKey(const NavMeshSettings& st, const Sources& src) {
    std::string key;
    auto add = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    // Any further setting that BuildData comes to read must be listed here, or data built with a
    // different value would be taken for a match.
    const float settings[] = {st.agentRadius, st.agentHeight, st.agentMaxClimb, st.maxSlopeDegrees, st.cellSize,
                              st.cellHeight};
    add(settings, sizeof settings);
    for (const auto* list : {&src.grounds, &src.obstacles}) {
        size_t n = list->size();
        // The count goes ahead of each list, so one ground and no obstacle gives a different key
        // from no ground and one obstacle.
        add(&n, sizeof n);
        // A WorldBox holds nothing but floats, so there are no padding bytes with random content
        // to spoil the comparison.
        for (const WorldBox& b : *list) add(&b, sizeof b);
    }
    size_t doors = src.doors.size();
    add(&doors, sizeof doors);
    // The component pointer is left out: the mesh data does not depend on it, nor on whether the
    // door is open.
    for (const auto& d : src.doors) add(&d.second, sizeof d.second);
    return key;
}

// Finished navmesh data by the bytes it was built from. A replay or a reloaded
// world builds from the same boxes again, and building is a pure function of
// them, so the stored data is exactly what a new build would make.
struct BuiltData {
    // Holds exactly the keys listed in order; BuildMesh adds and removes them in both together.
    std::map<std::string, std::vector<unsigned char>> byKey;
    std::vector<std::string> order; // oldest first
};
// The oldest build is dropped first. Finding an entry again does not renew its place in the queue.
constexpr size_t kBuiltKept = 16;

// One store for the whole process, shared by the navmesh worlds of all scenes.
BuiltData& Built() {
    static BuiltData built;
    return built;
}

// The mesh works directly in its data, writing links and door flags there, so it gets a copy and
// the stored bytes stay as they were built.
dtNavMesh* MeshFromData(const std::vector<unsigned char>& bytes) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it with dtFree; that is why it
    // came from dtAlloc.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
        if (mesh)
            dtFreeNavMesh(mesh);
        else
            dtFree(data);
        return nullptr;
    }
    return mesh;
}

// On success the buffer belongs to the caller, who releases it with dtFree.
bool BuildData(const NavMeshSettings& st, const Sources& src, unsigned char** data, int* size);

// Returns a mesh the caller owns, or null when there is no ground or a build step fails. Failed
// builds are not stored, so the next call tries them again.
dtNavMesh* BuildMesh(const NavMeshSettings& st, const Sources& src) {
    if (src.grounds.empty()) return nullptr;
    std::string key = BuildKey(st, src);
    BuiltData& built = Built();
    if (auto it = built.byKey.find(key); it != built.byKey.end()) return MeshFromData(it->second);
    unsigned char* data = nullptr;
    int size = 0;
    if (!BuildData(st, src, &data, &size)) return nullptr;
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    // The lookup above missed, so the key is not in order yet and cannot end up there twice.
    if (built.order.size() >= kBuiltKept) {
        built.byKey.erase(built.order.front());
        built.order.erase(built.order.begin());
    }
    built.order.push_back(key);
    auto& kept = built.byKey[key] = std::move(bytes);
    return MeshFromData(kept);
}

// Runs the Recast pipeline: ground tops become voxels, then a compact field that obstacles,
// erosion and doors mark, then regions, contours, polygons and a detail mesh, which Detour packs
// into one block. The marking order matters, as noted at each step.
bool BuildData(const NavMeshSettings& st, const Sources& src, unsigned char** out, int* outSize) {
    RecastScratch r;
    rcConfig cfg{};
    // The lower bounds keep the divisions below away from zero.
    cfg.cs = std::max(0.01f, st.cellSize);
    cfg.ch = std::max(0.01f, st.cellHeight);
    cfg.walkableSlopeAngle = st.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With cells of 0.2, a radius of 0.5 becomes 3 cells and a climb
    // of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated islands under 64 are dropped, and regions under 400 are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    std::vector<float> verts;
    std::vector<int> tris;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const WorldBox& g : src.grounds) {
        int base = static_cast<int>(verts.size() / 3);
        // These four have the y bit set: the top face, in order around its rim.
        for (int i : {2, 3, 7, 6}) {
            const glm::vec3& c = g.corner[i];
            verts.insert(verts.end(), {c.x, c.y, c.z});
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // Wound so that the normals point up. The second ground starts at base 4 and adds 4, 6, 5
        // and 4, 7, 6.
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    // One spare cell around the floor, plus an agent's height of headroom. Obstacles and doors do
    // not widen the bounds, since they only re-mark floor that is already there.
    lo -= glm::vec3(cfg.cs);
    hi += glm::vec3(cfg.cs, st.agentHeight, cfg.cs);
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    r.hf = rcAllocHeightfield();
    if (!r.hf || !rcCreateHeightfield(&r.ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&r.ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *r.hf, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&r.ctx, cfg.walkableClimb, *r.hf);
    // Takes the walkable mark from cells next to a drop higher than the climb; the next filter
    // does so where the clearance is less than the agent's height.
    rcFilterLedgeSpans(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf);
    rcFilterWalkableLowHeightSpans(&r.ctx, cfg.walkableHeight, *r.hf);

    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf))
        return false;
    // Obstacles cut the floor before erosion, so agents keep their radius from them.
    for (const WorldBox& o : src.obstacles)
        rcMarkConvexPolyArea(&r.ctx, o.footprint, 4, o.ymin - st.agentMaxClimb, o.ymax, RC_NULL_AREA, *r.chf);
    // Pulls the floor back from its outer edges and from obstacles by the agent's radius, so an
    // agent's centre may use whatever is left.
    if (!rcErodeWalkableArea(&r.ctx, cfg.walkableRadius, *r.chf)) return false;
    // Doors are marked after erosion: a gap is exactly the floor left between its posts.
    for (size_t i = 0; i < src.doors.size(); ++i) {
        const WorldBox& d = src.doors[i].second;
        // Ids repeat after 62 doors: door 0 gets 1, door 61 gets 62 and door 62 gets 1 again.
        // Build tells such doors apart by footprint. An id different from the floor's also makes
        // Recast split polygons at the door's edge.
        auto area = static_cast<unsigned char>(1 + i % kDoorAreas);
        // Reaching one climb below the box catches floor that lies slightly under its base. Cells
        // already cut away by obstacles or erosion stay unwalkable.
        rcMarkConvexPolyArea(&r.ctx, d.footprint, 4, d.ymin - st.agentMaxClimb, d.ymax, area, *r.chf);
    }
    // Monotone partitioning: a fraction of the watershed's cost, and a flat base needs no finer regions.
    if (!rcBuildRegionsMonotone(&r.ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&r.ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return false;
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&r.ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return false;
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh ||
        !rcBuildPolyMeshDetail(&r.ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
        return false;
    // Obstacles and erosion can use up the whole floor.
    if (r.pmesh->npolys == 0) return false;
    // Door polygons start out open as well. Build closes them on its own mesh, which keeps the
    // stored data independent of door state.
    for (int i = 0; i < r.pmesh->npolys; ++i) r.pmesh->flags[i] = kNavWalk;

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = st.agentHeight;
    p.walkableRadius = st.agentRadius;
    p.walkableClimb = st.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    return dtCreateNavMeshData(&p, out, outSize);
}

// Compares the fields that ParamsOf can vary or derive; the avoidance and filter types it always
// sets to 0 are left out. A field that becomes adjustable per agent must be added, or Step would
// not pass its changes on.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags;
}

} // namespace

NavMeshWorld::Impl::Impl(NavMeshWorld& o) : owner(o) {
    // A polygon needs an included bit and no excluded one. An open door has flags 1 and passes; a
    // closed door has 1 | 2 = 3 and is refused because of the second bit.
    filter.setIncludeFlags(kNavWalk);
    filter.setExcludeFlags(kNavClosed);
}

NavMeshWorld::Impl::~Impl() {
    // The crowd and the query both point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Builds on first need. A failed attempt is remembered, so a scene without floor is not gathered
// again every frame; calling Build directly still retries.
bool NavMeshWorld::Impl::EnsureBuilt() {
    if (mesh) return true;
    if (attempted) return false;
    return Build();
}

// Replaces mesh, query and crowd from the scene's present boxes. If nothing can be built it
// returns before releasing anything, so an earlier mesh and its crowd remain in use.
bool NavMeshWorld::Impl::Build() {
    attempted = true;
    Sources src = Gather(scene());
    dtNavMesh* built = BuildMesh(owner.settings, src);
    if (!built) {
        Log::Warn("navmesh: nothing walkable to build in scene " + scene().name());
        return false;
    }
    // Resets each crowd index to -1 while the old crowd still exists. Otherwise Place would later
    // take the agents for already placed and skip them.
    for (auto& e : agents) Unplace(e);
    dtFreeCrowd(crowd);
    // InitCrowd frees whatever crowd points to, so a stale pointer here would be freed twice.
    crowd = nullptr;
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    mesh = built;
    query = dtAllocNavMeshQuery();
    query->init(mesh, 2048);

    // Filled in the order of src.doors, so index d means the same door in both lists below.
    doors.clear();
    for (size_t i = 0; i < src.doors.size(); ++i)
        doors.push_back({Ref<NavMeshBox>(src.doors[i].first), static_cast<unsigned char>(1 + i % kDoorAreas), {}});
    // Detour's non-const getTile is private, hence the const pointer.
    const dtNavMesh* cmesh = mesh;
    for (int t = 0; t < cmesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = cmesh->getTile(t);
        if (!tile || !tile->header) continue;
        dtPolyRef base = cmesh->getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            unsigned char area = poly.getArea();
            if (area == RC_WALKABLE_AREA || area == RC_NULL_AREA) continue;
            // The average of a convex polygon's corners lies inside it, so one point is enough to
            // tell which door the polygon belongs to.
            glm::vec3 c(0.0f);
            for (int k = 0; k < poly.vertCount; ++k) c += glm::make_vec3(&tile->verts[poly.verts[k] * 3]);
            c /= static_cast<float>(poly.vertCount);
            for (size_t d = 0; d < doors.size(); ++d) {
                const WorldBox& box = src.doors[d].second;
                // Both tests are needed: the area id can be shared by doors 62 places apart, and
                // the footprint alone could also match a neighbouring door that overlaps.
                if (doors[d].area != area || !InFootprint(box, c.x, c.z)) continue;
                // A polygon reference is the tile's base with the polygon index in its low bits.
                doors[d].polys.push_back(base | static_cast<dtPolyRef>(p));
                break;
            }
        }
    }
    for (auto& d : doors) {
        unsigned short flags = d.box->doorOpen() ? kNavWalk : kNavWalk | kNavClosed;
        for (dtPolyRef ref : d.polys) mesh->setPolyFlags(ref, flags);
    }
    // Kept answers hold polygon references into the mesh that was just freed.
    ForgetNearest();
    // Capacity gained by earlier growth is kept across rebuilds.
    InitCrowd(std::max(crowdCapacity, owner.settings.initialAgentCapacity));
    for (auto& e : agents) {
        Place(e);
        NavMeshAgent* a = e.agent;
        // The new crowd knows no targets, so agents that still have a destination ask for it
        // again.
        if (NavAccess::HasDestination(*a)) RequestTarget(e, NavAccess::Destination(*a));
    }
    return true;
}

// Agents must be unplaced before this call, because their indices belong to the crowd freed here.
void NavMeshWorld::Impl::InitCrowd(int capacity) {
    dtFreeCrowd(crowd);
    crowd = dtAllocCrowd();
    crowdCapacity = capacity;
    // The largest radius is fixed for the crowd's life, which is why ParamsOf clamps each agent to
    // it.
    crowd->init(capacity, owner.settings.maxAgentRadius, mesh);
    *crowd->getEditableFilter(0) = filter;
    // Low sampling keeps a few hundred agents inside the frame budget; separation does the rest.
    dtObstacleAvoidanceParams avoid{};
    avoid.velBias = 0.4f;
    avoid.weightDesVel = 2.0f;
    avoid.weightCurVel = 0.75f;
    avoid.weightSide = 0.75f;
    avoid.weightToi = 2.5f;
    avoid.horizTime = 2.5f;
    avoid.gridSize = 33;
    // One pass over 5 directions on 2 rings plus the centre: 11 candidate velocities per agent.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    // Slot 0 is the one ParamsOf selects through obstacleAvoidanceType.
    crowd->setObstacleAvoidanceParams(0, &avoid);
}

// Derives the crowd's view of an agent from its public fields, which game code may change at any
// time; Step calls this every frame and passes on differences.
dtCrowdAgentParams NavMeshWorld::Impl::ParamsOf(const NavAgentEntry& e) const {
    const NavMeshAgent& a = *e.agent;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, owner.settings.maxAgentRadius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    // A top speed of zero brakes the agent within its acceleration while its path stays in place,
    // so resuming needs no new plan.
    p.maxSpeed = (a.isStopped() || e.arrived) ? 0.0f : std::max(0.0f, a.speed);
    // Both ranges grow with the agent: a radius of 0.5 gives 4 and 15.
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// Adds the agent to the crowd at its object's position and snaps the object onto the mesh. Does
// nothing without a crowd or when the agent is already in it, so callers need not check.
void NavMeshWorld::Impl::Place(NavAgentEntry& e) {
    if (!crowd || e.crowdIndex >= 0) return;
    glm::vec3 pos = e.agent->transform().position();
    e.arrived = false;
    e.pushed = ParamsOf(e);
    e.crowdIndex = crowd->addAgent(&pos.x, &e.pushed);
    if (e.crowdIndex < 0) {
        // Full: grow the crowd and put everyone back.
        for (auto& other : agents) Unplace(other);
        // No entry holds an index any more, so the old crowd can go. The loop below also places e,
        // which is one of the entries.
        InitCrowd(crowdCapacity * 2);
        for (auto& other : agents) Place(other);
        return;
    }
    const dtCrowdAgent* ag = crowd->getAgent(e.crowdIndex);
    // Detour marks an agent invalid instead of walking when it finds no polygon near the start
    // position.
    bool on = ag->state == DT_CROWDAGENT_STATE_WALKING;
    NavAccess::OnNavMesh(*e.agent) = on;
    if (on) e.agent->transform().SetPosition(glm::make_vec3(ag->npos));
    // Read back through the transform, so rounding by parent transforms is not mistaken for a push
    // in Step.
    e.written = e.agent->transform().position();
}

// Leaves the entry in the list with index -1, from where Place can add it again.
void NavMeshWorld::Impl::Unplace(NavAgentEntry& e) {
    if (crowd && e.crowdIndex >= 0) crowd->removeAgent(e.crowdIndex);
    e.crowdIndex = -1;
    NavAccess::OnNavMesh(*e.agent) = false;
}

// An agent belongs to one world at a time; a repeated call changes nothing.
void NavMeshWorld::Impl::Register(NavMeshAgent* a) {
    if (NavAccess::World(*a)) return;
    NavAccess::World(*a) = &owner;
    NavAccess::Slot(*a) = static_cast<int>(agents.size());
    NavAccess::HasDestination(*a) = false;
    NavAccess::Remaining(*a) = std::numeric_limits<float>::infinity();
    NavAccess::Velocity(*a) = glm::vec3(0.0f);
    agents.push_back({a});
    // If this call triggers the first build, Build has already placed the new entry and Place
    // returns at once. Without a mesh the agent stays listed and is placed by a later build.
    if (EnsureBuilt()) Place(agents.back());
}

// Removes by moving the last entry into the gap, so entry order changes and references to entries
// go stale. Removing slot 0 of three moves entry 2 to slot 0.
void NavMeshWorld::Impl::Unregister(NavMeshAgent* a) {
    if (NavAccess::World(*a) != &owner) return;
    int slot = NavAccess::Slot(*a);
    Unplace(agents[slot]);
    agents[slot] = agents.back();
    // Must come before the agent's own slot is set to -1: when it is itself the last entry, this
    // line writes to that same agent.
    NavAccess::Slot(*agents[slot].agent) = slot;
    agents.pop_back();
    NavAccess::World(*a) = nullptr;
    NavAccess::Slot(*a) = -1;
    NavAccess::HasDestination(*a) = false;
    NavAccess::Velocity(*a) = glm::vec3(0.0f);
    NavAccess::Remaining(*a) = std::numeric_limits<float>::infinity();
}

// Looks for a kept answer first and queries Detour only on a miss. Failed searches are kept as
// well, so a point far from the mesh is not searched again each frame. Either output pointer may
// be null.
bool NavMeshWorld::Impl::Nearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef* ref,
                                 glm::vec3* nearest) const {
    if (!query) return false;
    // Bitwise, so 0 and -0 count as different; the cost is one extra query, never a wrong answer.
    auto same = [](const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const NavNearestAnswer* answer = nullptr;
    for (const NavNearestAnswer& k : nearestKept)
        if (same(k.point, p) && same(k.halfExtents, halfExtents)) {
            answer = &k;
            break;
        }
    if (!answer) {
        NavNearestAnswer fresh;
        fresh.point = p;
        fresh.halfExtents = halfExtents;
        float out[3];
        dtPolyRef r = 0;
        // The query can succeed and still find nothing, in which case the reference is 0.
        fresh.found = !dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &r, out)) && r;
        if (fresh.found) {
            fresh.ref = r;
            fresh.nearest = glm::make_vec3(out);
        }
        if (nearestKept.size() < kNearestKept) {
            nearestKept.push_back(fresh);
            answer = &nearestKept.back();
        } else {
            // Once 32 answers are kept, the next one overwrites slot 0, the one after it slot 1,
            // and so on round.
            NavNearestAnswer& slot = nearestKept[nearestNext];
            nearestNext = (nearestNext + 1) % kNearestKept;
            slot = fresh;
            answer = &slot;
        }
    }
    if (!answer->found) return false;
    if (ref) *ref = answer->ref;
    if (nearest) *nearest = answer->nearest;
    return true;
}

// Snaps the target to the mesh, then either slides the end of the present path or asks for a new
// plan. True means the request was accepted; a new plan may be finished only in later crowd
// updates.
bool NavMeshWorld::Impl::RequestTarget(NavAgentEntry& e, const glm::vec3& target) {
    if (!crowd || e.crowdIndex < 0) return false;
    dtCrowdAgent* ag = crowd->getEditableAgent(e.crowdIndex);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    dtPolyRef ref = 0;
    glm::vec3 snapped;
    // Half-width of the search box: a radius of 0.5 gives 2, a radius of 1 gives 4. Targets with
    // no mesh inside the box are refused.
    float reach = std::max(2.0f, e.agent->radius * 4.0f);
    if (!Nearest(target, glm::vec3(reach, owner.settings.agentHeight * 2.0f, reach), &ref, &snapped)) return false;
    // A target that creeps (a walking player) slides the path's end instead of planning again every frame.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && glm::distance(glm::make_vec3(ag->targetPos), snapped) < kRetargetSlide) {
        ag->corridor.moveTargetPosition(&snapped.x, query, &filter);
        glm::vec3 reached = glm::make_vec3(ag->corridor.getTarget());
        // The slide stops at mesh edges and closed doors. If it ended short of the target, a real
        // plan is made below.
        if (glm::distance(reached, snapped) < 0.05f) {
            // The crowd did not make this change itself, so its record of the target is updated to
            // match the path's new end.
            dtVcopy(ag->targetPos, &reached.x);
            ag->targetRef = ag->corridor.getLastPoly();
            return true;
        }
    }
    return crowd->requestMoveTarget(e.crowdIndex, ref, &snapped.x);
}

bool NavMeshWorld::Impl::SetDestination(NavMeshAgent* a, const glm::vec3& target) {
    NavAgentEntry& e = agents[NavAccess::Slot(*a)];
    if (e.crowdIndex < 0 && EnsureBuilt()) Place(e);
    if (!RequestTarget(e, target)) return false;
    // Stored only after acceptance, so a refused target keeps the previous destination. The
    // unsnapped point is kept, and a rebuild snaps it to the new mesh.
    NavAccess::Destination(*a) = target;
    NavAccess::HasDestination(*a) = true;
    return true;
}

void NavMeshWorld::Impl::ResetPath(NavMeshAgent* a) {
    NavAgentEntry& e = agents[NavAccess::Slot(*a)];
    NavAccess::HasDestination(*a) = false;
    NavAccess::Remaining(*a) = std::numeric_limits<float>::infinity();
    if (crowd && e.crowdIndex >= 0) crowd->resetMoveTarget(e.crowdIndex);
}

// Taking the agent out and adding it again drops its path and momentum. The object is moved first
// because Place reads the position from it; it stays moved even when the result is false.
bool NavMeshWorld::Impl::Warp(NavMeshAgent* a, const glm::vec3& position) {
    NavAgentEntry& e = agents[NavAccess::Slot(*a)];
    Unplace(e);
    a->transform().SetPosition(position);
    NavAccess::HasDestination(*a) = false;
    NavAccess::Remaining(*a) = std::numeric_limits<float>::infinity();
    NavAccess::Velocity(*a) = glm::vec3(0.0f);
    if (!EnsureBuilt()) return false;
    Place(e);
    return a->isOnNavMesh();
}

// Hands agents whose object now lives in another scene to that scene's world. Registering there
// clears their destination.
void NavMeshWorld::Impl::MigrateStrays() {
    // Collected first, because Unregister reorders the list being walked.
    std::vector<NavMeshAgent*> strays;
    for (auto& e : agents)
        if (e.agent->scene() != &scene()) strays.push_back(e.agent);
    for (auto* a : strays) {
        Unregister(a);
        a->scene()->GetSystem<NavMeshWorld>()->impl_->Register(a);
    }
}

// One frame in three parts: bring outside changes into the crowd, advance it, then write the
// results to the objects. Parameters go in before the update, so a stop takes effect in the same
// frame.
void NavMeshWorld::Impl::Step(float dt) {
    MigrateStrays();
    if (!EnsureBuilt() || !crowd) return;
    for (auto& e : agents) {
        if (e.crowdIndex < 0) Place(e);
        if (e.crowdIndex < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(e.crowdIndex);
        glm::vec3 pos = e.agent->transform().position();
        if (glm::distance(pos, e.written) > kDisplacedEpsilon && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            // Pushed: follow the push over the mesh, stopped by its edges.
            ag->corridor.movePosition(&pos.x, query, &filter);
            // Takes the position the path could actually reach, not the pushed one, so a push into
            // a wall ends at the wall.
            dtVcopy(ag->npos, ag->corridor.getPos());
            // The remembered wall segments belong to the old spot.
            ag->boundary.reset();
        }
        dtCrowdAgentParams p = ParamsOf(e);
        if (!SameParams(p, e.pushed)) {
            e.pushed = p;
            crowd->updateAgentParameters(e.crowdIndex, &p);
        }
    }
    // With a dt of zero the crowd stands still, but positions are still written below, which puts
    // a pushed object back on the mesh.
    if (dt > 0) crowd->update(dt, nullptr);
    for (auto& e : agents) {
        if (e.crowdIndex < 0) continue;
        NavMeshAgent& a = *e.agent;
        const dtCrowdAgent* ag = crowd->getAgent(e.crowdIndex);
        NavAccess::OnNavMesh(a) = ag->state == DT_CROWDAGENT_STATE_WALKING;
        glm::vec3 npos = glm::make_vec3(ag->npos);
        glm::vec3 vel = glm::make_vec3(ag->vel);
        Transform& tr = a.transform();
        tr.SetPosition(npos);
        e.written = tr.position();
        NavAccess::Velocity(a) = vel;
        glm::vec3 flat(vel.x, 0.0f, vel.z);
        // Below a ground speed of 0.1 (0.01 squared) the heading is mostly noise, so the agent
        // keeps its facing.
        if (a.updateRotation && glm::dot(flat, flat) > 0.01f && dt > 0) {
            glm::quat want = LookRotation(flat);
            glm::quat now = tr.rotation();
            float angle = glm::degrees(glm::angle(glm::inverse(now) * want));
            float step = a.angularSpeed * dt;
            // At 360 degrees per second and a dt of 0.02 the step is 7.2 degrees, so a 90 degree
            // turn covers 0.08 of the way this frame. The second test avoids dividing by a
            // near-zero angle.
            tr.SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(now, want, step / angle));
        }
        if (!a.hasPath()) {
            NavAccess::Remaining(a) = std::numeric_limits<float>::infinity();
            continue;
        }
        // The path is still being planned or planning failed, so there is no distance yet;
        // clearing arrived keeps the agent from being held at zero speed.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
            NavAccess::Remaining(a) = std::numeric_limits<float>::infinity();
            e.arrived = false;
            continue;
        }
        float remaining = 0.0f;
        glm::vec3 from = npos;
        bool ended = false;
        for (int k = 0; k < ag->ncorners; ++k) {
            glm::vec3 c = glm::make_vec3(&ag->cornerVerts[k * 3]);
            remaining += glm::distance(from, c);
            from = c;
            ended = ag->cornerFlags[k] & DT_STRAIGHTPATH_END;
        }
        // The crowd knows only the next few corners, so the rest is taken as a straight line and
        // may be too short. Corners (3,0,0) and (3,0,4) seen from the origin give 7; a target at
        // (3,0,10) adds 6.
        if (!ended) remaining += glm::distance(from, glm::make_vec3(ag->targetPos));
        NavAccess::Remaining(a) = remaining;
        // Braking starts early enough to come to rest at the stopping distance.
        float braking = a.acceleration > 0 ? glm::dot(vel, vel) / (2.0f * a.acceleration) : 0.0f;
        // At speed 3.5 and acceleration 8, braking takes 12.25 / 16 = 0.77, so a stopping distance
        // of 1 triggers at about 1.77 remaining. The next Step then sets top speed to zero.
        // Recomputed each frame, so a target that moves away sets the agent walking again.
        e.arrived = a.stoppingDistance > 0 && remaining - braking <= a.stoppingDistance;
    }
}

void NavMeshWorld::Impl::DrawDebug() {
    if (!DebugDraw::enabled() || !mesh) return;
    const glm::vec4 open(0.2f, 0.6f, 1.0f, 1.0f), closed(1.0f, 0.2f, 0.2f, 1.0f), path(1.0f, 1.0f, 1.0f, 1.0f);
    const dtNavMesh* cmesh = mesh;
    for (int t = 0; t < cmesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = cmesh->getTile(t);
        if (!tile || !tile->header) continue;
        dtPolyRef base = cmesh->getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            unsigned short flags = 0;
            // Read from the live mesh, so a door changes colour in the frame it opens or closes.
            mesh->getPolyFlags(base | static_cast<dtPolyRef>(p), &flags);
            const glm::vec4& color = (flags & kNavClosed) ? closed : open;
            for (int k = 0; k < poly.vertCount; ++k) {
                glm::vec3 a = glm::make_vec3(&tile->verts[poly.verts[k] * 3]);
                // The modulo joins the last corner to the first and closes the outline.
                glm::vec3 b = glm::make_vec3(&tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3]);
                DebugDraw::Line(a, b, color);
            }
        }
    }
    for (auto& e : agents) {
        if (!crowd || e.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(e.crowdIndex);
        glm::vec3 from = glm::make_vec3(ag->npos);
        for (int k = 0; k < ag->ncorners; ++k) {
            glm::vec3 c = glm::make_vec3(&ag->cornerVerts[k * 3]);
            DebugDraw::Line(from, c, path);
            from = c;
        }
    }
}

// Nothing is built here, so boxes can still be added before the first agent or query needs the
// mesh.
NavMeshWorld::NavMeshWorld(Scene& scene) : SceneSystem(scene), impl_(std::make_unique<Impl>(*this)) {}

NavMeshWorld::~NavMeshWorld() {
    // The scene's own agents are gone by now; what is left moved to another scene.
    std::vector<NavMeshAgent*> left;
    for (auto& e : impl_->agents) left.push_back(e.agent);
    // Also clears each agent's world, without which Register in the other scene would return at
    // once.
    for (auto* a : left) impl_->Unregister(a);
    impl_.reset();
    for (auto* a : left)
        if (a->isActiveAndEnabled() && a->scene() && a->scene() != &scene_) a->scene()->GetSystem<NavMeshWorld>()->impl_->Register(a);
}

bool NavMeshWorld::Build() { return impl_->Build(); }
bool NavMeshWorld::isBuilt() const { return impl_->mesh != nullptr; }

int NavMeshWorld::polygonCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh* cmesh = impl_->mesh;
    int n = 0;
    for (int t = 0; t < cmesh->getMaxTiles(); ++t)
        if (const dtMeshTile* tile = cmesh->getTile(t); tile && tile->header) n += tile->header->polyCount;
    return n;
}

// Returns false for a door the current mesh was not built with; NavMeshBox::SetDoorOpen then
// stores the state itself for the next build.
bool NavMeshWorld::SetDoorOpen(NavMeshBox* door, bool open) {
    for (auto& d : impl_->doors) {
        if (d.box.Get() != door) continue;
        door->doorOpen_ = open;
        unsigned short flags = open ? kNavWalk : kNavWalk | kNavClosed;
        for (dtPolyRef ref : d.polys) impl_->mesh->setPolyFlags(ref, flags);
        // Whether a polygon may be an answer depends on its flags, so earlier answers no longer
        // hold.
        impl_->ForgetNearest();
        return true;
    }
    return false;
}

// Zero means either an unknown door or one whose gap left no polygons.
int NavMeshWorld::DoorPolygonCount(const NavMeshBox* door) const {
    for (auto& d : impl_->doors)
        if (d.box.Get() == door) return static_cast<int>(d.polys.size());
    return 0;
}

bool NavMeshWorld::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3* nearest) {
    if (!impl_->EnsureBuilt()) return false;
    glm::vec3 found;
    if (!impl_->Nearest(point, glm::vec3(maxDistance), nullptr, &found)) return false;
    // The search covers a box, whose corners lie farther out than maxDistance. With a limit of 1,
    // a point offset by (0.9, 0, 0.9) is 1.27 away and is refused.
    if (glm::distance(found, point) > maxDistance) return false;
    if (nearest) *nearest = found;
    return true;
}

// Plans at once and apart from the crowd. Pass null corners to ask only whether the way is open;
// on failure the list is left untouched.
bool NavMeshWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners) {
    if (!impl_->EnsureBuilt()) return false;
    const glm::vec3 ext(2.0f, settings.agentHeight * 2.0f, 2.0f);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!impl_->Nearest(from, ext, &startRef, &start) || !impl_->Nearest(to, ext, &endRef, &end)) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    dtStatus st = impl_->query->findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, path, &count, kMaxPathPolys);
    // For an unreachable end Detour returns a path to the closest polygon it found, so the last
    // one must be compared with the wanted end.
    if (dtStatusFailed(st) || count == 0 || path[count - 1] != endRef) return false;
    if (corners) {
        float pts[kMaxPathPolys * 3];
        int n = 0;
        impl_->query->findStraightPath(&start.x, &end.x, path, count, pts, nullptr, nullptr, &n, kMaxPathPolys);
        corners->clear();
        for (int i = 0; i < n; ++i) corners->push_back(glm::make_vec3(&pts[i * 3]));
    }
    return true;
}

// Counts agents placed in the crowd, not those merely registered.
int NavMeshWorld::agentCount() const {
    int n = 0;
    for (auto& e : impl_->agents) n += e.crowdIndex >= 0 ? 1 : 0;
    return n;
}

void NavMeshWorld::Update(float dt) {
    // Stepping first makes the debug lines show this frame's positions.
    impl_->Step(dt);
    impl_->DrawDebug();
}

} // namespace fw
