/*
 * Runs a survival game as a loop of waves. SpawnWaveEnemy loads the table rows of the current
 * wave, counts their enemies and starts one routine per row, which takes enemies from the pool and
 * sets them on the player. Each loss reaches CheckEnemyCurrent through a seam; at zero the wave
 * number goes up and the upgrade panel opens, and closing that panel calls SpawnWaveEnemy again.
 * Beside the loop, pickups are spawned with a flag per kind, and enemies that stray are put back
 * near the player.
 */
#include "game/modes/Survival.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/GameSeams.h"
#include "game/base/HealthItem.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/modes/SurvivalUI.h"
#include "game/player/GunController.h"
#include "game/player/PlayerManager.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"
#include "game/ui/indicators/TargetIndicator.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

constexpr int kModeSurvival = 3;
constexpr float kAheadDistance = 3.0f;
constexpr float kBarWidth = 240.0f;
constexpr float kBarIconHeight = 18.0f;

// Kinds count from 1, so kind 1 is templates[0]. A kind whose slot holds no template cannot be
// spawned either.
bool CanSpawnKind(int kind) {
    if (!PoolEnemy::ins) return false;
    const auto& templates = PoolEnemy::ins->enemyTemplates;
    return kind >= 1 && kind <= static_cast<int>(templates.size()) && static_cast<bool>(templates[kind - 1]);
}

} // namespace

// ---- ModeSurvivorManaager ----

void ModeSurvivorManaager::Awake() {
    ins = this;
    PlayerPrefs::SetInt(Variable::ModePlaying, kModeSurvival);
    PlayerPrefs::Save();
    auto& s = GameSeams::Get();
    // Other code reaches the run through these seams. The handlers capture this, so OnDestroy has
    // to empty them before the object is gone.
    seams_.Fill(s.survivalSpawnItem, [this](int type, const glm::vec3& at) { SpawnItem(type, at.x, at.y, at.z); });
    seams_.Fill(s.survivalIsExistItemHealth, [this] { return isExistItemHealth; });
    seams_.Fill(s.survivalIsExistItemBoomb, [this] { return isExistItemBoomb; });
    seams_.Fill(s.survivalSetItemHealth, [this](bool exists) { isExistItemHealth = exists; });
    seams_.Fill(s.survivalSetItemBoomb, [this](bool exists) { isExistItemBoomb = exists; });
    seams_.Fill(s.setOffItemIndicator, [](GameObject* item) {
        if (auto* i = item ? item->GetComponent<ItemSurvival>() : nullptr) i->SetOffItemIndicator();
    });
    seams_.Fill(s.healthItemHelath, [](GameObject* item) {
        if (auto* h = item ? item->GetComponent<HealthItem>() : nullptr) h->Helath();
    });
    inspect_.Field("ModeSurvivorManaager.levelDamege", [this] { return levelDamege; });
    inspect_.Field("ModeSurvivorManaager.levelFirerate", [this] { return levelFirerate; });
    inspect_.Field("ModeSurvivorManaager.levelHealth", [this] { return levelHealth; });
    inspect_.Field("ModeSurvivorManaager.levelSpeed", [this] { return levelSpeed; });
    inspect_.Field("ModeSurvivorManaager.isExistItemHealth", [this] { return isExistItemHealth; });
    inspect_.Field("ModeSurvivorManaager.isExistItemBoomb", [this] { return isExistItemBoomb; });
    // The weapon set's in-mode bonuses, which the upgrades raise.
    inspect_.Field("GunController.damageAdd", [] { return GunController::ins ? GunController::ins->damageAdd : 0.0f; });
    inspect_.Field("GunController.fireRateAdd",
                   [] { return GunController::ins ? GunController::ins->fireRateAdd : 0.0f; });
    inspect_.Call("ModeSurvivorManaager.SpawnHealthItemAhead", [this] { SpawnHealthItemAhead(); });
    inspect_.Call("ModeSurvivorManaager.SpawnBombItemAhead", [this] { SpawnBombItemAhead(); });
}

void ModeSurvivorManaager::Start() {
    levelDamege = levelFirerate = levelHealth = levelSpeed = 1;
    modes::StartModeMusic();
}

void ModeSurvivorManaager::OnDestroy() {
    inspect_.Clear();
    seams_.Empty();
    // Cleared only when it still points here, so an instance that has taken over in the meantime
    // keeps its place.
    if (ins == this) ins = nullptr;
}

GameObject* ModeSurvivorManaager::SpawnItem(int type, float x, float y, float z) {
    const Template& t = type == 0 ? itemBoombTemplate : itemHealthTemplate;
    if (!t) {
        Log::Error("ModeSurvivorManaager: no template for the " + std::string(type == 0 ? "bomb" : "health") + " item");
        return nullptr;
    }
    GameObject* item = t.Instantiate(*scene());
    item->transform.SetPosition({x, y, z});
    item->transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    item->SetActive(true);
    (type == 0 ? isExistItemBoomb : isExistItemHealth) = true;
    if (auto* survival = item->GetComponent<ItemSurvival>(); survival && ItemIndicatorsUI::ins)
        survival->Itemindicator = ItemIndicatorsUI::ins->AddTargetIndicator(item, type);
    return item;
}

void ModeSurvivorManaager::SpawnAhead(int type) {
    if (!Player || (type == 0 ? isExistItemBoomb : isExistItemHealth)) return;
    glm::vec3 forward = Player->transform.forward();
    // Only the heading counts, so the item lands level with the ground. A character looking
    // straight up or down leaves almost no length to normalize, and dividing by it would give NaN;
    // +z is used then.
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 at = Player->transform.position() + kAheadDistance * forward;
    SpawnItem(type, at.x, 0.0f, at.z);
}

void ModeSurvivorManaager::SpawnHealthItemAhead() { SpawnAhead(1); }
void ModeSurvivorManaager::SpawnBombItemAhead() { SpawnAhead(0); }

// ---- SpawnSurvivorManger ----

void SpawnSurvivorManger::Awake() {
    ins = this;
    seams_.Fill(GameSeams::Get().survivalCheckEnemyCurrent, [this] { CheckEnemyCurrent(); });
    inspect_.Field("SpawnSurvivorManger.waveCurrent", [this] { return waveCurrent; });
    inspect_.Field("SpawnSurvivorManger.AmountEnemy", [this] { return AmountEnemy; });
    inspect_.Field("SpawnSurvivorManger.totalEnemy", [this] { return totalEnemy; });
    inspect_.Field("SpawnSurvivorManger.speedAdd", [this] { return speedAdd; });
    inspect_.Field("SpawnSurvivorManger.healthAdd", [this] { return healthAdd; });
}

void SpawnSurvivorManger::Start() {
    waveCurrent = 1;
    SpawnWaveEnemy();
}

void SpawnSurvivorManger::OnDestroy() {
    inspect_.Clear();
    seams_.Empty();
    if (ins == this) ins = nullptr;
}

// Starts the wave in waveCurrent. The toughness is built on the previous wave's, so a second call
// for the same wave past the table would raise it twice.
Task<> SpawnSurvivorManger::SpawnWaveEnemy() {
    // The object can be destroyed while the table loads; this reference tells after the wait
    // whether its members may still be touched.
    Ref<SpawnSurvivorManger> self(this);
    int wave = waveCurrent;
    if (UISurvivalManager::ins) UISurvivalManager::ins->ShowWave(wave);
    // With both counts at zero the bar shows full, and CheckEnemyCurrent ignores reports until the
    // new rows are counted.
    AmountEnemy = 0.0f;
    totalEnemy = 0.0f;
    ShowProgress();
    modes::Toughness t = modes::NextToughness(wave, {speedAdd, healthAdd});
    speedAdd = t.speedAdd;
    healthAdd = t.healthAdd;
    std::vector<LogicSpawnSurvivalData> rows;
    try {
        // If loading fails, rows stays empty and the wave ends below like one with nothing to
        // spawn.
        rows = co_await LogicSpawnSurvival::GetListData(modes::TableWaveOf(wave));
    } catch (const TaskError& e) {
        Log::Error(std::string("SpawnSurvivorManger: the survival wave table did not load: ") + e.what());
    }
    if (!self) co_return;
    int index = 0;
    for (const LogicSpawnSurvivalData& row : rows) {
        ++index;
        std::string where = "survival wave " + std::to_string(wave) + " row " + std::to_string(index);
        // Rows that cannot spawn are dropped before they are counted. Counting them would leave
        // enemies that nobody can kill, and the wave would stay open.
        if (row.direction < 0 || row.direction >= static_cast<int>(listDirection.size()) ||
            !listDirection[static_cast<size_t>(row.direction)]) {
            Log::Error("SpawnSurvivorManger: " + where + ": direction " + std::to_string(row.direction) +
                       " has no anchor in the scene; the row is left out");
            continue;
        }
        if (!CanSpawnKind(row.enemyId)) {
            Log::Error("SpawnSurvivorManger: " + where + ": enemy kind " + std::to_string(row.enemyId) +
                       " has no template; the row is left out");
            continue;
        }
        if (row.amount <= 0) continue;
        // The whole row is counted up front, not as its enemies appear, so killing the first ones
        // quickly cannot end the wave while others are still due.
        AmountEnemy += static_cast<float>(row.amount);
        totalEnemy += static_cast<float>(row.amount);
        StartRoutine(RowCor(row));
    }
    // A wave with nothing to spawn is over at once, so the run never waits on it.
    if (totalEnemy <= 0.0f) WaveCleared();
}

// The row is taken by value because the routine keeps running after SpawnWaveEnemy has returned
// and its vector is gone. Rows overlap in time, each on its own start and random delays.
Routine SpawnSurvivorManger::RowCor(LogicSpawnSurvivalData row) {
    co_await Wait(row.timeStart);
    for (int i = 0; i < row.amount; ++i) {
        SpawnOne(row);
        co_await Wait(Random::Range(row.timeDelayMin, row.timeDelayMax));
    }
}

void SpawnSurvivorManger::SpawnOne(const LogicSpawnSurvivalData& row) {
    GameObject* enemy = PoolEnemy::ins ? PoolEnemy::ins->GetPoolEnenyList(row.enemyId) : nullptr;
    auto* e = enemy ? enemy->GetComponent<EnemyComponent>() : nullptr;
    if (!e) {
        // Counted but never made: let it go, or the wave could not end.
        CheckEnemyCurrent();
        return;
    }
    glm::vec3 anchor = listDirection[static_cast<size_t>(row.direction)]->transform.position();
    // Placed before it is switched on, so the enemy does not become active at the spot where its
    // last life ended.
    enemy->transform.SetPosition(modes::SurvivalSpawnPoint(anchor, row.direction));
    enemy->SetActive(true);
    // A pooled enemy still carries its last life's numbers, so they are written anew before
    // SpawnInit and AttackPlayer. A row health of 100 with healthAdd 1.2 gives 120, and a row
    // speed of 2 with speedAdd 0.3 gives 2.3.
    e->hp = row.health * healthAdd;
    e->damageEnemy = row.damage;
    e->speed = speedAdd + row.speed;
    if (e->agent) e->agent->speed = e->speed;
    e->coin = row.rewardCoin;
    e->gem = row.rewardGem;
    e->id = row.enemyId;
    e->SpawnInit();
    e->AttackPlayer();
}

void SpawnSurvivorManger::ShowProgress() {
    // The bar shows what is left: 4 of 10 enemies give 0.4 and put the icon at x = 96. No total
    // counts as full, which also avoids dividing by zero.
    float fraction = totalEnemy > 0.0f ? AmountEnemy / totalEnemy : 1.0f;
    if (UISurvivalManager::ins) UISurvivalManager::ins->ShowProgress(fraction, kBarWidth * fraction, kBarIconHeight);
}

void SpawnSurvivorManger::CheckEnemyCurrent() {
    // A report that comes after the last enemy must not end the wave again, as that would skip a
    // wave number. The count moves in whole steps, so the comparison with zero below is exact.
    if (AmountEnemy <= 0.0f) return;
    AmountEnemy -= 1.0f;
    ShowProgress();
    if (AmountEnemy == 0.0f) WaveCleared();
}

void SpawnSurvivorManger::WaveCleared() {
    // Raised before the panel opens, because closing the panel starts whatever wave is set here.
    ++waveCurrent;
    // The player is flagged as dead while the choice is open; UISurvivalManager::CloseUpgrade
    // takes the flag back.
    if (PlayerManager::ins) PlayerManager::ins->isDie = true;
    if (UISurvivalManager::ins) UISurvivalManager::ins->ShowUpgrade();
}

// ---- EnemyModeSurvivor ----

void EnemyModeSurvivor::OnEnable() {
    if (!Player && ModeSurvivorManaager::ins) Player = ModeSurvivorManaager::ins->Player;
    // Routines stop with the object, so each life of a pooled enemy starts its own.
    StartRoutine(KeepNearCor());
}

Routine EnemyModeSurvivor::KeepNearCor() {
    while (true) {
        // The wait comes first, so an enemy gets a second at its spawn point before it can be
        // moved.
        co_await Wait(1.0);
        KeepNear();
    }
}

void EnemyModeSurvivor::KeepNear() {
    if (!Player) return;
    auto* enemy = gameObject()->GetComponent<EnemyComponent>();
    // A dead enemy stays where it fell.
    if (enemy && enemy->isDie) return;
    auto to = modes::KeepNearPlayer(transform().position(), Player->transform.position());
    if (!to) return;
    if (ModeSurvivorManaager::ins) {
        float bound = ModeSurvivorManaager::ins->fieldBound;
        // The point beside the player can lie beyond the wall. With a bound of 20 and the player
        // at x = 18, an enemy at x = 5 would go to x = 25 and is held at 20.
        to->x = std::clamp(to->x, -bound, bound);
        to->z = std::clamp(to->z, -bound, bound);
    }
    // The agent owns the enemy's place on the navmesh: moving the transform alone would be undone.
    NavMeshAgent* agent = enemy ? enemy->agent : gameObject()->GetComponent<NavMeshAgent>();
    // Without an enabled agent, or when the warp is refused, the transform is all that can be
    // moved.
    if (!agent || !agent->enabled() || !agent->Warp(*to)) transform().SetPosition(*to);
}

// ---- ItemSurvival ----

void ItemSurvival::SetOffItemIndicator() {
    // An indicator switched off with all the others may already point at something else.
    if (!Itemindicator || Itemindicator->target.Get() != gameObject()) {
        Itemindicator = nullptr;
        return;
    }
    Itemindicator->SetOff();
    Itemindicator = nullptr;
}

} // namespace fw
