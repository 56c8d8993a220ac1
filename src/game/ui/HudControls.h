#pragma once

namespace fw {

class UIManager;

// Marks the HUD's panels, its play-field primaries and its settings gear for the keys
// and the pad (UIControls): which button Enter presses and which one Esc closes with.
void RegisterHudControls(UIManager& ui);

} // namespace fw
