#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"
#include "game/base/ById.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class Animator;
class GameObject;
class WorldText;

// A turret site: a gunner on a tower that, once built, shoots the nearest enemy
// inside its trigger volume and rises through the levels of its row of the
// tower upgrade table. Built state and level are stored per id.
class CastleDefence : public Component, public ById<CastleDefence> {
public:
    int id = 1;
    GameObject* castle = nullptr;
    GameObject* PosBuilder = nullptr;
    GameObject* bot = nullptr;
    Animator* animatorBot = nullptr;
    GameObject* akShootPosOrigin = nullptr;
    GameObject* posUpgrade = nullptr;
    GameObject* efxBuild = nullptr;
    WorldText* textBuild = nullptr;
    bool isBuild = false;
    GameObject* Target = nullptr;
    float damage = 0.0f;
    float fireRate = 0.3f;
    std::vector<GameObject*> enemyCanFireList;
    bool isMaxLevel = false;
    bool canShoot = true;
    std::vector<UpgradeTowerData> listUpgradeTowerData;
    // Shots that left the muzzle, for scenarios and tests.
    int shots = 0;

    void CheckState(bool build);
    void EfxBuild();
    Task<> UpdateStats();
    void UpgradeAnim();
    void HidePosUpgrade(bool show);

    // The nearest enemy of a list: the last one to start with, then, from the
    // first on, any strictly nearer one. A tie goes to the last one listed.
    static GameObject* PickNearest(const std::vector<GameObject*>& list, const glm::vec3& from);
    // The stored level, kept inside the row (a level stored beyond the table reads as the top).
    static int StoredLevel(int id, const UpgradeTowerData* row);
    static float IntervalOf(float tableFireRate) { return 0.3f - 0.015f * tableFireRate; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    Routine TargetCor();
    Routine CheckMaxLevelCor();
    Routine ShootCor(float shotDamage, float interval, float force, GameObject* muzzle);
    Routine EfxBuildCor();
    Routine UpgradeAnimCor();
    void ShootOnce(GameObject* target, float shotDamage, float force, GameObject* muzzle);
    void Fade(const char* state);
    bool PlayerDead() const;

    RoutineHandle shootCor_;
    RoutineHandle efxCor_;
    RoutineHandle upgradeCor_;
    // Game time of the last shot: a routine started again within one interval
    // waits out the rest of it, so a flickering target never speeds the turret up.
    double lastShot_ = -1e9;
};

} // namespace fw
