#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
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

    // Aimed shots at a target position, from a shot origin, with a projectile of a pooled kind.
    void Fire(float x, float y, float z, int kind, float damage, float force, GameObject* origin);
    void FireSniper(float x, float y, float z, int kind, float damage, float force, GameObject* origin);
    void FireBazokaVit(float x, float y, float z, int kind, float damage, float force, GameObject* origin);
    void FireKatana(float x, float y, float z, int kind, float damage, float force, GameObject* origin);
    void FireBoxing(float x, float y, float z, int kind, float damage, float force, GameObject* origin);
    // The survival bomb: lobbed at the spot, so the force is not used.
    void FireBulletBomb(float x, float y, float z, int kind, float damage, float force, GameObject* origin);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Ids 1 to 20; any other id has no model and no firing routine.
    static constexpr int kGunCount = 20;

private:
    enum class FiringRoutine {
        None,
        Single,
        Laser,
        ShortGun,
        Gatling,
        Sniper,
        Flame,
        Rocket,
        Katana,
        Saber,
        Boxing,
        Reaper,
        Thunder
    };
    struct GunRow {
        FiringRoutine routine;
        int kind;
        float force;
        GameObject* GunController::*origin;
        bool showEfxFireAF;
    };
    static const GunRow& RowOf(int id);

    Task<> StartUp();
    void Shoot();
    void ShowModelOf(int id);
    void SetRange(const GunStatsData& row);
    GameObject* Target() const;
    glm::vec3 Character() const;
    void FaceHorizontally(const glm::vec3& target);
    void StartCoolDown();
    // Ends whatever the held gun is doing: its routines, and every volume and effect
    // they may have left shown, since a stopped routine never reaches its own clean-up.
    void StopGun();
    GameObject* TakeShot(int kind, GameObject* origin, const glm::vec3& target);
    void PushTowards(GameObject* shot, const glm::vec3& aim, float force, bool level = false);
    // The shared shape of the aimed shots: face the point, take a shot of `kind`, arm it and push it off.
    template <class Shot>
    void FireAimedAt(const glm::vec3& target, int kind, float damage, float force, GameObject* origin,
                     bool level = false);
    void Bolt(const glm::vec3& from, const glm::vec3& to);
    void ThunderSound(bool play);

    Routine fireRateGunCor(float fireRate);
    Routine PulseVolumeCor(GameObject* volume, GameObject* efx, double shown, double rest);
    Routine FireCor(int kind, float damage, float interval, float force, GameObject* origin);
    Routine FireLaserCor(float damage, float interval);
    Routine TakeDamageByLaser(float damage, float interval);
    Routine ShootShortGun(float damage, float interval);
    Routine GatlingGun(float damage, float interval);
    Routine FireSniperCor(int kind, float damage, float interval, float force, GameObject* origin);
    Routine FireGun(float damage, float interval);
    // A shot of `fire` at the target every `interval` until the gun may shoot again.
    using AimedFire = void (GunController::*)(float, float, float, int, float, float, GameObject*);
    Routine FireAtTargetEachIntervalCor(AimedFire fire, int kind, float damage, float interval, float force,
                                        GameObject* origin);
    Routine FireBazokaVitCor(int kind, float damage, float interval, float force, GameObject* origin);
    Routine FireKatanaCor(int kind, float damage, float interval, float force, GameObject* origin);
    Routine FireLightSaber(float damage, float interval);
    Routine FireBoxingCor(int kind, float damage, float interval, float force, GameObject* origin);
    Routine FireReaper(float damage, float interval);
    Routine FireThunder(float damage, float interval);

    InspectRegistrations inspect_;
};

} // namespace fw
