#pragma once

namespace fw {

class GameObject;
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
// Templates of the projectile kinds 0 to 13 and of the reaper, lightning,
// lava, sun-blast, acid and hit-marker pools.
void FillProjectilePools(ObjectPool& pool);

} // namespace fw
