#pragma once

namespace fw {

// Wires the game into the engine once per process: per-frame services (local
// clock, input edges, tweens), the scene builders and the values scenarios
// can read. Safe to call again.
void InstallGame();

} // namespace fw
