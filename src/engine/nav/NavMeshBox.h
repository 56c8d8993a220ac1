#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

enum class NavBoxKind {
    // Its top face is walkable floor.
    Ground,
    // Cuts the floor under it (walls, coin walls); agents keep their radius away from it.
    Obstacle,
    // A door gap: walkable, but closed to paths while the door stands.
    Door,
};

// A box, in its object's local space, that the navmesh is built from. The
// navmesh reads these when it is built; moving one later changes nothing
// until the next build. Only a door's open state takes effect at once.
class NavMeshBox : public Component {
public:
    NavMeshBox() = default;
    explicit NavMeshBox(NavBoxKind k, glm::vec3 s = glm::vec3(1.0f), glm::vec3 c = glm::vec3(0.0f))
        : kind(k), center(c), size(s) {}

    NavBoxKind kind = NavBoxKind::Ground;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool doorOpen() const { return doorOpen_; }
    // Opens or closes exactly this door's polygons, without a rebuild.
    void SetDoorOpen(bool open);

private:
    friend class NavMeshWorld;
    bool doorOpen_ = false;
};

} // namespace fw
