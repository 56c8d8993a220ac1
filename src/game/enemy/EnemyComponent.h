#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

namespace fw {

class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Rigidbody;

// One enemy: walks to its door or the player, takes every hit through
// CheckHpCurrent, and returns itself to its pool when its death has played.
class EnemyComponent : public Component {
public:
    int id = 0;
    float hp = 0.0f;
    float hpCurent = 0.0f;
    float damageEnemy = 0.0f;
    float speed = 0.0f;
    float coin = 0.0f;
    float gem = 0.0f;
    bool isDie = false;
    bool isBigEnemy = false;
    bool isTypeShoot = false;
    GameObject* Player = nullptr;
    GameObject* Target = nullptr;

    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    MeshRenderer* model = nullptr;
    MaterialRef matDefault, matAttack, matSlow, matDie;
    GameObject* hpBar = nullptr;
    GameObject* hpImage = nullptr;
    float scaleDefault = 1.0f;
    bool canChangeScale = true;
    float damageTake = 0.0f;

    void SpawnInit();
    void AttackDoor(GameObject* door);
    void AttackPlayer();
    // The single damage entry point of every weapon, trap and blast.
    void CheckHpCurrent(float damage);
    void EffectByFreezerGun();
    void EffectByFireBallGun();
    void EffectBySunBullet();
    // Banks the drop of a kill in the current mode's wallet.
    void AddCoinAfterDie();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;

private:
    Routine AttackDoorCor(GameObject* door);
    Routine AttackPlayerMeleeCor();
    Routine AttackPlayerRangedCor();
    Routine ChangeMatCor(double seconds);
    Routine SlowCor();
    Routine DieCor();

    void PlayAnim(const char* state);
    void SetMaterial(const MaterialRef& material);
    void Squash();
    void Die();
    void RemoveFromTargetLists();
    void ResetForReuse();
    void Push(Collider* volume, float strength);
    bool PlayerIsDead() const;
    float DistanceTo(const GameObject* target) const;
    bool IsOwnVolume(const Collider* other) const;

    RoutineHandle corChangeMat;
    RoutineHandle corAttack;
};

} // namespace fw
