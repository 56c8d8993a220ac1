#pragma once

namespace fw {

class GameObject;
class PanelLink;
class Scene;
class UIElement;
class UIManager;

// The stage bar in progressPanel, the reward multiplier in spinReward and the random
// coin offer in rewardRandom.
void BuildProgress(Scene& scene, UIManager& ui);
// The reward multiplier inside a `spinReward` panel of any HUD, its object under `owner`, kept
// active with the panel by `link`.
void BuildCompleteTheme(Scene& scene, UIElement* spinReward, GameObject* owner, PanelLink& link);

} // namespace fw
