#pragma once

#include <string>

namespace fw {

class Scene;

// "Boot": the kept services and the sound manager, and the splash with the logo
// and the loading bar while "GamePlay" loads behind it.
void BuildBoot(Scene& scene);

// What the boot scene would have made, for a scene opened without it (scenarios
// and tests that start anywhere): the kept services and the sound manager, at once.
void PrepareDirectLoad(const std::string& sceneName);

} // namespace fw
