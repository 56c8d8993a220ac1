/*
 * Runs one turret: restores its built state, reads damage and firing interval from the upgrade
 * table, and shoots at enemies in its trigger volume. The trigger callbacks keep enemyCanFireList,
 * TargetCor turns that list into Target, and Update turns Target into the canShoot flag that
 * starts and ends ShootCor. The table arrives asynchronously, so the scene's stats apply until
 * UpdateStats has finished.
 */
#include "game/base/CastleDefence.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/base/TowerManager.h"
#include "game/data/ObjectPool.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/projectile/Bullet.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

constexpr double kRepick = 0.02;
constexpr float kFade = 0.1f;
constexpr float kShotForce = 700.0f;
constexpr float kAimLift = 0.5f;
constexpr float kTurnRate = 10.0f;

std::string Key(const char* prefix, int id) { return prefix + std::to_string(id); }

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// Holds the level to this column's own length, which need not match the cost column: level 4 in a
// column of three values reads index 2. An empty column gives 0.
float At(const std::vector<float>& values, int level) {
    if (values.empty()) return 0.0f;
    return values[std::clamp(level, 0, static_cast<int>(values.size()) - 1)];
}

} // namespace

GameObject* CastleDefence::PickNearest(const std::vector<GameObject*>& list, const glm::vec3& from) {
    if (list.empty()) return nullptr;
    GameObject* pick = list.back();
    float best = glm::distance(pick->transform.position(), from);
    for (GameObject* e : list) {
        float d = glm::distance(e->transform.position(), from);
        if (d < best) {
            best = d;
            pick = e;
        }
    }
    return pick;
}

// Levels count from 0, so a row with five costs has top level 4, and a stored 7 is reported and
// read as 4. The stored value is not rewritten. Without a row or costs there is no top, and only
// negatives are raised to 0.
int CastleDefence::StoredLevel(int turret, const UpgradeTowerData* row) {
    int level = PlayerPrefs::GetInt(Key(Variable::LevelTower, turret), 0);
    if (!row || row->cost.empty()) return std::max(level, 0);
    int top = static_cast<int>(row->cost.size()) - 1;
    if (level > top || level < 0) {
        Log::Warn("CastleDefence" + std::to_string(turret) + ": stored level " + std::to_string(level) +
                  " is outside its table; level " + std::to_string(std::clamp(level, 0, top)) + " is used");
        level = std::clamp(level, 0, top);
    }
    return level;
}

void CastleDefence::Awake() {
    CheckState(PlayerPrefs::GetInt(Key(Variable::Castle, id), 0) != 0);
}

void CastleDefence::OnDestroy() {
    // TowerManager holds raw pointers to turrets, so this one is removed from both places before
    // it goes.
    if (auto* tm = TowerManager::ins) {
        std::erase(tm->lisCastleDefence, this);
        if (tm->castleDefence == this) tm->castleDefence = nullptr;
    }
}

// Serves loading as well as building. True stores the flag and lists the turret, with no second
// entry on a repeated call. False changes the turret's own state but leaves the stored flag and
// TowerManager's list as they were.
void CastleDefence::CheckState(bool build) {
    enemyCanFireList.clear();
    if (build) {
        PlayerPrefs::SetInt(Key(Variable::Castle, id), 1);
        PlayerPrefs::Save();
        if (auto* tm = TowerManager::ins)
            if (std::find(tm->lisCastleDefence.begin(), tm->lisCastleDefence.end(), this) == tm->lisCastleDefence.end())
                tm->lisCastleDefence.push_back(this);
    }
    isBuild = build;
    if (castle) castle->SetActive(build);
    if (PosBuilder) PosBuilder->SetActive(!build);
    // Only a built turret below its top level has anything to sell on its upgrade spot.
    if (posUpgrade) posUpgrade->SetActive(build && !isMaxLevel);
}

void CastleDefence::Start() {
    UpdateStats();
    StartRoutine(TargetCor());
    StartRoutine(CheckMaxLevelCor());
}

Task<> CastleDefence::UpdateStats() {
    Ref<CastleDefence> self(this);
    const std::vector<UpgradeTowerData>* rows = nullptr;
    try {
        rows = co_await UpgradeTowerStats::GetListData();
    } catch (const TaskError& e) {
        Log::Error(std::string("CastleDefence: the tower upgrade table did not load: ") + e.what());
        co_return;
    }
    // The turret can be destroyed while the task waits for the table, so no member may be touched
    // before this test.
    if (!self) co_return;
    if (id < 1 || id > static_cast<int>(rows->size())) {
        Log::Error("CastleDefence" + std::to_string(id) + ": the tower upgrade table has no row for it; it keeps "
                   "its scene stats and sells nothing");
        co_return;
    }
    // Ids count from 1 and rows from 0: turret 1 reads the first row.
    const UpgradeTowerData& row = (*rows)[id - 1];
    int level = StoredLevel(id, &row);
    damage = At(row.damage, level);
    // The table value is not in seconds: 10 gives 0.3 - 0.15 = 0.15 s between shots, and 0 gives
    // 0.3 s.
    fireRate = IntervalOf(At(row.fireRate, level));
    if (textBuild) textBuild->text = row.cost.empty() ? std::string() : FormatNumber(row.cost[0]);
}

Routine CastleDefence::CheckMaxLevelCor() {
    co_await Wait(0.2);
    co_await WaitUntil([] { return TowerManager::ins && !TowerManager::ins->listUpgradeTowerData.empty(); });
    listUpgradeTowerData = TowerManager::ins->listUpgradeTowerData;
    if (id < 1 || id > static_cast<int>(listUpgradeTowerData.size())) co_return;
    const UpgradeTowerData& row = listUpgradeTowerData[id - 1];
    // The top level is the last cost index. With five costs, level 4 gives 5 <= 5 and is the top,
    // while level 3 gives 5 <= 4 and is not. An empty cost column also counts as the top.
    if (static_cast<int>(row.cost.size()) <= StoredLevel(id, &row) + 1) {
        HidePosUpgrade(false);
        isMaxLevel = true;
    }
}

// True shows the spot and false hides it.
void CastleDefence::HidePosUpgrade(bool show) {
    if (posUpgrade) posUpgrade->SetActive(show);
}

void CastleDefence::EfxBuild() {
    StopRoutine(efxCor_);
    efxCor_ = StartRoutine(EfxBuildCor());
}

Routine CastleDefence::EfxBuildCor() {
    if (efxBuild) efxBuild->SetActive(true);
    co_await Wait(1.0);
    if (efxBuild) efxBuild->SetActive(false);
}

void CastleDefence::UpgradeAnim() {
    // Stopping the earlier run keeps its late steps from showing the castle or the spot in the
    // middle of the new one.
    StopRoutine(upgradeCor_);
    upgradeCor_ = StartRoutine(UpgradeAnimCor());
}

Routine CastleDefence::UpgradeAnimCor() {
    EfxBuild();
    if (castle) castle->SetActive(false);
    HidePosUpgrade(false);
    co_await Wait(0.1);
    if (castle) castle->SetActive(true);
    co_await Wait(1.0);
    // Read after the waits, so a top level reached during them leaves the spot hidden.
    if (!isMaxLevel) HidePosUpgrade(true);
}

// Reacting to stay lets an enemy that was already inside be listed after the turret is built or
// the list is cleared.
void CastleDefence::OnTriggerStay(Collider* other) {
    if (!isBuild) return;
    GameObject* o = other->gameObject();
    if (!o->CompareTag(Variable::TagEnemy)) return;
    if (std::find(enemyCanFireList.begin(), enemyCanFireList.end(), o) == enemyCanFireList.end())
        enemyCanFireList.push_back(o);
}

// No tag test: a dying enemy is untagged before its collider goes off.
void CastleDefence::OnTriggerExit(Collider* other) {
    std::erase(enemyCanFireList, other->gameObject());
}

// Holds each pick for 0.02 s, then drops it and picks again, so Target follows whichever enemy is
// nearest now. Readers must expect a null Target between picks even while the list has entries.
Routine CastleDefence::TargetCor() {
    enemyCanFireList.clear();
    while (true) {
        if (enemyCanFireList.empty()) {
            Target = nullptr;
            co_await EndOfFrame();
            continue;
        }
        Target = PickNearest(enemyCanFireList, transform().position());
        co_await Wait(kRepick);
        Target = nullptr;
        co_await EndOfFrame();
    }
}

bool CastleDefence::PlayerDead() const {
    auto& dead = GameSeams::Get().isPlayerDead;
    return dead && dead();
}

void CastleDefence::Fade(const char* state) {
    if (animatorBot) animatorBot->CrossFadeInFixedTime(state, kFade);
}

void CastleDefence::Update() {
    if (!isBuild) return;
    bool dead = PlayerDead();
    if (Target && dead) {
        // Besides readying the next run, this makes the loop in ShootCor fail its condition at its
        // next step.
        canShoot = true;
        Fade(Variable::AnimIdle);
    }
    if (Target && !dead && canShoot) {
        canShoot = false;
        Fade(Variable::AnimAK47Fire);
        // One firing routine at a time: one still waiting would fire beside the new one.
        StopRoutine(shootCor_);
        // Damage and interval are copied here, so a run in progress keeps them and new stats apply
        // from the next start.
        shootCor_ = StartRoutine(ShootCor(damage, fireRate, kShotForce, akShootPosOrigin));
    }
    if (!Target) {
        if (!canShoot) Fade(Variable::AnimIdle);
        canShoot = true;
    }
}

Routine CastleDefence::ShootCor(float shotDamage, float interval, float force, GameObject* muzzle) {
    double since = Time::time - lastShot_;
    // With an interval of 0.3 s and the last shot 0.1 s ago, this waits 0.2 s. lastShot_ starts
    // far in the past, so the first run fires at once.
    if (since < interval) co_await Wait(interval - since);
    while (!canShoot && !PlayerDead()) {
        // The pick is let go for an instant between two picks; a step that wakes in that
        // instant aims at the enemy the next pick takes, rather than skipping its shot.
        GameObject* aim = Target ? Target : PickNearest(enemyCanFireList, transform().position());
        if (aim) ShootOnce(aim, shotDamage, force, muzzle);
        co_await Wait(interval);
    }
}

void CastleDefence::ShootOnce(GameObject* target, float shotDamage, float force, GameObject* muzzle) {
    glm::vec3 aim = target->transform.position();
    GameObject* gunner = bot ? bot : gameObject();
    // Dropping the height keeps the gunner from tilting. An enemy straight above or below then
    // leaves a zero vector, which has no direction to look along, hence the length test.
    glm::vec3 look = Flat(aim - gunner->transform.position());
    if (glm::dot(look, look) > 1e-12f) {
        // One step per shot, not a full turn: a 0.02 s frame covers a fifth of the remaining
        // angle, and one of 0.1 s or more covers all of it.
        float t = std::clamp(Time::deltaTime * kTurnRate, 0.0f, 1.0f);
        gunner->transform.SetRotation(glm::slerp(gunner->transform.rotation(), LookRotation(look), t));
    }
    // Stamped before the pool is asked, so a step that gets no bullet still counts towards the
    // interval.
    lastShot_ = Time::time;
    if (!ObjectPool::ins) return;
    GameObject* shot = ObjectPool::ins->GetPooledBullet(0);
    if (!shot) return;
    glm::vec3 from = muzzle ? muzzle->transform.position() : gunner->transform.position();
    // A pooled bullet still has its old place and facing, so both are set before it is activated.
    shot->transform.SetPosition(from);
    glm::vec3 facing = aim - gunner->transform.position();
    if (glm::dot(facing, facing) > 1e-12f) shot->transform.SetRotation(LookRotation(facing));
    shot->SetActive(true);
    auto* bullet = shot->GetComponent<Bullet>();
    if (bullet) {
        bullet->damge = shotDamage;
        bullet->Fire();
    }
    ++shots;
    // The push runs from the muzzle to a point 0.5 above the target's position, while the facing
    // is measured from the gunner. Normalising keeps the force the same at any distance.
    glm::vec3 d = aim + glm::vec3(0.0f, kAimLift, 0.0f) - from;
    if (auto* body = shot->GetComponent<Rigidbody>(); body && glm::dot(d, d) > 1e-12f)
        body->AddForce(force * glm::normalize(d));
}

} // namespace fw
