#pragma once

#include <string>

namespace fw {

class Collider;
class EnemyComponent;
class GameObject;
class Rigidbody;

// The enemy behind a collider the projectiles and volumes met: only a contact
// tagged "Enemy" counts, so an enemy whose death has begun (untagged) is left alone.
EnemyComponent* EnemyOf(const Collider* other);
EnemyComponent* EnemyOf(const GameObject* object);
// Every weapon hit goes through the enemy's one damage entry point.
void HurtEnemy(EnemyComponent* enemy, float damage);
// The player's sound switch, read at every shot so a change applies at once.
bool SoundOn();
// Plays an effect's sound when sound is on; an effect without a clip is silent.
void PlayClip(const std::string& clip);
// Effects and volumes may be left out of a template; a missing one is skipped.
void SetShown(GameObject* object, bool shown);
// Halts a projectile's flight before it goes back to its pool or lies where it hit.
void StopBody(Rigidbody* body);

} // namespace fw
