#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>

namespace fw {

// The game's physics layers, next to the engine's Default (0), Wall (14) and
// WorldButton (24). Every pair of layers collides unless the matrix below says
// otherwise, so a scene that puts an object on the right layer needs nothing else.
namespace Layers {
// The character object (its mover and its range sphere) and its foot, body and revive
// volumes; the allied gunner's body belongs here too.
constexpr int Player = 8;
// Enemy bodies and their own volumes.
constexpr int Enemy = 9;
// Flying shots of the player and the ally: plain, piercing and rocket projectiles.
constexpr int PlayerShot = 10;
// Floors and terrain: stop shots, never block sight.
constexpr int Ground = 11;
// Doors (planks and the door's blocking box): the character sees and shoots through them.
constexpr int Door = 12;
// Repair, build and upgrade spots, and the survival pickups.
constexpr int Spot = 13;
// Damaging volumes of the weapons: shotgun, saber, flame, reaper, pools, blasts.
constexpr int PlayerArea = 15;

constexpr uint32_t Mask(int layer) {
    return 1u << layer;
}

// Shots stop at enemies, walls and the ground and pass through everything else
// (doors, spots, pickups, the Default layer, the character's own body above all);
// weapon volumes meet enemies only.
inline void ApplyWeaponLayerMatrix(PhysicsWorld& world) {
    constexpr uint32_t shotHits = Mask(Enemy) | Mask(Wall) | Mask(Ground);
    constexpr uint32_t areaHits = Mask(Enemy);
    for (int layer = 0; layer < 32; ++layer) {
        world.SetLayerCollision(PlayerShot, layer, (shotHits & Mask(layer)) != 0);
        world.SetLayerCollision(PlayerArea, layer, (areaHits & Mask(layer)) != 0);
    }
}
} // namespace Layers

} // namespace fw
