#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fw {

// The light and air of a world: what the renderer clears to, how it lights and
// fogs. The game picks one by index when a world comes into play; the window
// reads the selected one every frame, headless runs ignore it.
struct WorldLook {
    std::string name;
    glm::vec3 sky{0.5f, 0.7f, 0.9f};
    glm::vec3 fog{0.6f, 0.75f, 0.9f};
    float fogStart = 30.0f;                       // distance from the camera where fog begins
    float fogEnd = 90.0f;                         // and where it hides everything
    glm::vec3 lightDirection{-0.4f, -1.0f, 0.3f}; // the way the light travels
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f};
    float shadowStrength = 0.55f; // share of the direct light a shadow takes away

    static const std::vector<WorldLook>& All();
    // Out-of-range indices keep the previous look, so a stray world number never blanks the screen.
    static void Select(int index);
    static int SelectedIndex();
    static const WorldLook& Selected();
};

} // namespace fw
