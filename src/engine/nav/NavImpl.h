#pragma once

// Recast and Detour state of a navigation world. Only the sources of
// engine/nav include this header.

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/nav/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

namespace fw {

struct NavAccess {
    static NavMeshWorld*& World(NavMeshAgent& a) { return a.world_; }
    static int& Slot(NavMeshAgent& a) { return a.slot_; }
    static glm::vec3& Destination(NavMeshAgent& a) { return a.destination_; }
    static bool& HasDestination(NavMeshAgent& a) { return a.hasDestination_; }
    static bool& OnNavMesh(NavMeshAgent& a) { return a.onNavMesh_; }
    static float& Remaining(NavMeshAgent& a) { return a.remaining_; }
    static glm::vec3& Velocity(NavMeshAgent& a) { return a.velocity_; }
};

enum NavPolyFlags : unsigned short {
    kNavWalk = 1,
    kNavClosed = 2,
};

struct NavDoor {
    Ref<NavMeshBox> box;
    unsigned char area = 0;
    std::vector<dtPolyRef> polys;
};

// The answer of one nearest-polygon query. The answer is a pure function of the
// point, the box searched, and the mesh with its flags, and a crowd pressing at a
// door asks the same question every frame; so answers are kept until the mesh or a
// door's flags change.
struct NavNearestAnswer {
    glm::vec3 point{0.0f};
    glm::vec3 halfExtents{0.0f};
    bool found = false;
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
};

struct NavAgentEntry {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;
    glm::vec3 written{0.0f};
    bool arrived = false;
    dtCrowdAgentParams pushed{};
};

struct NavMeshWorld::Impl {
    explicit Impl(NavMeshWorld& owner);
    ~Impl();

    NavMeshWorld& owner;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    std::vector<NavDoor> doors;
    std::vector<NavAgentEntry> agents;
    bool attempted = false;

    Scene& scene() { return owner.scene_; }
    bool EnsureBuilt();
    bool Build();
    void InitCrowd(int capacity);
    void Place(NavAgentEntry& e);
    void Unplace(NavAgentEntry& e);
    dtCrowdAgentParams ParamsOf(const NavAgentEntry& e) const;

    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    bool SetDestination(NavMeshAgent* a, const glm::vec3& target);
    bool RequestTarget(NavAgentEntry& e, const glm::vec3& target);
    bool Warp(NavMeshAgent* a, const glm::vec3& position);
    void ResetPath(NavMeshAgent* a);
    bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef* ref, glm::vec3* nearest) const;
    // Kept answers, replaced in turn once full.
    static constexpr size_t kNearestKept = 32;
    mutable std::vector<NavNearestAnswer> nearestKept;
    mutable size_t nearestNext = 0;
    void ForgetNearest() {
        nearestKept.clear();
        nearestNext = 0;
    }
    void MigrateStrays();
    void Step(float dt);
    void DrawDebug();
};

} // namespace fw
