#pragma once

namespace fw {

class Scene;

// Assembles the normal-mode scene "GamePlay" of the current world from
// assets/scenes (GamePlay.json and GamePlayWorld<n>.json).
void BuildGamePlay(Scene& scene);

} // namespace fw
