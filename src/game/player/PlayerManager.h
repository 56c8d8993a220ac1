#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace fw {

class Animator;
class GameObject;
class GunController;
class PlayerController;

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
};

} // namespace fw
