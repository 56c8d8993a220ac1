#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fw {

class Animator;
class DoorUpdate;
class GameObject;
class GunController;
class PlayerController;

// One mark per point of health on a bar of `hp` points, replacing the marks it drew before.
void RebuildHpDividers(Scene& scene, GameObject* hpImage, const Template& divider, std::vector<GameObject*>& marks,
                       float hp);

// The character's health and its bar, damage intake, target choice, stats,
// death, revive and end of stage.
class PlayerManager : public Component {
public:
    inline static PlayerManager* ins = nullptr;

    GunController* gunController = nullptr;
    PlayerController* _playerController = nullptr;
    Animator* animatorMan = nullptr;
    GameObject* hpBar = nullptr;
    GameObject* hpImage = nullptr;
    Template dividerTemplate;
    std::vector<GameObject*> listHpDivider;
    GameObject* MainCamrera = nullptr;
    std::vector<GameObject*> enemyCanFireList;
    bool isDie = false;
    float hp = 0.0f;
    float hpCurrent = 0.0f;
    float damage = 0.0f;
    float speedFire = 0.0f;
    bool isTouchDoorUpdate = false;
    int layerWall = 16384;
    bool isCanDamage = true;
    // Hits that took health since the character woke: what the tools report as hits taken.
    int hitsTaken = 0;
    GameObject* reviveEfx = nullptr;
    GameObject* reviveBombEfx = nullptr;
    RoutineHandle animCoinCor;

    void PlayAnim(const std::string& nameAnim, int indexLayer);
    void CheckHp(float damage);
    void CountdownCanDamage();
    void CheckHpCurrent();
    void Heal();
    void EndTurn();
    void Revive();
    void UpdateStatsAfterUpgradePower();
    void UpdateStatAfterUpgrade();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(Collider* other) override;
    void OnCollisionExit(Collider* other) override;

private:
    friend class SkinManager;

    // Health and walking speed from the power levels plus the equipped skin's bonus.
    void ApplyHealthAndSpeed();
    void DrawBar(float width);
    float BarWidth() const;
    bool InsideRange(const GameObject* enemy) const;
    bool WallBetween(const glm::vec3& from, const glm::vec3& to) const;
    void StartCountdownCanDamage();

    Routine StatInit();
    Routine UpdateStatAfterUpgradeCor();
    Routine CheckEnemyInRange();
    Routine CountdownCanDamageCor();
    Routine UpdateHpBar();
    Routine DieCor();
    Routine ReviveCor();
    Routine EndTurnCor();
    Routine UpdateDoorCor(DoorUpdate* doorUpdate);
    Routine AnimCoinUpgrade(glm::vec3 target);

    RoutineHandle targetCor_;
    RoutineHandle countdownCor_;
    RoutineHandle barCor_;
    RoutineHandle reviveCor_;
    RoutineHandle depositCor_;
    InspectRegistrations inspect_;
};

} // namespace fw
