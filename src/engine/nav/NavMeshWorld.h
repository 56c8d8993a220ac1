#pragma once

#include "engine/core/Scene.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace fw {

class NavMeshAgent;
class NavMeshBox;

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // Largest radius an agent may have; it sizes the crowd's neighbour grid.
    float maxAgentRadius = 2.0f;
    // Crowd slots reserved at once; the crowd grows past it when needed.
    int initialAgentCapacity = 512;
};

// The scene's navmesh and crowd. The navmesh is built from the scene's
// active NavMeshBox components the first time it is needed (the first
// update, query or agent) and again whenever Build is called, for instance
// when the base changes shape. Agents keep their places and destinations
// across a rebuild, and doors keep their open state.
class NavMeshWorld : public SceneSystem {
public:
    explicit NavMeshWorld(Scene& scene);
    ~NavMeshWorld() override;

    static NavMeshWorld& Of(Scene& scene) { return *scene.GetSystem<NavMeshWorld>(); }

    NavMeshSettings settings;

    bool Build();
    bool isBuilt() const;
    int polygonCount() const;

    // Flips the "closed" flag of exactly the door's polygons. False for a box that is no door of the built mesh.
    bool SetDoorOpen(NavMeshBox* door, bool open);
    int DoorPolygonCount(const NavMeshBox* door) const;

    // The nearest navmesh point within maxDistance, on polygons open to agents.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3* nearest = nullptr);
    // The corners of a path that reaches `to` (snapped to the mesh); false when none does.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners = nullptr);

    // Agents currently in the crowd.
    int agentCount() const;

    void Update(float dt) override;

    struct Impl;

private:
    friend class NavMeshAgent;
    friend class NavMeshBox;
    std::unique_ptr<Impl> impl_;
};

} // namespace fw
