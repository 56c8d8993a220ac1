/*
 * Turns contacts into damage and wraps calls on optional objects. Nulls pass through: EnemyOf
 * returns null for a missing or untagged object, and HurtEnemy, SetShown and StopBody then do
 * nothing.
 */
#include "game/projectile/ProjectileCommon.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"

namespace fw {

EnemyComponent* EnemyOf(const GameObject* object) {
    if (!object || !object->CompareTag(Variable::TagEnemy))
        return nullptr;
    // The tag is tested on the object itself, but the component may sit on a parent.
    return object->GetComponentInParent<EnemyComponent>();
}

EnemyComponent* EnemyOf(const Collider* other) {
    return other ? EnemyOf(other->gameObject()) : nullptr;
}

void HurtEnemy(EnemyComponent* enemy, float damage) {
    if (enemy)
        enemy->CheckHpCurrent(damage);
}

bool SoundOn() {
    // With nothing stored the default of 1 leaves sound on.
    return PlayerPrefs::GetInt(Variable::IsSound, 1) != 0;
}

void PlayClip(const std::string& clip) {
    if (clip.empty() || !SoundOn())
        return;
    if (auto& play = GameSeams::Get().playSound)
        play(clip);
}

void SetShown(GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void StopBody(Rigidbody* body) {
    if (!body)
        return;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

} // namespace fw
