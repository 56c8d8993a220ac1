#pragma once

#include "game/scenes/SceneData.h"

namespace fw {

class GameObject;
class Scene;

// The defences and pickups a room anchor stands for: turrets, trap sites,
// upgrade stands, weapon pedestals and the drone chest. Turret and trap site
// ids run on across the worlds, so each world's defences keep their own keys.
struct DefenceIds {
    int nextTurret = 1;
    int nextTrap = 1;
};

// The first ids of world `world` (1-based): one past every site of the worlds before it.
DefenceIds FirstDefenceIds(const std::vector<WorldSpec>& worlds, int world);
// Turret and trap site ids over every world.
DefenceIds DefenceIdCounts(const std::vector<WorldSpec>& worlds);

// Builds what the anchor stands for under `room`; true when it is a defence kind.
bool BuildDefenceAnchor(Scene& scene, GameObject* room, const AnchorSpec& anchor, const GamePlaySpec& shared,
                        DefenceIds& ids);

// The world-space buttons of the build and weapon panels (layer 24, hidden until their panel opens).
void BuildWorldButtons(Scene& scene);

} // namespace fw
