#pragma once

#include "engine/core/Scene.h"
#include "engine/visual/Visual.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace fw {

class Animator;
class GameObject;
class GunController;
class ObjectPool;

// Builds the character on its anchor object of a play scene: movement,
// health, foot and body triggers, skins, then the weapon set.
void AssembleCharacter(GameObject& player);
// Everything of AssembleCharacter but the weapon set: the anchor gets the
// CharacterMover, Animator, PlayerController, PlayerManager and SkinManager,
// and children for the bar, the revive effects, the foot and body triggers
// and the skin models, each a figure that a FigurePose poses from the Animator.
void AssembleCharacterBody(GameObject& player);
// The twenty weapon models (held by whichever skin model is worn), shot
// origins, effect objects, volumes and the range sphere, with the
// GunController; called by AssembleCharacter. The range sphere `rangeGun` is a trigger SphereCollider on the anchor itself:
// PlayerManager on the anchor keeps the enemies it overlaps.
void AssembleWeaponSet(GameObject& player);
// The same weapon set on another holder: `addGun` adds the holder's own weapon component
// where the character's set adds its GunController. Returns that component.
GunController* AssembleWeaponSet(GameObject& holder, const std::function<GunController*(GameObject&)>& addGun);
// Every figure model of `holder` holds its weapon models ("WeaponModels").
void HoldWeaponSet(GameObject& holder);

// The pieces of the character's figure that other figures (the allied gunner) wear too.
// The two-layer animator with the character's states.
Animator* AddFigureAnimator(GameObject& holder);
struct HpBarParts {
    GameObject* bar = nullptr;
    GameObject* image = nullptr; // the fill, scaled in x
    Template divider;
};
// The bar over the head: "HpBar" with its fill "HpImage" and the divider mark's template.
HpBarParts AddHpBar(GameObject& holder);
struct SkinFigures {
    std::vector<GameObject*> models; // models 0 to 7 under "Skins", hidden
    MeshRenderer* torso = nullptr;   // model 0's lead renderer, which wears the variants
    std::vector<MaterialRef> variants;
};
// The eight skin models posed from `animator`, and the first `variants` material variants of model 0.
SkinFigures AddSkinFigures(GameObject& holder, Animator& animator, std::size_t variants);

// Templates of the projectile kinds 0 to 13 and of the reaper, lightning,
// lava, sun-blast, acid and hit-marker pools.
void FillProjectilePools(ObjectPool& pool);

} // namespace fw
