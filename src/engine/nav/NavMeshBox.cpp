/*
 * Passes a door's new state to the built navmesh, or just stores it for the next build.
 */
#include "engine/nav/NavMeshBox.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"

namespace fw {

void NavMeshBox::SetDoorOpen(bool open) {
    NavMeshWorld* nav = scene() ? scene()->FindSystem<NavMeshWorld>() : nullptr;
    if (kind != NavBoxKind::Door || !nav || !nav->SetDoorOpen(this, open)) doorOpen_ = open;
}

} // namespace fw
