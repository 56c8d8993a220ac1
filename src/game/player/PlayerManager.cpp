#include "game/player/PlayerManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/base/DataManager.h"
#include "game/base/DoorUpdate.h"
#include "game/data/ObjectPool.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/SkinManager.h"
#include "game/stage/GameManager.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr float kEyeHeight = 0.5f;
constexpr double kHitGuard = 2.0;
constexpr double kTargetInterval = 0.02;
constexpr float kDeathTimeScale = 0.1f;
// Scaled seconds of the fall: three real seconds at the death time scale.
constexpr double kFallSeconds = 0.3;
constexpr float kBarShrinkStep = 0.05f;
constexpr float kBarRefillStep = 0.1f;
constexpr double kDepositInterval = 0.08;
constexpr double kCoinFlyInterval = 0.1;
constexpr float kCoinStartHeight = 0.5f;
constexpr float kBaseHealth = 2.0f;
constexpr float kBaseSpeed = 2.5f;
constexpr float kSpeedPerLevel = 0.5f;

void Call(const std::function<void()>& slot) {
    if (slot) slot();
}

} // namespace

void PlayerManager::Awake() {
    ins = this;
    auto& seams = GameSeams::Get();
    seams.hurtPlayer = [this](float amount) { CheckHp(amount); };
    seams.isPlayerDead = [this] { return isDie; };
    seams.forgetEnemy = [this](GameObject* enemy) { std::erase(enemyCanFireList, enemy); };
    inspect_.Field("PlayerManager.hp", [this] { return hp; });
    inspect_.Field("PlayerManager.hpCurrent", [this] { return hpCurrent; });
    inspect_.Field("PlayerManager.isDie", [this] { return isDie; });
    inspect_.Call("PlayerManager.Revive", [this] { Revive(); });
    // A scripted fatal hit through the one damage intake, for scenarios of defeat and revive.
    inspect_.Call("PlayerManager.TakeFatalHit", [this] { CheckHp(hpCurrent); });
    inspect_.Call("PlayerManager.EndTurn", [this] { EndTurn(); });
}

void PlayerManager::Start() {
    GameObject* self = gameObject();
    if (!_playerController) _playerController = self->GetComponent<PlayerController>();
    if (!animatorMan) animatorMan = self->GetComponent<Animator>();
    if (!gunController) gunController = self->GetComponent<GunController>();
    if (!MainCamrera && GameManager::ins) MainCamrera = GameManager::ins->mainCamera;
    StartRoutine(StatInit());
    targetCor_ = StartRoutine(CheckEnemyInRange());
    UpdateStatsAfterUpgradePower();
}

void PlayerManager::OnDestroy() {
    inspect_.Clear();
    // A scene left in the middle of the fall must not stay in slow motion.
    if (isDie && Time::timeScale == kDeathTimeScale) Time::timeScale = 1.0f;
    if (ins != this) return;
    ins = nullptr;
    auto& seams = GameSeams::Get();
    seams.hurtPlayer = nullptr;
    seams.isPlayerDead = nullptr;
    seams.forgetEnemy = nullptr;
}

// A flat bar whose rotation matches the camera's lies in the screen plane, so
// it reads the same from wherever the camera looks at the character.
void PlayerManager::Update() {
    if (!isDie && hpBar && MainCamrera) hpBar->transform.SetRotation(MainCamrera->transform.rotation());
}

void PlayerManager::PlayAnim(const std::string& nameAnim, int indexLayer) {
    if (animatorMan) animatorMan->CrossFadeInFixedTime(nameAnim, 0.0f, indexLayer);
}

float PlayerManager::BarWidth() const { return hpImage ? hpImage->transform.localScale.x : 0.0f; }

// Health below zero or above the maximum never draws a bar outside its frame.
void PlayerManager::DrawBar(float width) {
    if (hpImage) hpImage->transform.localScale = glm::vec3(std::clamp(width, 0.0f, 1.0f), 1.0f, 1.0f);
}

void PlayerManager::CheckHp(float amount) {
    if (!isCanDamage || isDie) return;
    isCanDamage = false;
    hpCurrent -= amount;
    if (amount > 0.0f) ++hitsTaken;
    StopRoutine(barCor_);
    barCor_ = StartRoutine(UpdateHpBar());
    if (hpCurrent <= 0.0f) StartRoutine(DieCor());
    StartCountdownCanDamage();
}

void PlayerManager::StartCountdownCanDamage() {
    StopRoutine(countdownCor_);
    countdownCor_ = StartRoutine(CountdownCanDamageCor());
}

Routine PlayerManager::CountdownCanDamageCor() {
    co_await Wait(kHitGuard);
    CountdownCanDamage();
}

void PlayerManager::CountdownCanDamage() { isCanDamage = true; }

Routine PlayerManager::UpdateHpBar() {
    float w = BarWidth();
    while (w > (hp > 0.0f ? hpCurrent / hp : 0.0f)) {
        w -= kBarShrinkStep;
        DrawBar(w);
        co_await NextFrame();
    }
    DrawBar(hp > 0.0f ? hpCurrent / hp : 0.0f);
}

void PlayerManager::CheckHpCurrent() {
    if (hpImage) DrawBar(hp > 0.0f ? hpCurrent / hp : 0.0f);
    RebuildHpDividers(*scene(), hpImage, dividerTemplate, listHpDivider, hp);
}

void RebuildHpDividers(Scene& scene, GameObject* hpImage, const Template& divider, std::vector<GameObject*>& marks,
                       float hp) {
    for (GameObject* mark : marks)
        if (mark) scene.Destroy(mark);
    marks.clear();
    if (!hpImage || hp - 1.0f <= 0.0f) return;
    for (int k = 1; hp - 1.0f > static_cast<float>(k - 1); ++k) {
        GameObject* mark = divider.Instantiate(scene, hpImage);
        mark->transform.localPosition = glm::vec3(-static_cast<float>(k) / hp, 0.0f, 0.0f);
        mark->SetActive(true);
        marks.push_back(mark);
    }
}

void PlayerManager::Heal() {
    // One point back, never past the maximum.
    if (hpCurrent < hp) hpCurrent = std::min(hp, hpCurrent + 1.0f);
    CheckHpCurrent();
}

void PlayerManager::EndTurn() {
    hpCurrent = hp;
    StopRoutine(barCor_);
    barCor_ = StartRoutine(EndTurnCor());
}

Routine PlayerManager::EndTurnCor() {
    float w = BarWidth();
    while (w < 1.0f) {
        w += kBarRefillStep;
        DrawBar(w);
        co_await NextFrame();
    }
    DrawBar(1.0f);
}

Routine PlayerManager::DieCor() {
    isDie = true;
    Time::timeScale = kDeathTimeScale;
    PlayAnim(Variable::AnimFallStart, 0);
    PlayAnim(Variable::AnimFallStart, 1);
    co_await Wait(kFallSeconds);
    Time::timeScale = 1.0f;
    auto& seams = GameSeams::Get();
    switch (PlayerPrefs::GetInt(Variable::ModePlaying, 1)) {
    case 1:
        Call(seams.showReplay);
        break;
    case 2:
        Call(seams.arenaShowComplete);
        break;
    case 3:
        Call(seams.survivalShowCompletePanel);
        break;
    default:
        break;
    }
}

// Only a dead character comes back, and only once per death.
void PlayerManager::Revive() {
    if (!isDie || Routines::IsRunning(reviveCor_)) return;
    reviveCor_ = StartRoutine(ReviveCor());
}

Routine PlayerManager::ReviveCor() {
    if (reviveEfx) reviveEfx->SetActive(true);
    co_await Wait(1.0);
    if (reviveEfx) reviveEfx->SetActive(false);
    Collider* blast = reviveBombEfx ? reviveBombEfx->GetComponent<Collider>() : nullptr;
    if (blast) blast->SetEnabled(false);
    if (reviveBombEfx) reviveBombEfx->SetActive(true);
    co_await Wait(1.5);
    if (blast) blast->SetEnabled(true);
    co_await Wait(0.2);
    PlayAnim(Variable::AnimFallEnd, 0);
    PlayAnim(Variable::AnimFallEnd, 1);
    co_await Wait(0.5);
    PlayAnim(Variable::AnimIdle, 0);
    PlayAnim(Variable::AnimIdle, 1);
    // Both layers show the idle pose now, which is what these flags stand for.
    if (_playerController) {
        _playerController->canMove = true;
        _playerController->canFire = true;
    }
    if (blast) blast->SetEnabled(false);
    if (reviveBombEfx) reviveBombEfx->SetActive(false);
    isDie = false;
    StopRoutine(targetCor_);
    targetCor_ = StartRoutine(CheckEnemyInRange());
    EndTurn();
    if (gunController) gunController->canShoot = true;
    isCanDamage = false;
    StartCountdownCanDamage();
}

bool PlayerManager::WallBetween(const glm::vec3& from, const glm::vec3& to) const {
    glm::vec3 toTarget = to - from;
    float distance = glm::length(toTarget);
    if (distance < 1e-6f) return false;
    return PhysicsWorld::Of(*scene()).Raycast(from + glm::vec3(0.0f, kEyeHeight, 0.0f), toTarget / distance, distance,
                                              static_cast<uint32_t>(layerWall));
}

// The last to arrive is taken without a sight test, so with every enemy
// behind walls there is still a target and the weapon holds its fire.
Routine PlayerManager::CheckEnemyInRange() {
    while (true) {
        if (enemyCanFireList.empty()) {
            co_await EndOfFrame();
            continue;
        }
        glm::vec3 self = transform().position();
        GameObject* candidate = enemyCanFireList.back();
        float best = glm::length(candidate->transform.position() - self);
        for (GameObject* enemy : enemyCanFireList) {
            glm::vec3 at = enemy->transform.position();
            float d = glm::length(at - self);
            if (d < best && !WallBetween(self, at)) {
                candidate = enemy;
                best = d;
            }
        }
        if (_playerController) _playerController->enemyMinDistance = candidate;
        co_await Wait(kTargetInterval);
        co_await EndOfFrame();
    }
}

// The range sphere and the character's capsule both overlap an enemy near
// the character; leaving the capsule alone must not drop it from the list.
bool PlayerManager::InsideRange(const GameObject* enemy) const {
    SphereCollider* range = gunController ? gunController->rangeGun : nullptr;
    if (!range || !range->isActiveAndEnabled()) return false;
    glm::vec3 scale = glm::abs(range->transform().lossyScale());
    float radius = range->radius * std::max({scale.x, scale.y, scale.z});
    glm::vec3 centre = range->transform().TransformPoint(range->center);
    return glm::length(enemy->transform.position() - centre) <= radius;
}

void PlayerManager::OnTriggerStay(Collider* other) {
    GameObject* o = other->gameObject();
    if (!o->CompareTag(Variable::TagEnemy)) return;
    if (std::find(enemyCanFireList.begin(), enemyCanFireList.end(), o) == enemyCanFireList.end())
        enemyCanFireList.push_back(o);
}

// No tag test here: a dying enemy is untagged before its collider goes off.
void PlayerManager::OnTriggerExit(Collider* other) {
    GameObject* o = other->gameObject();
    if (other->isActiveAndEnabled() && InsideRange(o)) return;
    std::erase(enemyCanFireList, o);
}

void PlayerManager::OnCollisionEnter(Collider* other) {
    GameObject* o = other->gameObject();
    if (o->CompareTag(Variable::TagWallUpdate)) {
        GameObject* spot = o->parent();
        isTouchDoorUpdate = true;
        StopRoutine(depositCor_);
        if (DoorUpdate* door = spot ? spot->GetComponent<DoorUpdate>() : nullptr)
            depositCor_ = StartRoutine(UpdateDoorCor(door));
        StopRoutine(animCoinCor);
        glm::vec3 target = spot && spot->children().size() > 2 ? spot->children()[2]->transform.position()
                                                               : o->transform.position();
        animCoinCor = StartRoutine(AnimCoinUpgrade(target));
    }
    if (o->CompareTag(Variable::TagChestUnlockDrone)) {
        if (auto& unlock = GameSeams::Get().unlockDrone) unlock(o);
    }
}

void PlayerManager::OnCollisionExit(Collider* other) {
    if (!other->gameObject()->CompareTag(Variable::TagWallUpdate)) return;
    isTouchDoorUpdate = false;
    if (DataManager::ins) DataManager::ins->SaveData();
}

// Coins flow 1, 2, 3, ... per tick while the wallet lasts; a tick that finds
// fewer coins than its step deposits nothing and starts the count again.
Routine PlayerManager::UpdateDoorCor(DoorUpdate* doorUpdate) {
    Ref<DoorUpdate> door(doorUpdate);
    auto& seams = GameSeams::Get();
    int step = 1;
    float coins = GameManager::ins ? GameManager::ins->coinCurrent : 0.0f;
    while (isTouchDoorUpdate && coins > 0.0f && door && !door->isEnoughToUpdate && GameManager::ins) {
        GameManager* gm = GameManager::ins;
        coins = gm->coinCurrent;
        if (seams.updateCoin) seams.updateCoin(coins);
        if (coins >= static_cast<float>(step)) {
            int missing = door->coinCountToUpdateTotal - door->coinCountToUpdateCurrent;
            // A spot that already holds its price takes nothing, whatever its flag says.
            if (missing <= 0) break;
            int add = missing < step ? missing : step;
            coins -= static_cast<float>(add);
            door->UpdateCoin(add);
            gm->coinCurrent = coins;
            if (seams.updateCoin) seams.updateCoin(coins);
        }
        if (coins > 0.0f && coins < static_cast<float>(step)) step = 0;
        step += 1;
        co_await Wait(kDepositInterval);
    }
    isTouchDoorUpdate = false;
}

Routine PlayerManager::AnimCoinUpgrade(glm::vec3 target) {
    auto& seams = GameSeams::Get();
    if (PlayerPrefs::GetInt(Variable::IsSound, 1) == 1 && seams.coinMoveBaseSound) seams.coinMoveBaseSound(true);
    while (isTouchDoorUpdate) {
        // Without the token's flight a coin taken from the pool would never go back to it.
        if (seams.flyCoinToUpgrade && ObjectPool::ins) {
            if (GameObject* coin = ObjectPool::ins->GetPooledCoin()) {
                coin->transform.SetPosition(transform().position() + glm::vec3(0.0f, kCoinStartHeight, 0.0f));
                coin->SetActive(true);
                seams.flyCoinToUpgrade(coin, target);
            }
        }
        co_await Wait(kCoinFlyInterval);
    }
    // Stopped whatever the setting says now: sound switched off mid-deposit must
    // not leave the loop running for ever.
    if (seams.coinMoveBaseSound) seams.coinMoveBaseSound(false);
}

void PlayerManager::UpdateStatsAfterUpgradePower() { ApplyHealthAndSpeed(); }

// The power levels set the base and the equipped skin adds its bonus, so the
// result is the same whichever of the two was applied last.
void PlayerManager::ApplyHealthAndSpeed() {
    float levelHealth = PlayerPrefs::GetFloat(Variable::LevelHealthCurrent, 1.0f);
    float levelSpeed = PlayerPrefs::GetFloat(Variable::LevelSpeedCurrent, 1.0f);
    SkinManager* skin = gameObject()->GetComponent<SkinManager>();
    float healthBonus = skin ? skin->healthBonus : 0.0f;
    float speedBonus = skin ? skin->speedBonus : 0.0f;
    if (!_playerController) _playerController = gameObject()->GetComponent<PlayerController>();
    hp = kBaseHealth + (levelHealth - 1.0f) + healthBonus;
    hpCurrent = hp;
    if (_playerController)
        _playerController->speed =
            kBaseSpeed + (levelSpeed - 1.0f) * kSpeedPerLevel + speedBonus * kBaseSpeed / 100.0f;
    CheckHpCurrent();
}

Routine PlayerManager::StatInit() {
    const StatUpgradeData* damageRow =
        co_await UpgradeStats::GetData(PlayerPrefs::GetInt(Variable::DamgeStatPlayerPlaypref, 1));
    if (damageRow) damage = damageRow->damage;
    const StatUpgradeData* fireRateRow =
        co_await UpgradeStats::GetData(PlayerPrefs::GetInt(Variable::FireRateStatPlayerPlaypref, 1));
    if (fireRateRow) speedFire = fireRateRow->fireRate;
    hpCurrent = hp;
    CheckHpCurrent();
}

void PlayerManager::UpdateStatAfterUpgrade() { StartRoutine(UpdateStatAfterUpgradeCor()); }

Routine PlayerManager::UpdateStatAfterUpgradeCor() {
    const GunStatsData* row = co_await GunStats::GetData(1);
    if (!row) co_return;
    damage = row->damage;
    speedFire = row->fireRate;
}

} // namespace fw
