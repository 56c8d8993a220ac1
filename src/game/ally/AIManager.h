#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <vector>

namespace fw {

class AIGunController;
class AIMove;
class AISkinManager;
class GameObject;

// The allied gunner's health and bar, its hire and leave, and its target list.
class AIManager : public Component {
public:
    inline static AIManager* ins = nullptr;

    float hp = 3.0f;
    float hpCurrent = 3.0f;
    bool isDie = false;
    bool canDamage = true;
    GameObject* hpBar = nullptr;
    GameObject* hpImage = nullptr;
    Template dividerTemplate;
    std::vector<GameObject*> listHpDivider;
    AIMove* aiMove = nullptr;
    AIGunController* _aiGunController = nullptr;
    AISkinManager* _AISkinManager = nullptr;
    GameObject* EfxInit = nullptr;
    GameObject* Model = nullptr;
    std::vector<GameObject*> enemyCanFireList;

    // (Re)starts the ally: a new gun, a new look, full health.
    void StartInit();
    // One hit, whatever struck: every hit costs one point.
    void CheckHp();
    // Ends the hire; the ally leaves.
    void SetActiveFasle();
    void CountDownCanDamage();
    // Between the end of a hire and the hiding of the object.
    bool IsLeaving() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    void DrawBar(float width);
    Routine CheckEnemyInRange();
    Routine UpdateHpBar();
    Routine CountDownCanDamageCor();
    Routine LeaveCor();

    bool started_ = false;
    RoutineHandle targetCor_;
    RoutineHandle barCor_;
    RoutineHandle countdownCor_;
    RoutineHandle leaveCor_;
};

} // namespace fw
