#pragma once

#include <glm/glm.hpp>

#include <string>

namespace fw {

class Scene;

// The splash's ground, which the window also shows before the game is loaded,
// so the very first frame is already the splash's.
inline constexpr glm::vec4 kSplashBackground{0.09f, 0.11f, 0.16f, 1.0f};

// "Boot": the kept services and the sound manager, and the splash with the logo
// and the loading bar while "GamePlay" loads behind it.
void BuildBoot(Scene& scene);

// What the boot scene would have made, for a scene opened without it (scenarios
// and tests that start anywhere): the kept services and the sound manager, at once.
void PrepareDirectLoad(const std::string& sceneName);

} // namespace fw
