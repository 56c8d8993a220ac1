#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"
#include "game/data/Variable.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace fw {

class GameObject;
class PlayerController;
class PlayerManager;
class SphereCollider;
class Transform;

// The character's weapon set: twenty weapon models, one shown and used; it
// fires by itself at a visible target.
class GunController : public Component {
public:
    inline static GunController* ins = nullptr;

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
    // How a gun id fires: its routine, pooled kind, launch force, shot origin, whether the
    // muzzle fire shows, and what its holder's interval is multiplied by.
    struct GunRow {
        FiringRoutine routine;
        int kind;
        float force;
        GameObject* GunController::*origin;
        bool showEfxFireAF;
        float intervalScale = 1.0f;
    };
    // The character's own rows.
    static const GunRow& RowOf(int id);

    // Who holds the weapon set, for the routines: the character's own set leaves every
    // entry empty and reads its own controller and health; another holder (the allied
    // gunner) describes where its target, list, sight and sound are and how its timing differs.
    struct Shooter {
        std::function<GameObject*()> target;
        std::function<const std::vector<GameObject*>*()> inRange; // what the chain lightning links
        std::function<bool()> sight;                              // a clear line to the target
        std::function<bool()> down;                               // fire is held while true
        std::function<void(bool play)> thunderSound;
        Transform* body = nullptr; // who turns and where aim is taken from; the holder when null
        bool coolDownGate = true;
        double blastShown = 0.5;
        double swingShown = 0.2;
        // Single shots turn the holder at once towards the target, offset as the bomb throw is.
        bool turnWithEachShot = false;
        const char* damageLevel = Variable::LevelDamageCurrent;
        const char* fireRateLevel = Variable::LevelFireRateCurrent;
        const GunRow& (*rowOf)(int id) = &GunController::RowOf;
    };
    Shooter shooter;

    int indexOfGun = 1;
    GunStatsData gunStats;
    std::vector<GameObject*> listGun;
    GameObject* ThrowerTank = nullptr;
    SphereCollider* rangeGun = nullptr;
    float damageAdd = 0.0f;
    float fireRateAdd = 0.0f;
    float fireRateGun = 0.3f;
    // The damage per hit of the engagement running, or of the last one.
    float damage = 0.0f;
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

    // Ends whatever the held gun is doing: its routines, and every volume and effect
    // they may have left shown, since a stopped routine never reaches its own clean-up.
    void StopGun();

protected:
    // The per-frame rule: start an engagement while a visible target exists, end it otherwise.
    void Shoot();
    void ShowModelOf(int id);
    void SetRange(const GunStatsData& row);

private:
    Task<> StartUp();
    GameObject* Target() const;
    bool CanSee();
    Transform& Body() const;
    glm::vec3 Character() const;
    void FaceHorizontally(const glm::vec3& target);
    // Turns at once towards the target offset by r, as the bomb throw does.
    void FaceWithOffset(float x, float z, const glm::vec3& r);
    void StartCoolDown();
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
