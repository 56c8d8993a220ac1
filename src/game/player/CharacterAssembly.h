#pragma once

namespace fw {

class GameObject;
class ObjectPool;

// Builds the character on its anchor object of a play scene: movement,
// health, foot and body triggers, skins, then the weapon set.
void AssembleCharacter(GameObject& player);
// The twenty weapon models, shot origins, effect objects, volumes and the
// range sphere, with the GunController; called by AssembleCharacter.
void AssembleWeaponSet(GameObject& player);
// Templates of the projectile kinds 0 to 13 and of the reaper, lightning,
// lava, sun-blast, acid and hit-marker pools.
void FillProjectilePools(ObjectPool& pool);

} // namespace fw
