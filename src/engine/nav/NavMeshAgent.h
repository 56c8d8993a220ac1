#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <limits>

namespace fw {

class NavMeshWorld;
struct NavAccess;

// Walks its object over the scene's navmesh as one member of the crowd.
// The crowd moves it in the frame's update phase, after routines; agents
// keep apart from each other. Disabling the agent takes it out of the
// crowd and forgets its path. When something else moves the object (a
// knock-back), the agent slides from where it was towards the new spot
// along the navmesh, stopping at its edges, so it never leaves the mesh.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    // Turning speed towards the walking direction, degrees per second.
    float angularSpeed = 360.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    // False when the agent is not on the navmesh or the point is not near it.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    bool hasPath() const { return hasDestination_; }
    void ResetPath();

    // A stopped agent keeps its path and comes to rest; resuming walks on.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    void Stop() { stopped_ = true; }
    void Resume() { stopped_ = false; }

    // Puts the agent at the nearest navmesh point and forgets its path.
    bool Warp(const glm::vec3& position);

    // Along the path; infinity while there is no path yet.
    float remainingDistance() const { return remaining_; }
    glm::vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return onNavMesh_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend struct NavAccess;
    NavMeshWorld* world_ = nullptr;
    int slot_ = -1;
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool onNavMesh_ = false;
    float remaining_ = std::numeric_limits<float>::infinity();
    glm::vec3 velocity_{0.0f};
};

} // namespace fw
