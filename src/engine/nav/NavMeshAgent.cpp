/*
 * Forwards an agent's requests to the navmesh world it is registered with. Registration in
 * OnEnable sets world_; while world_ is null, SetDestination and Warp return false.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavImpl.h"

namespace fw {

void NavMeshAgent::OnEnable() { scene()->GetSystem<NavMeshWorld>()->impl_->Register(this); }

void NavMeshAgent::OnDisable() {
    if (world_) world_->impl_->Unregister(this);
}

void NavMeshAgent::OnDestroy() {
    // Does nothing if OnDisable has already unregistered the agent, since that cleared world_.
    if (world_) world_->impl_->Unregister(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return world_ && world_->impl_->SetDestination(this, target);
}

void NavMeshAgent::ResetPath() {
    if (world_)
        world_->impl_->ResetPath(this);
    else
        hasDestination_ = false;
}

bool NavMeshAgent::Warp(const glm::vec3& position) { return world_ && world_->impl_->Warp(this, position); }

} // namespace fw
