#pragma once

#include "engine/core/Scene.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace fw {

class CameraRig;
class GameManager;
class GameObject;
class ItemIndicatorsUI;
class ObjectPool;
class PoolEnemy;
class TargetIndicatorsUI;

// What the three play scenes ("GamePlay", "ModeSurvivor", "ModeArena") have in common,
// made in pieces so each scene keeps its own creation order (which is its update order).

// The scene's GameManager.
GameManager* AddGameManager(Scene& scene);
// The object pool with every template the character, the enemies, the coins and the
// indicators draw from. `repairPointer` may be empty (a scene without doors).
ObjectPool* AddObjectPool(Scene& scene, const Template& repairPointer);
// The enemy pool of the ten kinds; `decorate`, when set, adds to every enemy copy (a mode's own behaviour).
PoolEnemy* AddPoolEnemy(Scene& scene, const std::vector<int>& amounts,
                        const std::function<void(GameObject&)>& decorate = {});
TargetIndicatorsUI* AddTargetIndicators(Scene& scene);
ItemIndicatorsUI* AddItemIndicators(Scene& scene);
// "Main Camera" with its rig looking at `start` from `at`, the world look `look` (0-based),
// and the kill camera's target.
CameraRig* AddCameraRig(Scene& scene, GameManager* gm, glm::vec3 start, glm::vec3 at, int look);
// Frames the rooms built under `towers` (each a child of the active base with an
// active BaseTower), walls and side doors included, between the HUD's top bar and
// its bottom buttons; rooms built later widen the view as they appear.
void FrameBuiltRooms(CameraRig& rig, GameObject* towers, float roomSize);
// The character on "Player" at `start`, followed by the rig.
GameObject* AddPlayer(Scene& scene, GameManager* gm, CameraRig* rig, glm::vec3 start);

} // namespace fw
