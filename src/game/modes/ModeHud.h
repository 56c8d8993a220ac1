#pragma once

namespace fw {

class Scene;
class UIArenaManager;
class UISurvivalManager;

// The HUDs of the two modes: the canvas "UI" with the elements their managers name, and
// the manager that drives it. Call once the scene's cameras exist.
UISurvivalManager* BuildSurvivalHud(Scene& scene);
UIArenaManager* BuildArenaHud(Scene& scene);

} // namespace fw
