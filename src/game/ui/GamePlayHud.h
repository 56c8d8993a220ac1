#pragma once

namespace fw {

class Scene;
class UIManager;

// The HUD of "GamePlay": the canvas "UI" with every element UIManager
// refers to, under the game's names, laid out for a portrait phone, and the
// UIManager that drives it. Panels whose contents belong to later Parts are real
// and empty. Call it once the scene's cameras exist.
UIManager* BuildGamePlayHud(Scene& scene);

} // namespace fw
