#pragma once

namespace fw {

// Registers the builders of the game's scenes with the scene manager. Safe to call again.
void RegisterScenes();

} // namespace fw
