#pragma once

#include <glm/glm.hpp>

namespace fw {

class BotManager;
class Scene;

struct AllySpec {
    float hp = 3.0f;
    float allyRange = 6.0f;  // the range sphere until the first drawn gun sets its own
    float droneRange = 7.0f;
};

// "BotManager" with the hidden allied gunner "AI" at `allyStart` and the hidden drone
// "Drone" at `droneStart`, into the scene being built.
BotManager* AssembleAllies(Scene& scene, const AllySpec& spec, const glm::vec3& allyStart,
                           const glm::vec3& droneStart);

} // namespace fw
