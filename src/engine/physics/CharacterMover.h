#pragma once

#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace fw {

// A capsule that moves its object by direct position changes. A move stops
// at solid colliders (those whose layer collides with the mover's) and
// slides along them; triggers never block it. The mover reports
// OnCollisionEnter when it comes to touch a solid and OnCollisionExit when
// a later move leaves it, to the components of both objects.
class CharacterMover : public CapsuleCollider {
public:
    // Gap kept between the capsule and what it leans on; contacts count within twice this.
    float skinWidth = 0.02f;

    // Returns the displacement actually made.
    glm::vec3 Move(const glm::vec3& displacement);
};

} // namespace fw
