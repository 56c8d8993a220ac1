#pragma once

namespace fw {

class Scene;

// The survival field "ModeSurvivor" and the walled arena "ModeArena", from
// assets/scenes/ModeSurvivor.json and ModeArena.json. A text that does not load is
// reported and the player goes back to "GamePlay" through the hand-over scene.
void BuildModeSurvivor(Scene& scene);
void BuildModeArena(Scene& scene);

} // namespace fw
