/*
 * Drives one pooled enemy through a life: spawn, attack on door or player, hits, death and reset.
 * SpawnInit begins the life; AttackDoor and AttackPlayer share one routine handle, so a single
 * attack moves the agent. Trigger volumes are sorted by tag, and the damaging ones end in
 * CheckHpCurrent, which calls Die when the hp runs out. Die banks the reward, stops the running
 * routines and starts DieCor, which informs the current mode, plays the death and finishes in
 * ResetForReuse.
 */
#include "game/enemy/EnemyComponent.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/base/CastleDefence.h"
#include "game/base/Door.h"
#include "game/base/FlameTower.h"
#include "game/base/TowerManager.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/enemy/EnemyPunchEfx.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/FireRange.h"
#include "game/projectile/LightSaber.h"
#include "game/projectile/ShortGun.h"
#include "game/projectile/SunAOE.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {
namespace {

constexpr float kFade = 0.1f;
constexpr const char* kSpeedRun = "speedRun";
constexpr int kModeNormal = 1;
constexpr int kModeArena = 2;
// How far short of its reach an enemy wedged in front of a door may stand and still attack it.
constexpr float kWedgeSlack = 1.0f;
constexpr int kModeSurvival = 3;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

bool IsBossKind(int id) { return id >= 7 && id <= 10; }

bool IsBossStage(int stage) { return stage == 10 || stage == 30 || stage == 50; }

// Erases duplicate entries too, and does nothing when the object is not listed.
void Forget(std::vector<GameObject*>& list, GameObject* o) { std::erase(list, o); }

// The value a damage volume carries lives on the volume's object or on the
// weapon object above it.
template <class T> float VolumeDamage(const Collider* volume) {
    const T* holder = volume->gameObject()->GetComponentInParent<T>();
    // A volume without such a holder yields 0; CheckHpCurrent then still flashes the enemy and
    // shows its bar, but takes no hp.
    return holder ? holder->damage : 0.0f;
}

} // namespace

void EnemyComponent::Awake() {
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    if (!animator) animator = gameObject()->GetComponent<Animator>();
    if (!collider) collider = gameObject()->GetComponent<Collider>();
    if (!model) model = gameObject()->GetComponentInChildren<MeshRenderer>(true);
    // Only x is read, and ResetForReuse writes it back to all three axes, so the scaled object
    // needs a uniform scale.
    scaleDefault = model ? model->transform().localScale.x : transform().localScale.x;
}

void EnemyComponent::Start() {
    if (GameManager::ins) Player = GameManager::ins->Player;
    if (!body) body = gameObject()->GetComponent<Rigidbody>();
}

void EnemyComponent::OnDestroy() { EnemyRegistry::Remove(this); }

void EnemyComponent::Update() {
    if (!hpBar || !hpBar->activeInHierarchy() || !GameManager::ins || !GameManager::ins->mainCamera) return;
    hpBar->transform.LookAt(GameManager::ins->mainCamera->transform.position());
}

// ResetForReuse leaves hpCurent and isDie as the death set them, so each new life has to begin
// with this call; until then CheckHpCurrent ignores every hit. The hp field must be set
// beforehand, because it fills hpCurent and decides isBigEnemy, where exactly 100 already counts
// as big.
void EnemyComponent::SpawnInit() {
    if (GameManager::ins) Player = GameManager::ins->Player;
    hpCurent = hp;
    if (agent) {
        agent->Resume();
        speed = agent->speed;
    }
    isDie = false;
    auto& seams = GameSeams::Get();
    if (GameManager::ins && GameManager::ins->isShowIndicator && seams.addTargetIndicator)
        seams.addTargetIndicator(gameObject(), IsBossKind(id));
    isBigEnemy = hp >= 100.0f;
    EnemyRegistry::Add(this);
}

void EnemyComponent::PlayAnim(const char* state) {
    if (animator) animator->CrossFadeInFixedTime(state, kFade);
}

void EnemyComponent::SetMaterial(const MaterialRef& material) {
    if (model) model->material = material;
}

float EnemyComponent::DistanceTo(const GameObject* target) const {
    // Ground distance: the models' heights and the door's pivot should not decide whether an enemy has arrived.
    return glm::length(Flat(target->transform.position() - transform().position()));
}

bool EnemyComponent::PlayerIsDead() const {
    auto& seams = GameSeams::Get();
    // With no seam installed the player counts as alive.
    return seams.isPlayerDead && seams.isPlayerDead();
}

void EnemyComponent::AttackDoor(GameObject* door) {
    Target = door;
    StopRoutine(corAttack);
    // A null door is a way to call the attack off: the old routine is already stopped and Target
    // is cleared.
    if (!door) return;
    corAttack = StartRoutine(AttackDoorCor(door));
}

Routine EnemyComponent::AttackDoorCor(GameObject* door) {
    Door* target = door->GetComponent<Door>();
    if (!target) {
        Log::Error("EnemyComponent: " + door->name + " has no door to attack");
        co_return;
    }
    float reach = isTypeShoot ? 5.0f : 1.5f;
    if (!isDie) PlayAnim(Variable::AnimEnemyRun);
    // The crowd can leave an agent wedged a little short of the door (a wall
    // corner beside a narrow approach); one that has stood still that close for
    // a second has arrived, or the stage could never end.
    double stillSince = -1.0;
    while (DistanceTo(door) > reach) {
        if (agent) agent->SetDestination(door->transform.position());
        // A melee enemy, with a reach of 1.5, can count as wedged from 2.5 units in, and a
        // shooter, with a reach of 5, from 6. Moving again or leaving that band restarts the
        // one-second count, so an enemy only briefly held up keeps walking.
        bool wedged = agent && agent->enabled() && !agent->isStopped() && DistanceTo(door) <= reach + kWedgeSlack &&
                      glm::length(agent->velocity()) < 0.05f;
        if (!wedged) {
            stillSince = -1.0;
        } else if (stillSince < 0.0) {
            stillSince = Time::time;
        } else if (Time::time - stillSince >= 1.0) {
            break;
        }
        co_await NextFrame();
    }
    // Each pass lasts a second and hands the door 1.0 at its midpoint. The routine simply ends
    // once the door is open; going on to the player takes a separate AttackPlayer call.
    while (!target->isOpened) {
        PlayAnim(Variable::AnimEnemyAttack);
        co_await Wait(0.5);
        target->UpdateHp(1.0f);
        co_await Wait(0.5);
    }
}

void EnemyComponent::AttackPlayer() {
    Target = Player;
    // The door routine may still be walking to the door; only one attack drives the agent.
    StopRoutine(corAttack);
    if (!Player) return;
    // Both routines read Player again at each step without a null test, so it must stay set for as
    // long as they run.
    corAttack = StartRoutine(isTypeShoot ? AttackPlayerRangedCor() : AttackPlayerMeleeCor());
}

Routine EnemyComponent::AttackPlayerMeleeCor() {
    while (!isDie) {
        PlayAnim(Variable::AnimEnemyRun);
        if (agent) agent->SetDestination(Player->transform.position());
        while (DistanceTo(Player) > 1.0f) {
            if (agent) agent->SetDestination(Player->transform.position());
            co_await NextFrame();
        }
        if (!PlayerIsDead()) PlayAnim(Variable::AnimEnemyAttack);
        co_await Wait(0.5);
        // The distance is measured again after the wind-up, so a player can step out of the blow.
        // The last destination still stands during the wait, which lets the enemy close in from
        // the 1.0 where it began the swing to under 0.9; at 0.95 the blow misses.
        if (DistanceTo(Player) < 0.9f && !PlayerIsDead()) {
            if (ObjectPool::ins) {
                if (GameObject* efx = ObjectPool::ins->GetPooledEnemyPunchEfx()) {
                    efx->transform.SetPosition(Player->transform.position() + glm::vec3(0.0f, 0.5f, 0.0f));
                    efx->SetActive(true);
                    if (auto* punch = efx->GetComponent<EnemyPunchEfx>()) punch->Init();
                }
            }
            if (auto& hurt = GameSeams::Get().hurtPlayer) hurt(damageEnemy);
        }
        co_await Wait(0.5);
        co_await NextFrame();
    }
}

Routine EnemyComponent::AttackPlayerRangedCor() {
    while (!isDie) {
        PlayAnim(Variable::AnimEnemyRun);
        if (agent) agent->SetDestination(Player->transform.position());
        while (DistanceTo(Player) > 5.0f) {
            if (agent) agent->SetDestination(Player->transform.position());
            co_await NextFrame();
        }
        if (!PlayerIsDead()) PlayAnim(Variable::AnimEnemyAttack);
        glm::vec3 toPlayer = Flat(Player->transform.position() - transform().position());
        // Normalising a zero vector would give NaN, so an enemy standing on the player's spot
        // keeps its rotation. The height is left out to keep the enemy upright. This routine only
        // moves, turns and poses the shooter; it deals no damage itself.
        if (glm::length(toPlayer) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(toPlayer)));
        co_await Wait(0.7);
        PlayAnim(Variable::AnimEnemyIdle);
        co_await Wait(1.0);
        co_await NextFrame();
    }
}

void EnemyComponent::CheckHpCurrent(float damage) {
    // Stored even when the hit is ignored below; EffectBySunBullet compares it with the hp that is
    // left.
    damageTake = damage;
    // Stops hits on an enemy already at zero, so that Die pays out and counts once per life even
    // if several volumes land together.
    if (hpCurent <= 0.0f) return;

    SetMaterial(matAttack);
    StopRoutine(corChangeMat);
    corChangeMat = StartRoutine(ChangeMatCor(0.05));

    if (canChangeScale) Squash();

    // The clamp keeps the bar from turning negative: with hp 20, a hit of 7 on the last 5 leaves 0
    // and a bar scale of 0, while 5 of 20 left would show 0.25.
    hpCurent = std::max(0.0f, hpCurent - damage);
    if (hpImage) hpImage->transform.localScale = glm::vec3(hp > 0.0f ? hpCurent / hp : 0.0f, 1.0f, 1.0f);
    if (hpBar) hpBar->SetActive(true);

    if (hpCurent <= 0.0f) Die();
}

Routine EnemyComponent::ChangeMatCor(double seconds) {
    co_await Wait(seconds);
    SetMaterial(matDefault);
}

void EnemyComponent::Squash() {
    Transform& shape = model ? model->transform() : transform();
    // Closed while the enemy swells and shrinks, so rapid hits do not pile up tweens on one
    // transform. For a base of 1.0 the scale goes to 1.015, then 0.985, then back to 1.0. The gate
    // opens again after the second tween, about 0.12 s in, so a new hit may cut into the last 0.05
    // s.
    canChangeScale = false;
    float base = scaleDefault;
    Tweens::Scale(shape, base + 0.015f, 0.02f).SetEase(Ease::InElastic).OnComplete([this, &shape, base] {
        Tweens::Scale(shape, base - 0.015f, 0.1f).SetEase(Ease::InElastic).OnComplete([this, &shape, base] {
            canChangeScale = true;
            Tweens::Scale(shape, base, 0.05f).SetEase(Ease::InElastic);
        });
    });
}

void EnemyComponent::Die() {
    MissionManager::IncreaseStatMission(Variable::EnemyAmountKillAchievement);
    // The flag alone decides: while it is 1, any kill counts here, whoever dealt the blow.
    if (PlayerPrefs::GetInt(Variable::IsAddDrone, 0) == 1)
        MissionManager::IncreaseStatMission(Variable::KillEnemyDroneAchievement);
    MissionManager::IncreaseStatMission(Variable::EnemyAmountKillDaily);
    if (isBigEnemy) MissionManager::IncreaseStatMission(Variable::KillBigEnemyDaily);

    if (hpBar) hpBar->SetActive(false);
    isDie = true;
    if (agent) agent->Stop();
    AddCoinAfterDie();
    // Has to come before DieCor is started, or it would stop that too. It ends the attack, and
    // also a pending flash or slow, which would otherwise paint another material over matDie. The
    // handles are emptied so that they no longer refer to stopped routines.
    StopAllRoutines();
    corAttack = {};
    corChangeMat = {};
    StartRoutine(DieCor());
}

void EnemyComponent::AddCoinAfterDie() {
    int mode = PlayerPrefs::GetInt(Variable::ModePlaying, 0);
    // These totals come from the store and hold for any mode but the normal one, which replaces
    // the coins below. A mode value outside the three known ones still has them stored.
    float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + coin;
    float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + gem;
    auto& seams = GameSeams::Get();
    GameSeams::KillBanked banked{coins, gems, coin, gem};
    if (mode == kModeSurvival) {
        if (seams.survivalBankKill) seams.survivalBankKill(banked);
    } else if (mode == kModeArena) {
        if (seams.arenaBankKill) seams.arenaBankKill(banked);
    } else if (mode == kModeNormal && GameManager::ins) {
        // The in-memory wallet is the normal mode's truth: deposits at coin walls spend it before it is stored.
        GameManager::ins->coinCurrent += coin;
        // With 100 coins stored but 80 in the wallet after a deposit of 20, a kill worth 5 stores
        // 85; adding to the stored figure would give 105 and refund the deposit.
        coins = GameManager::ins->coinCurrent;
        GameManager::ins->gemCurrent = gems;
        if (seams.updateCoin) seams.updateCoin(coins);
        if (seams.updateGem) seams.updateGem(gems);
        if (coin > 0.0f && seams.flyCoinToPlayer)
            seams.flyCoinToPlayer(transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
    }
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
    PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
    PlayerPrefs::Save();
    // The tallies grow by this kill's share alone, apart from the wallet totals, so spending does
    // not lower them here.
    PlayerPrefs::SetFloat(Variable::CoinEarnedAmount, PlayerPrefs::GetFloat(Variable::CoinEarnedAmount, 0.0f) + coin);
    PlayerPrefs::SetFloat(Variable::GemEarnedAmount, PlayerPrefs::GetFloat(Variable::GemEarnedAmount, 0.0f) + gem);
    PlayerPrefs::SetFloat(Variable::KillAmount, PlayerPrefs::GetFloat(Variable::KillAmount, 0.0f) + 1.0f);
    PlayerPrefs::Save();
}

Routine EnemyComponent::DieCor() {
    auto& seams = GameSeams::Get();
    if (seams.removeTargetIndicator) seams.removeTargetIndicator(gameObject());
    if (agent) agent->SetEnabled(false);

    int mode = PlayerPrefs::GetInt(Variable::ModePlaying, 0);
    if (mode == kModeNormal) {
        auto* spawner = EnemySpawnManager::ins;
        // Decided before CheckEnemyCount runs, so nothing that call does to the count can affect
        // the zoom.
        if (IsBossStage(PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1)) && spawner &&
            spawner->AmountEnemy == 1 && GameManager::ins)
            GameManager::ins->ZoomToTarget(gameObject());
        if (spawner) spawner->CheckEnemyCount();
        // The turrets and flame towers forget it now, not when its collider goes.
        if (auto* towers = TowerManager::ins) {
            for (CastleDefence* turret : towers->lisCastleDefence) {
                Forget(turret->enemyCanFireList, gameObject());
                if (turret->Target == gameObject()) turret->Target = nullptr;
            }
            for (FlameTower* flame : towers->listFlameTower) {
                Forget(flame->enemyCanFireList, gameObject());
                if (flame->Target == gameObject()) flame->Target = nullptr;
            }
        }
    } else if (mode == kModeArena) {
        if (seams.arenaCheckEnemyCurrent) seams.arenaCheckEnemyCurrent();
        MissionManager::IncreaseStatMission(Variable::KillEnemyArenaDaily);
        MissionManager::IncreaseStatMission(Variable::KillEnemyArenaAchievement);
    } else if (mode == kModeSurvival) {
        if (seams.survivalCheckEnemyCurrent) seams.survivalCheckEnemyCurrent();
        // Eleven equally likely values: 6 drops item 1 and 5 drops item 0, so each has a 1 in 11
        // chance, and the other nine drop nothing. A drop is skipped while an item of its kind
        // exists; a missing exists-seam counts as none.
        int r = Random::RangeInclusive(0, 10);
        glm::vec3 at = transform().position();
        if (seams.survivalSpawnItem) {
            if (r == 6 && !(seams.survivalIsExistItemHealth && seams.survivalIsExistItemHealth()))
                seams.survivalSpawnItem(1, at);
            if (r == 5 && !(seams.survivalIsExistItemBoomb && seams.survivalIsExistItemBoomb()))
                seams.survivalSpawnItem(0, at);
        }
    }

    SetMaterial(matDie);
    // The body gives up its enemy tag while it lies there; ResetForReuse puts it back.
    gameObject()->tag = Variable::TagUntagged;
    RemoveFromTargetLists();
    if (collider) collider->SetEnabled(false);
    PlayAnim(Variable::AnimEnemyDie);

    co_await Wait(3.0);
    // With collider and agent both disabled nothing here holds the body up, so gravity sinks it
    // for one second before it is reset.
    if (body) body->useGravity = true;
    co_await Wait(1.0);
    ResetForReuse();
}

void EnemyComponent::RemoveFromTargetLists() {
    // The lists hold plain pointers to an object that will be used again, so an entry left behind
    // would later refer to a different life.
    if (auto& forget = GameSeams::Get().forgetEnemy) forget(gameObject());
    if (GameManager::ins) {
        Forget(GameManager::ins->listEnemyOfAI, gameObject());
        Forget(GameManager::ins->listEnemyODrone, gameObject());
    }
}

void EnemyComponent::ResetForReuse() {
    // The registry still holds the enemy during the four seconds of its death, so code that walks
    // it can meet entries with isDie set.
    EnemyRegistry::Remove(this);
    // Deactivated first, so the jump to the origin is not seen and the collider enabled below
    // touches nothing there.
    gameObject()->SetActive(false);
    transform().SetPosition(glm::vec3(0.0f));
    gameObject()->tag = Variable::TagEnemy;
    SetMaterial(matDefault);
    if (collider) collider->SetEnabled(true);
    if (body) {
        body->useGravity = false;
        // The sinking body must not carry its fall into the next life.
        body->SetVelocity(glm::vec3(0.0f));
    }
    if (agent) agent->SetEnabled(true);
    // A squash cut short by the death must not leave the next life squashed or unable to squash.
    Transform& shape = model ? model->transform() : transform();
    Tweens::Kill(&shape);
    shape.localScale = glm::vec3(scaleDefault);
    canChangeScale = true;
    // A slow cut short by the death would leave the next life limping.
    if (animator) animator->SetFloat(kSpeedRun, 1.0f);
    Target = nullptr;
}

void EnemyComponent::EffectByFreezerGun() { StartRoutine(SlowCor()); }

Routine EnemyComponent::SlowCor() {
    float timer = 1.0f;
    while (true) {
        if (animator) animator->SetFloat(kSpeedRun, 0.5f);
        // Taken from the speed read at spawn, not from the agent's present one, so overlapping
        // slows do not multiply: a speed of 3 stays at 1.
        if (agent) agent->speed = speed / 3.0f;
        // Set again every frame, because the flash of a hit ends by putting matDefault back while
        // the slow is still running.
        SetMaterial(matSlow);
        timer -= Time::deltaTime;
        if (timer <= 0.0f) break;
        co_await NextFrame();
    }
    if (animator) animator->SetFloat(kSpeedRun, 1.0f);
    if (agent) agent->speed = speed;
    SetMaterial(matDefault);
}

void EnemyComponent::EffectByFireBallGun() {
    // A flash only; no hp is taken here.
    SetMaterial(matAttack);
    StartRoutine(ChangeMatCor(0.1));
}

void EnemyComponent::EffectBySunBullet() {
    // Runs after the hit has been taken off, so the blast appears when the remaining hp is no more
    // than that hit. With a hit of 5, an enemy at 12 keeps 7 and sets off nothing, while one at 10
    // keeps 5 and does, although it is still alive.
    if (hpCurent > damageTake) return;
    Log::Info("SHow AOE");
    if (!ObjectPool::ins) return;
    GameObject* blast = ObjectPool::ins->GetPooledSunAOE();
    if (!blast) return;
    blast->transform.SetPosition(transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
    blast->SetActive(true);
    if (auto* sun = blast->GetComponent<SunAOE>()) sun->StartInit();
}

bool EnemyComponent::IsOwnVolume(const Collider* other) const {
    // Climbs to the root, so a volume nested at any depth below this enemy is recognised.
    for (const GameObject* o = other->gameObject(); o; o = o->parent())
        if (o == gameObject()) return true;
    return false;
}

void EnemyComponent::Push(Collider* volume, float strength) {
    if (!body) return;
    glm::vec3 away = transform().position() - volume->transform().position();
    if (glm::length(away) < 1e-6f) return;
    away = glm::normalize(away);
    // The height is dropped after normalising, so a volume far above or below pushes less: an
    // offset of (3, 4, 0) becomes (0.6, 0.8, 0), and a strength of 1000 pushes with 600 along x.
    body->AddForce(glm::vec3(strength * away.x, 0.0f, strength * away.z));
}

void EnemyComponent::OnTriggerEnter(Collider* other) {
    // A bomber's own blast is part of its body, as the shot leaves through its own hands.
    if (IsOwnVolume(other)) return;
    const std::string& tag = other->gameObject()->tag;
    if (tag == Variable::TagFreezerRange) {
        EffectByFreezerGun();
    } else if (tag == Variable::TagLavaBoom) {
        CheckHpCurrent(7.0f);
    } else if (tag == Variable::TagShortGunRange) {
        CheckHpCurrent(VolumeDamage<ShortGun>(other));
        Push(other, 1000.0f);
    } else if (tag == Variable::TagLightSaberRange) {
        CheckHpCurrent(VolumeDamage<LightSaber>(other));
    } else if (tag == Variable::TagReaperRange) {
        CheckHpCurrent(VolumeDamage<BulletReaper>(other));
    } else if (tag == Variable::TagSunAOERange) {
        CheckHpCurrent(5.0f);
        // Must follow CheckHpCurrent, since it judges by the damageTake and hpCurent that call
        // leaves.
        EffectBySunBullet();
    } else if (tag == Variable::TagTrapRange) {
        // Spike level 1 deals 5, level 3 deals 7.
        CheckHpCurrent(PlayerPrefs::GetFloat(Variable::LevelSpikeCurrent, 1.0f) + 4.0f);
    } else if (tag == Variable::TagEnemyBomb) {
        CheckHpCurrent(70.0f);
    } else if (tag == Variable::TagBoombItem) {
        CheckHpCurrent(50.0f);
        Log::Info("bomb item");
    } else if (tag == Variable::TagRevivePlayer) {
        CheckHpCurrent(70.0f);
        Push(other, 3000.0f);
    } else if (tag == Variable::TagRangeAcid) {
        CheckHpCurrent(16.0f);
    }
}

void EnemyComponent::OnTriggerStay(Collider* other) {
    if (!other->gameObject()->CompareTag(Variable::TagFireRange)) return;
    const FireRange* flame = other->gameObject()->GetComponentInParent<FireRange>();
    // The damage is taken whole on every call, with no time scaling, so the rate of the calls sets
    // how fast a flame burns: 0.1 at 50 calls a second costs 5 hp a second.
    if (flame && flame->isOn) CheckHpCurrent(flame->damage);
}

} // namespace fw
