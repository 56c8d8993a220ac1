#pragma once

namespace fw {

class MissionUIManager;
class Scene;
class UIManager;

// The missions panel inside the HUD's `missionPanel`: its content, the three
// tabs, the goal slots, the reward calendar and the badges, and the
// MissionUIManager that drives them. Call it once the HUD exists.
MissionUIManager* BuildMissionPanel(Scene& scene, UIManager& hud);

} // namespace fw
