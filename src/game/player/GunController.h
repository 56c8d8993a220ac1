#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class GameObject;
class PlayerController;
class PlayerManager;
class SphereCollider;

// The character's weapon set: twenty weapon models, one shown and used; it
// fires by itself at a visible target.
class GunController : public Component {
public:
    inline static GunController* ins = nullptr;

    int indexOfGun = 1;
    GunStatsData gunStats;
    std::vector<GameObject*> listGun;
    GameObject* ThrowerTank = nullptr;
    SphereCollider* rangeGun = nullptr;
    float damageAdd = 0.0f;
    float fireRateAdd = 0.0f;
    float fireRateGun = 0.3f;
    bool canShoot = true;
    bool countDownShoot = true;
    bool isEquipBomb = false;
    int layerWall = 16384;
    PlayerController* playerController = nullptr;
    PlayerManager* playerManager = nullptr;
    GameObject* efxFireAF = nullptr;
    GameObject* EfxFire = nullptr;

    GameObject* akShootPosOrigin = nullptr;
    GameObject* lavaShootPosOrigin = nullptr;
    GameObject* missLaunchlOrigin = nullptr;
    GameObject* GatlingOrigin = nullptr;
    GameObject* BazokeVitOrigin = nullptr;
    GameObject* laserShootOrigin = nullptr;
    GameObject* reaperOrigin = nullptr;

    GameObject* laserLine = nullptr;
    GameObject* LaserOriginEfx = nullptr;
    GameObject* LaserCollideEfx = nullptr;
    GameObject* LaserOriginCollideEfx = nullptr;
    GameObject* ShortGunRange = nullptr;
    GameObject* ShortGunEfx = nullptr;
    GameObject* rangeFire = nullptr;
    GameObject* sniperEfx = nullptr;
    GameObject* sniperLine = nullptr;
    GameObject* endSniperLine = nullptr;
    GameObject* efxKatana = nullptr;
    GameObject* LightSaberRange = nullptr;
    GameObject* efxLightSaber = nullptr;

    glm::vec3 randomVector{0.0f};
    std::vector<GameObject*> listEnemy;
    std::vector<glm::vec3> listPosEnemy;
    int enemyAmount = 0;

    Task<> CheckGunWeapon(int id);
    void TryGun(int id);
    void ExpiredTryGun();
    Task<> CheckGun();
    void TurnOfLaser();
};

} // namespace fw
