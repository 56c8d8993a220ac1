// The firing routines of the weapon set and the aimed shots they use.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Visual.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/projectile/Boxing.h"
#include "game/projectile/Bullet.h"
#include "game/projectile/BulletKatana.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/BulletSniper.h"
#include "game/projectile/BulletThunder.h"
#include "game/projectile/BulletVit.h"
#include "game/projectile/FireRange.h"
#include "game/projectile/LightSaber.h"
#include "game/projectile/ProjectileCommon.h"
#include "game/projectile/ShortGun.h"

namespace fw {

namespace {

// Aim at an enemy's body rather than its feet.
constexpr glm::vec3 kLift{0.0f, 0.5f, 0.0f};
constexpr int kGatlingKind = 11;
constexpr float kGatlingForce = 1000.0f;

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// A direction with no horizontal part, such as a target straight overhead, has no heading, so the
// result is the identity rotation. The limit applies to the squared length: 1e-12 means a length
// of 1e-6.
glm::quat FacingFlat(const glm::vec3& direction) {
    glm::vec3 flat = Flat(direction);
    if (glm::dot(flat, flat) < 1e-12f)
        return glm::quat(1, 0, 0, 0);
    return LookRotation(flat);
}

// A missing object counts as the world's origin, so an unset muzzle gives a position instead of a
// null access.
glm::vec3 PositionOf(const GameObject* object) {
    return object ? object->transform.position() : glm::vec3(0.0f);
}

// The lightning loop plays only with the sound switch at exactly 1.
bool ThunderSoundOn() {
    // A switch that was never stored reads as 1, so the sound is on by default.
    return PlayerPrefs::GetInt(Variable::IsSound, 1) == 1;
}

// The damage is written before Fire, because a pooled shot may still carry the value of its last
// use. A shot without the component is left as it is, so the pool kind and the type must match.
template <class T> void SetDamge(GameObject* shot, float damage) {
    if (auto* c = shot->GetComponent<T>()) {
        c->damge = damage;
        c->Fire();
    }
}

} // namespace

// The common course of a single aimed shot: turn, take a shot from the pool, arm it, push it.
// Turning comes first because an origin that hangs on the body moves with it, and the shot starts
// from there. The push aims at the lifted target; `level` takes the height out of it.
template <class Shot>
void GunController::FireAimedAt(const glm::vec3& target, int kind, float damage, float force, GameObject* origin,
                                bool level) {
    FaceHorizontally(target);
    GameObject* shot = TakeShot(kind, origin, target);
    if (!shot)
        return;
    SetDamge<Shot>(shot, damage);
    PushTowards(shot, target + kLift, force, level);
}

// When shooter.target is set it decides alone, even if it returns null; the controller's nearest
// enemy is then not consulted. The answer can change during a wait, so the routines ask again
// instead of keeping the pointer.
GameObject* GunController::Target() const {
    if (shooter.target)
        return shooter.target();
    return playerController ? playerController->enemyMinDistance : nullptr;
}

// The transform that turns and from which headings are measured: a separate body if one is given,
// otherwise this object's own.
Transform& GunController::Body() const {
    return shooter.body ? *shooter.body : transform();
}

glm::vec3 GunController::Character() const {
    return Body().position();
}

void GunController::FaceHorizontally(const glm::vec3& target) {
    glm::vec3 d = Flat(target - Character());
    if (glm::dot(d, d) > 1e-12f)
        Body().SetRotation(LookRotation(d));
}

// Sways the facing by a random offset, of which y is not used. With the target 10 away, an offset
// of 0.2 to the side turns the body by about one degree.
void GunController::FaceWithOffset(float x, float z, const glm::vec3& r) {
    glm::vec3 c = Character();
    glm::vec3 facing{x - (c.x + r.x), 0.0f, (z - c.z) + r.z};
    if (glm::dot(facing, facing) > 1e-12f)
        Body().SetRotation(LookRotation(facing));
}

// Returns null when there is no pool or the pool has nothing to give, so callers must check. The
// shot is placed and turned before it is activated, so it does not appear where its last use
// ended. Its heading runs from the character to the target, not from the origin.
GameObject* GunController::TakeShot(int kind, GameObject* origin, const glm::vec3& target) {
    if (!ObjectPool::ins)
        return nullptr;
    GameObject* shot = ObjectPool::ins->GetPooledBullet(kind);
    if (!shot)
        return nullptr;
    shot->transform.SetPosition(PositionOf(origin));
    shot->transform.SetRotation(FacingFlat(target - Character()));
    shot->SetActive(true);
    return shot;
}

// The direction is normalised, so the push is equally strong at any distance. From (0, 1, 0) to
// (3, 5, 0) with force 100 it is (60, 80, 0), or (100, 0, 0) when level. A shot already at its aim
// gets no push, since a zero vector cannot be normalised.
void GunController::PushTowards(GameObject* shot, const glm::vec3& aim, float force, bool level) {
    auto* body = shot->GetComponent<Rigidbody>();
    if (!body)
        return;
    glm::vec3 d = aim - shot->transform.position();
    if (level)
        d.y = 0.0f;
    if (glm::dot(d, d) < 1e-12f)
        return;
    body->AddForce(force * glm::normalize(d));
}

void GunController::Fire(float x, float y, float z, int kind, float damage, float force, GameObject* origin) {
    // Drawn even if the body does not turn, because the push below uses it too.
    randomVector = {Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.2f)};
    if (shooter.turnWithEachShot)
        FaceWithOffset(x, z, randomVector);
    glm::vec3 target{x, y, z};
    GameObject* shot = TakeShot(kind, origin, target);
    if (!shot)
        return;
    SetDamge<Bullet>(shot, damage);
    // Only x and z scatter; the height is the target's plus the fixed lift.
    PushTowards(shot, {x + randomVector.x, y + kLift.y, z + randomVector.z}, force);
}

void GunController::FireSniper(float x, float y, float z, int kind, float damage, float force, GameObject* origin) {
    FireAimedAt<BulletSniper>({x, y, z}, kind, damage, force, origin);
}

// The plain signature matches AimedFire, so this can be handed to FireAtTargetEachIntervalCor as a
// member pointer.
void GunController::FireBazokaVit(float x, float y, float z, int kind, float damage, float force, GameObject* origin) {
    FireAimedAt<BulletVit>({x, y, z}, kind, damage, force, origin);
}

void GunController::FireKatana(float x, float y, float z, int kind, float damage, float force, GameObject* origin) {
    FireAimedAt<BulletKatana>({x, y, z}, kind, damage, force, origin);
}

// Level: the shot is pushed horizontally even at a target above or below its origin.
void GunController::FireBoxing(float x, float y, float z, int kind, float damage, float force, GameObject* origin) {
    FireAimedAt<Boxing>({x, y, z}, kind, damage, force, origin, true);
}

// The force has no name because a tween moves the bomb, not a push. The random offset sways only
// the body; the bomb goes to the target's exact x and z, and to a fixed y of -1 whatever the
// target's height.
void GunController::FireBulletBomb(float x, float y, float z, int kind, float damage, float, GameObject* origin) {
    glm::vec3 r{Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.2f)};
    FaceWithOffset(x, z, r);
    glm::vec3 target{x, y, z};
    GameObject* shot = TakeShot(kind, origin, target);
    if (!shot)
        return;
    SetDamge<Bullet>(shot, damage);
    Tweens::Jump(shot->transform, {x, -1.0f, z}, 2.0f, 1, 1.0f);
}

void GunController::TurnOfLaser() {
    // Two equal points leave the line with no length, so it vanishes while its object stays
    // active.
    if (laserLine)
        if (auto* line = laserLine->GetComponent<LineRenderer>())
            line->points = {glm::vec3(0.0f), glm::vec3(0.0f)};
    SetShown(LaserOriginEfx, false);
    SetShown(LaserCollideEfx, false);
    SetShown(LaserOriginCollideEfx, false);
}

// In these routines canShoot is the signal to stop: firing goes on while it is false, and once it
// is true the routine starts the cool-down and ends. Here it is read between waits, so stopping
// can take up to one interval.
Routine GunController::FireCor(int kind, float damage, float interval, float force, GameObject* origin) {
    countDownShoot = false;
    while (true) {
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        if (GameObject* target = Target()) {
            glm::vec3 at = target->transform.position();
            Fire(at.x, at.y, at.z, kind, damage, force, origin);
            co_await Wait(interval);
        } else {
            // Without a target it looks again each frame, so the first shot does not wait out an
            // interval once an enemy appears.
            co_await NextFrame();
        }
    }
}

Routine GunController::FireLaserCor(float damage, float interval) {
    countDownShoot = false;
    SetShown(LaserOriginEfx, true);
    co_await Wait(0.1);
    SetShown(LaserOriginCollideEfx, true);
    SetShown(LaserCollideEfx, true);
    // Damage runs in a routine of its own at its own interval, while this one redraws the beam
    // each frame. Both stop on canShoot, but only this one clears the beam and starts the
    // cool-down.
    StartRoutine(TakeDamageByLaser(damage, interval));
    LineRenderer* line = laserLine ? laserLine->GetComponent<LineRenderer>() : nullptr;
    while (true) {
        if (canShoot) {
            TurnOfLaser();
            StartCoolDown();
            co_return;
        }
        if (GameObject* target = Target()) {
            glm::vec3 hit = target->transform.position() + kLift;
            if (line)
                line->points = {PositionOf(laserShootOrigin), hit};
            if (LaserCollideEfx)
                LaserCollideEfx->transform.SetPosition(hit);
        }
        // Waiting for the end of the frame lets the beam be set after that frame's movement.
        co_await EndOfFrame();
    }
}

// Strikes before its first wait, then once per interval. The target is asked for each time, so the
// damage follows the beam to a new enemy.
Routine GunController::TakeDamageByLaser(float damage, float interval) {
    while (!canShoot) {
        if (GameObject* target = Target())
            HurtEnemy(EnemyOf(target), damage);
        co_await Wait(interval);
    }
}

// The shotgun and the saber both show their volume and its effect for a moment, then rest.
Routine GunController::PulseVolumeCor(GameObject* volume, GameObject* efx, double shown, double rest) {
    countDownShoot = false;
    while (true) {
        // Read only at the top of a cycle, when volume and effect are already hidden, so stopping
        // needs no clean-up.
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        SetShown(efx, true);
        SetShown(volume, true);
        co_await Wait(shown);
        SetShown(efx, false);
        SetShown(volume, false);
        co_await Wait(rest);
    }
}

// Not a coroutine itself: the damage is written at the call, before the returned routine runs. The
// rest is the interval less 0.2, so blasts come one interval apart when blastShown is 0.2; an
// interval of 1 then rests for 0.8.
Routine GunController::ShootShortGun(float damage, float interval) {
    if (ShortGunRange)
        if (auto* blast = ShortGunRange->GetComponent<ShortGun>())
            blast->damage = damage;
    return PulseVolumeCor(ShortGunRange, ShortGunEfx, shooter.blastShown, interval - 0.2);
}

Routine GunController::GatlingGun(float damage, float interval) {
    countDownShoot = false;
    while (true) {
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        // A round takes up to three shots, each with the full damage, and ends early if the pool
        // runs out. The interval passes whether or not anything was fired.
        if (GameObject* target = Target(); target && ObjectPool::ins) {
            for (int i = 0; i < 3; ++i) {
                GameObject* shot = ObjectPool::ins->GetPooledBullet(kGatlingKind);
                if (!shot)
                    break;
                shot->SetActive(true);
                // The scatter moves the starting points and not the aim, so the three shots draw
                // together towards the target.
                glm::vec3 scatter{Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)};
                shot->transform.SetPosition(PositionOf(GatlingOrigin) + scatter);
                SetDamge<Bullet>(shot, damage);
                glm::vec3 aim = target->transform.position() + kLift;
                glm::vec3 d = aim - shot->transform.position();
                if (glm::dot(d, d) > 1e-12f)
                    shot->transform.SetRotation(LookRotation(d));
                PushTowards(shot, aim, kGatlingForce);
            }
        }
        co_await Wait(interval);
    }
}

Routine GunController::FireSniperCor(int kind, float damage, float interval, float force, GameObject* origin) {
    countDownShoot = false;
    LineRenderer* line = sniperLine ? sniperLine->GetComponent<LineRenderer>() : nullptr;
    while (true) {
        // Having no target also ends this routine and starts the cool-down, where FireCor would go
        // on waiting for an enemy.
        if (canShoot || !Target()) {
            StartCoolDown();
            co_return;
        }
        SetShown(sniperEfx, true);
        if (line)
            line->points = {PositionOf(sniperEfx), PositionOf(endSniperLine)};
        co_await Wait(0.1);
        SetShown(sniperEfx, false);
        // Asked again because the target may have gone during the 0.1 wait. Then no shot is fired,
        // but the interval still passes. With an interval of 1, shots are 1.1 apart.
        if (GameObject* target = Target()) {
            glm::vec3 at = target->transform.position();
            FireSniper(at.x, at.y, at.z, kind, damage, force, origin);
        }
        co_await Wait(interval);
    }
}

Routine GunController::FireGun(float damage, float interval) {
    countDownShoot = false;
    SetShown(rangeFire, true);
    if (auto* fire = rangeFire ? rangeFire->GetComponent<FireRange>() : nullptr) {
        // Damage and rate are handed over before StartInit, so the volume starts with this
        // weapon's values. The routine itself deals no damage; it switches the volume on and off.
        fire->damage = damage;
        fire->fireRate = interval;
        fire->StartInit();
    }
    SetShown(EfxFire, true);
    // Checked every frame, so the flame goes out promptly instead of lasting out an interval.
    while (!canShoot)
        co_await EndOfFrame();
    SetShown(rangeFire, false);
    SetShown(EfxFire, false);
    StartCoolDown();
}

// The shared loop for weapons that fire one aimed shot per interval; `fire` is the member function
// that does the shot. Without a target it still waits a whole interval, so an enemy that appears
// may go unfired at for that long.
Routine GunController::FireAtTargetEachIntervalCor(AimedFire fire, int kind, float damage, float interval,
                                                   float force, GameObject* origin) {
    countDownShoot = false;
    while (true) {
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        if (GameObject* target = Target()) {
            glm::vec3 at = target->transform.position();
            (this->*fire)(at.x, at.y, at.z, kind, damage, force, origin);
        }
        co_await Wait(interval);
    }
}

Routine GunController::FireBazokaVitCor(int kind, float damage, float interval, float force, GameObject* origin) {
    return FireAtTargetEachIntervalCor(&GunController::FireBazokaVit, kind, damage, interval, force, origin);
}

Routine GunController::FireKatanaCor(int kind, float damage, float interval, float force, GameObject* origin) {
    countDownShoot = false;
    while (true) {
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        if (GameObject* target = Target()) {
            if (efxKatana) {
                // Switching off and on again restarts the effect even if it is still active from
                // the last volley.
                efxKatana->SetActive(false);
                efxKatana->SetActive(true);
                if (auto* particles = efxKatana->GetComponent<ParticleEmitter>())
                    particles->Play();
            }
            // The whole volley goes where the target stood when it began, whatever becomes of it.
            glm::vec3 spot = target->transform.position();
            // canShoot is not read inside the volley, so a stop signal lets all three shots go.
            // The waits add up: with an interval of 1, volleys start 3 * 0.2 + 1 = 1.6 apart.
            for (int i = 0; i < 3; ++i) {
                FireKatana(spot.x, spot.y, spot.z, kind, damage, force, origin);
                co_await Wait(0.2);
            }
        }
        co_await Wait(interval);
    }
}

Routine GunController::FireLightSaber(float damage, float interval) {
    if (LightSaberRange)
        if (auto* saber = LightSaberRange->GetComponent<LightSaber>())
            saber->damage = damage;
    // Here the rest is the interval less 0.1, so swings are one interval apart when swingShown is
    // 0.1.
    return PulseVolumeCor(LightSaberRange, efxLightSaber, shooter.swingShown, interval - 0.1);
}

Routine GunController::FireBoxingCor(int kind, float damage, float interval, float force, GameObject* origin) {
    return FireAtTargetEachIntervalCor(&GunController::FireBoxing, kind, damage, interval, force, origin);
}

Routine GunController::FireReaper(float damage, float interval) {
    countDownShoot = false;
    while (true) {
        if (canShoot) {
            StartCoolDown();
            co_return;
        }
        GameObject* target = Target();
        // The condition covers both the target and the pool, so no reaper is taken from the pool
        // without an enemy to send it at.
        if (GameObject* reaper = target && ObjectPool::ins ? ObjectPool::ins->GetPoolerReaperBullet() : nullptr) {
            reaper->transform.SetPosition(PositionOf(reaperOrigin));
            reaper->transform.SetRotation(FacingFlat(target->transform.position() - Character()));
            reaper->SetActive(true);
            // StartInit comes last, once place, heading and damage are set.
            if (auto* blade = reaper->GetComponent<BulletReaper>()) {
                blade->damage = damage;
                blade->StartInit();
            }
        }
        co_await Wait(interval);
    }
}

// Draws the lightning only; callers deal the damage themselves, and it lands even if the pool has
// no bolt to give. The ends are placed after StartInit, so nothing it does to them can undo these
// positions.
void GunController::Bolt(const glm::vec3& from, const glm::vec3& to) {
    GameObject* bolt = ObjectPool::ins ? ObjectPool::ins->GetPooledThunderBullet() : nullptr;
    if (!bolt)
        return;
    bolt->SetActive(true);
    auto* thunder = bolt->GetComponent<BulletThunder>();
    if (!thunder)
        return;
    thunder->StartInit();
    if (thunder->pos1)
        thunder->pos1->transform.SetPosition(from);
    if (thunder->pos2)
        thunder->pos2->transform.SetPosition(to);
}

Routine GunController::FireThunder(float damage, float interval) {
    // An equip may stop the routine in its wait, before the chain's positions are
    // emptied; the next chain must not start from them.
    struct EmptyChainOnStop {
        // Held through a Ref because the controller may be gone by the time the coroutine's frame
        // is destroyed; Get is then null and nothing is touched.
        Ref<GunController> owner;
        ~EmptyChainOnStop() {
            if (GunController* gc = owner.Get())
                gc->listPosEnemy.clear();
        }
    } emptyChain{Ref<GunController>(this)};
    countDownShoot = false;
    if (ThunderSoundOn())
        ThunderSound(true);
    while (true) {
        if (canShoot) {
            StartCoolDown();
            if (ThunderSoundOn())
                ThunderSound(false);
            co_return;
        }
        const std::vector<GameObject*> none;
        // The shooter's own list comes first, then the manager's, and with neither the empty one.
        // It is used by reference, so a kill during a strike can shorten it.
        const std::vector<GameObject*>* listed =
            shooter.inRange ? shooter.inRange() : playerManager ? &playerManager->enemyCanFireList : nullptr;
        const std::vector<GameObject*>& inRange = listed ? *listed : none;
        glm::vec3 self = Character() + kLift;
        if (inRange.size() == 1) {
            // Copied before the strike, so a kill does not disturb the list that is being read.
            listEnemy = inRange;
            Bolt(PositionOf(listEnemy[0]) + kLift, self);
            HurtEnemy(EnemyOf(listEnemy[0]), damage);
        } else if (inRange.size() > 1) {
            if (GameObject* target = Target()) {
                Bolt(PositionOf(target) + kLift, self);
                HurtEnemy(EnemyOf(target), damage);
            }
            // A copy taken after the target's strike: a kill there has already left the list.
            listEnemy = inRange;
            for (GameObject* enemy : listEnemy)
                listPosEnemy.push_back(PositionOf(enemy));
            // The positions were read before any strike of the chain, so a bolt can still run to
            // the place of an enemy killed on the way.
            enemyAmount = static_cast<int>(listPosEnemy.size());
            // Runs from the last enemy to the second. With four, the bolts go 3 to 2, 2 to 1 and 1
            // to 0, and enemies 3, 2 and 1 are hurt. Enemy 0 only ends the chain and is hurt only
            // if it was the target above.
            for (int a = enemyAmount - 1; a >= 1; --a) {
                Bolt(listPosEnemy[a] + kLift, listPosEnemy[a - 1] + kLift);
                if (a < static_cast<int>(listEnemy.size()))
                    HurtEnemy(EnemyOf(listEnemy[a]), damage);
            }
        }
        co_await Wait(interval);
        // Each round appends to this list, so positions left over would lengthen the next chain
        // with places where nobody stands.
        listPosEnemy.clear();
    }
}

} // namespace fw
