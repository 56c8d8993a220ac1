#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class GameObject;

// The fight of a mode scene as a player plays it through the joystick: the gun
// fires by itself at the nearest enemy it sees, so the player only chooses where
// to walk. It kites: keeps out of the enemies' reach while the nearest one stays
// inside the gun's, circles the field rather than backing into a wall or a
// corner, steps off where an enemy shot is about to land, and walks over the
// items, the health item first once hurt.
class ModeBot {
public:
    // Axes for this frame (x: right, y: world forward).
    glm::vec2 Steer();

private:
    struct Threat {
        glm::vec3 at;
        float speed;
        float weight;
    };
    float Danger(glm::vec2 p, float lead, const std::vector<Threat>& threats, float* nearest) const;
    float Score(const glm::vec3& me, glm::vec2 dir, glm::vec2 heading, float reach, bool inReach,
                const std::vector<Threat>& threats, const GameObject* item) const;
    bool Blocked(const glm::vec3& me, glm::vec2 dir, float length) const;

    glm::vec2 last_{0.0f, 1.0f};
    float bound_ = 0.0f; // the field's half size, from its walls; 0 until found
    // The circling sense, kept until enemies ahead turn it over.
    float turn_ = 1.0f;
    int against_ = 0;
};

} // namespace fw
