/*
 * Picks and drives the weapon a character fires. Each frame Update calls Shoot, which checks
 * target, death and sight and, once per engagement, hands over to CheckGun. That reads the gun's
 * stats row, works out damage and interval, stops the old routines and starts the one its GunRow
 * names. Table reads can suspend, so StartUp and CheckGun compare indexOfGun with the id they
 * asked for before acting on the result. The player's own gun and a running trial are kept in
 * PlayerPrefs, where -1 under IdGunTry means no trial.
 */
#include "game/player/GunController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/projectile/ProjectileCommon.h"

#include <array>

namespace fw {

namespace {

bool InGunRange(int id) {
    return id >= 1 && id <= GunController::kGunCount;
}

// A table read that fails leaves the weapon set as it was, like a missing row.
Task<const GunStatsData*> ReadGunRow(int id) {
    const GunStatsData* row = nullptr;
    try {
        row = co_await GunStats::GetData(id);
    } catch (const TaskError&) {
        row = nullptr;
    }
    co_return row;
}

} // namespace

// Ids start at 1 and the array at 0, so id 10 reads rows[9], the Flame row. Any id outside the
// range gets `none`, whose routine makes CheckGun hold fire. Both are static, so the returned
// reference stays valid.
const GunController::GunRow& GunController::RowOf(int id) {
    using R = FiringRoutine;
    using G = GunController;
    static const GunRow none{R::None, -1, 0.0f, nullptr, false};
    // Order matters: a row's position is its gun id. Kind -1 with force 0 marks the routines that
    // CheckGun starts with damage and interval alone.
    static const std::array<GunRow, kGunCount> rows = {{
        {R::Single, 0, 600.0f, &G::akShootPosOrigin, true},    {R::Laser, -1, 0.0f, &G::laserShootOrigin, false},
        {R::Single, 1, 400.0f, &G::lavaShootPosOrigin, false}, {R::ShortGun, -1, 0.0f, &G::ShortGunRange, false},
        {R::Single, 2, 400.0f, &G::lavaShootPosOrigin, false}, {R::Single, 3, 400.0f, &G::lavaShootPosOrigin, false},
        {R::Gatling, 11, 1000.0f, &G::GatlingOrigin, false},   {R::Single, 0, 1000.0f, &G::missLaunchlOrigin, true},
        {R::Sniper, 4, 1000.0f, &G::akShootPosOrigin, false},  {R::Flame, -1, 0.0f, &G::rangeFire, false},
        {R::Rocket, 5, 10.0f, &G::BazokeVitOrigin, false},     {R::Katana, 6, 300.0f, &G::akShootPosOrigin, false},
        {R::Saber, -1, 0.0f, &G::LightSaberRange, false},      {R::Boxing, 13, 1000.0f, &G::akShootPosOrigin, false},
        {R::Reaper, -1, 0.0f, &G::reaperOrigin, false},        {R::Thunder, -1, 0.0f, nullptr, false},
        {R::Single, 7, 400.0f, &G::akShootPosOrigin, false},   {R::Rocket, 10, 20.0f, &G::BazokeVitOrigin, false},
        {R::Single, 8, 400.0f, &G::akShootPosOrigin, false},   {R::Single, 9, 400.0f, &G::akShootPosOrigin, false},
    }};
    return InGunRange(id) ? rows[id - 1] : none;
}

void GunController::Awake() {
    ins = this;
    if (!playerController)
        playerController = gameObject()->GetComponent<PlayerController>();
    if (!playerManager)
        playerManager = gameObject()->GetComponent<PlayerManager>();
    // The hook captures this object, so OnDestroy has to take it back.
    GameSeams::Get().expiredTryGun = [this] { ExpiredTryGun(); };
    inspect_.Field("GunController.indexOfGun", [this] { return indexOfGun; });
    inspect_.Field("GunController.fireRateGun", [this] { return fireRateGun; });
    inspect_.Field("GunController.canShoot", [this] { return canShoot; });
    inspect_.Field("GunController.enemiesInRange",
                   [this] { return playerManager ? playerManager->enemyCanFireList.size() : size_t{0}; });
}

void GunController::Start() {
    if (!playerController)
        playerController = gameObject()->GetComponent<PlayerController>();
    if (!playerManager)
        playerManager = gameObject()->GetComponent<PlayerManager>();
    StartUp();
}

void GunController::OnDestroy() {
    inspect_.Clear();
    // If a later instance has taken over `ins`, the hook is that instance's too and must stay.
    if (ins != this)
        return;
    ins = nullptr;
    GameSeams::Get().expiredTryGun = nullptr;
}

Task<> GunController::StartUp() {
    // The component may be destroyed while the read is suspended; `self` is tested before any
    // member is touched again.
    Ref<GunController> self(this);
    int tried = PlayerPrefs::GetInt(Variable::IdGunTry, -1);
    // During a trial IdGunTry holds the player's own gun, not the one on trial, so starting from
    // it restores the right weapon.
    int id = tried != -1 ? tried : PlayerPrefs::GetInt(Variable::IdGunCurrent, 1);
    // A trial lasts one scene: the gun it stored is the player's own again. Left stored, it
    // would keep the next equip from being stored, and the next win would put the old gun back.
    if (tried != -1) {
        PlayerPrefs::SetInt(Variable::IdGunTry, -1);
        PlayerPrefs::Save();
    }
    indexOfGun = id;
    const GunStatsData* row = co_await ReadGunRow(id);
    // An equip that finished first has the last word.
    if (!self || indexOfGun != id)
        co_return;
    if (row) {
        gunStats = *row;
        SetRange(*row);
    }
    ShowModelOf(id);
}

void GunController::Update() {
    Shoot();
}

void GunController::Shoot() {
    GameObject* target = Target();
    // Without a holder's `down` callback or a playerManager the shooter counts as alive.
    bool dead = shooter.down ? shooter.down() : playerManager && playerManager->isDie;
    if (!target || dead || !CanSee()) {
        SetShown(efxFireAF, false);
        // Re-arms the trigger, so the next visible target starts a new engagement at once if the
        // cooldown allows it.
        canShoot = true;
        TurnOfLaser();
        return;
    }
    // The flag waits until a target is visible, then buys exactly one throw, whether or not the
    // gun is already firing.
    if (isEquipBomb) {
        isEquipBomb = false;
        glm::vec3 at = target->transform.position();
        FireBulletBomb(at.x, at.y, at.z, 12, 100.0f, 0.0f, akShootPosOrigin);
    }
    // Clearing canShoot makes this run once per engagement; the routine CheckGun starts does the
    // repeating. A holder with coolDownGate off ignores countDownShoot.
    if (canShoot && (countDownShoot || !shooter.coolDownGate)) {
        canShoot = false;
        CheckGun();
    }
}

bool GunController::CanSee() {
    if (shooter.sight)
        return shooter.sight();
    return playerController && playerController->CheckEnemyRaycast();
}

void GunController::SetRange(const GunStatsData& row) {
    // A range of 10 in the table gives a radius of 4.
    if (rangeGun)
        rangeGun->radius = row.range * 4.0f / 10.0f;
}

void GunController::ShowModelOf(int id) {
    for (size_t i = 0; i < listGun.size(); ++i)
        SetShown(listGun[i], static_cast<int>(i) + 1 == id);
    SetShown(ThrowerTank, id == 10);
}

Routine GunController::fireRateGunCor(float fireRate) {
    co_await Wait(fireRate);
    countDownShoot = true;
}

// CheckGun must call this before it shows the muzzle fire or starts a routine, since both would be
// undone here.
void GunController::StopGun() {
    StopAllRoutines();
    SetShown(efxFireAF, false);
    SetShown(EfxFire, false);
    SetShown(rangeFire, false);
    SetShown(ShortGunRange, false);
    SetShown(ShortGunEfx, false);
    SetShown(LightSaberRange, false);
    SetShown(efxLightSaber, false);
    SetShown(sniperEfx, false);
    SetShown(efxKatana, false);
    TurnOfLaser();
}

void GunController::StartCoolDown() {
    StartRoutine(fireRateGunCor(fireRateGun));
}

Task<> GunController::CheckGun() {
    Ref<GunController> self(this);
    int id = indexOfGun;
    // Levels are stored from 1, so level 1 adds nothing and level 3 adds 2 to the damage; the fire
    // rate works the same way.
    float d = static_cast<float>(PlayerPrefs::GetInt(shooter.damageLevel, 1) - 1);
    float f = static_cast<float>(PlayerPrefs::GetInt(shooter.fireRateLevel, 1) - 1);
    const GunStatsData* row = co_await ReadGunRow(id);
    // An equip since the call has started its own engagement.
    if (!self || indexOfGun != id)
        co_return;
    // The row comes through the holder's own lookup, so another holder can fire the same id
    // differently.
    const GunRow& gun = shooter.rowOf(id);
    if (!row || gun.routine == FiringRoutine::None) {
        // Holds fire: whatever an earlier gun was doing stops, and nothing replaces it.
        StopGun();
        co_return;
    }
    gunStats = *row;
    SetRange(*row);
    // Works out as 0.3 minus 0.015 for each point of fire rate, times the row's scale. At scale 1,
    // a total of 0 gives 0.3 seconds and a total of 10 gives 0.15; a total of 20 would reach zero.
    fireRateGun = (0.15f - ((fireRateAdd + row->fireRate + f) * 0.15f / 10.0f - 0.15f)) * gun.intervalScale;
    StopGun();
    // Gun 10 has a fixed damage of 1, whatever the table, bonus or level says.
    damage = id == 10 ? 1.0f : damageAdd + row->damage + d;
    float interval = fireRateGun;
    // The row names a member, not an object, so it is resolved on this instance. A row without an
    // origin yields null.
    GameObject* origin = gun.origin ? this->*gun.origin : nullptr;
    SetShown(efxFireAF, gun.showEfxFireAF);
    // Damage and interval are passed by value: a bonus or level gained during an engagement counts
    // from the next CheckGun.
    switch (gun.routine) {
    case FiringRoutine::Single:
        StartRoutine(FireCor(gun.kind, damage, interval, gun.force, origin));
        break;
    case FiringRoutine::Laser:
        StartRoutine(FireLaserCor(damage, interval));
        break;
    case FiringRoutine::ShortGun:
        StartRoutine(ShootShortGun(damage, interval));
        break;
    case FiringRoutine::Gatling:
        StartRoutine(GatlingGun(damage, interval));
        break;
    case FiringRoutine::Sniper:
        StartRoutine(FireSniperCor(gun.kind, damage, interval, gun.force, origin));
        break;
    case FiringRoutine::Flame:
        StartRoutine(FireGun(damage, interval));
        break;
    case FiringRoutine::Rocket:
        StartRoutine(FireBazokaVitCor(gun.kind, damage, interval, gun.force, origin));
        break;
    case FiringRoutine::Katana:
        StartRoutine(FireKatanaCor(gun.kind, damage, interval, gun.force, origin));
        break;
    case FiringRoutine::Saber:
        StartRoutine(FireLightSaber(damage, interval));
        break;
    case FiringRoutine::Boxing:
        StartRoutine(FireBoxingCor(gun.kind, damage, interval, gun.force, origin));
        break;
    case FiringRoutine::Reaper:
        StartRoutine(FireReaper(damage, interval));
        break;
    case FiringRoutine::Thunder:
        StartRoutine(FireThunder(damage, interval));
        break;
    case FiringRoutine::None:
        break;
    }
}

Task<> GunController::CheckGunWeapon(int id) {
    Ref<GunController> self(this);
    // The old gun falls silent before the read, so it does not go on firing while the new row
    // loads.
    StopGun();
    const GunStatsData* row = co_await ReadGunRow(id);
    if (!self)
        co_return;
    if (row) {
        gunStats = *row;
        SetRange(*row);
    }
    ShowModelOf(id);
    // Must be set before CheckGun below, which takes the gun to fire from this field.
    indexOfGun = id;
    // A gun that cannot fire is never stored, so the next scene does not start unarmed.
    if (row && InGunRange(id) && PlayerPrefs::GetInt(Variable::IdGunTry, -1) == -1) {
        PlayerPrefs::SetInt(Variable::IdGunCurrent, id);
        PlayerPrefs::Save();
    }
    // Paused before the new gun starts, so a lightning gun's own engagement keeps its sound.
    ThunderSound(false);
    CheckGun();
}

void GunController::TryGun(int id) {
    // Saved before the equip, because a value other than -1 is what keeps CheckGunWeapon from
    // storing the trial gun as current. A second trial saves the same gun again, as IdGunCurrent
    // has not changed in between.
    PlayerPrefs::SetInt(Variable::IdGunTry, PlayerPrefs::GetInt(Variable::IdGunCurrent, 1));
    PlayerPrefs::Save();
    CheckGunWeapon(id);
}

void GunController::ExpiredTryGun() {
    int tried = PlayerPrefs::GetInt(Variable::IdGunTry, -1);
    if (tried == -1)
        return;
    // The equipped id is the one IdGunCurrent already holds, so it makes no difference whether the
    // equip stores it before or after the trial key is cleared.
    CheckGunWeapon(tried);
    PlayerPrefs::SetInt(Variable::IdGunTry, -1);
    PlayerPrefs::Save();
}

void GunController::ThunderSound(bool play) {
    // A holder's own sound callback replaces the shared music hook rather than adding to it.
    if (shooter.thunderSound) {
        shooter.thunderSound(play);
        return;
    }
    if (auto& music = GameSeams::Get().music)
        music("bulletThunderSound", play);
}

} // namespace fw
