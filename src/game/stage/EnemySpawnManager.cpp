/*
 * Runs a stage from its wave table to its reward. StartStage checks and loads the rows, adds their
 * enemies to AmountEnemy, splits each row over the spawn points and starts one SpawnCor routine
 * per share. CheckEnemyCount takes one enemy off that count, and at zero it pays the reward, saves
 * progress and sets up the next stage. The HUD and other systems are reached through optional
 * GameSeams callbacks, so each is tested before it is called. Both tasks can outlive the
 * component, which is why they check for it after waiting.
 */
#include "game/stage/EnemySpawnManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/stage/GameManager.h"
#include "game/stage/SpawnEnemy.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

constexpr int kLastStage = 50;

bool IsBossStage(int stage) {
    return stage == 10 || stage == 30 || stage == 50;
}

} // namespace

// Returns one count per point, adding up to `amount` when both arguments are positive. Seven
// enemies over three points give 2, 2, 3; two over three give 1, 1, 0. With no points the result
// is empty, and with no enemies it is all zeros.
std::vector<int> EnemySpawnManager::SplitRow(int amount, int points) {
    std::vector<int> counts(static_cast<size_t>(std::max(points, 0)), 0);
    if (points <= 0 || amount <= 0)
        return counts;
    if (amount >= points) {
        std::fill(counts.begin(), counts.end(), amount / points);
        // The last point takes the whole remainder, so the shares still add up to the row's
        // amount.
        counts.back() += amount % points;
    } else {
        std::fill(counts.begin(), counts.begin() + amount, 1);
    }
    return counts;
}

bool EnemySpawnManager::CanSpawnKind(int kind) {
    if (!PoolEnemy::ins)
        return false;
    const auto& templates = PoolEnemy::ins->enemyTemplates;
    // Kinds count from 1 and templates from 0, so kind 3 needs a filled slot at index 2. The range
    // test must come before the lookup.
    return kind >= 1 && kind <= static_cast<int>(templates.size()) && static_cast<bool>(templates[kind - 1]);
}

void EnemySpawnManager::Awake() {
    ins = this;
    PlayerPrefs::SetInt(Variable::ModePlaying, 1);
    PlayerPrefs::Save();
    inspect_.Field("EnemySpawnManager.AmountEnemy", [this] { return AmountEnemy; });
    inspect_.Field("EnemySpawnManager.coinAdd", [this] { return coinAdd; });
    inspect_.Field("EnemySpawnManager.gemAdd", [this] { return gemAdd; });
    inspect_.Field("EnemySpawnManager.spawnPoints", [this] { return listSpawnEnemy.size(); });
    inspect_.Call("EnemySpawnManager.StartStage", [this] { StartStage(); });
}

void EnemySpawnManager::Start() {
    auto& seams = GameSeams::Get();
    // The music switch counts as on when it has never been saved.
    if (PlayerPrefs::GetInt(Variable::IsMusic, 1) == 1 && seams.music) {
        seams.music("beforePlaySound", true);
        seams.music("playBossSound", false);
    }
    int s = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
    // Restores the buttons that earlier progress has unlocked: inventory from stage 3, missions
    // from stage 6. CheckEnemyCount shows the same buttons at the moment those stages are reached.
    if (s >= 3) {
        if (seams.showBtnInvetory)
            seams.showBtnInvetory(true);
        if (s > 5 && seams.showBtnMission)
            seams.showBtnMission();
    }
}

void EnemySpawnManager::OnDestroy() {
    // The registered callbacks hold `this`, so they are removed before the component goes away.
    inspect_.Clear();
    // Clears the pointer only if it is still this object's, so a newer manager that has already
    // replaced it stays registered.
    if (ins == this)
        ins = nullptr;
}

void EnemySpawnManager::RemoveSpawnPoint(SpawnEnemy* point) {
    std::erase(listSpawnEnemy, point);
}

void EnemySpawnManager::NotStarted() {
    if (auto& seams = GameSeams::Get(); seams.stageNotStarted)
        seams.stageNotStarted();
}

Task<> EnemySpawnManager::StartStage() {
    // Lets the coroutine notice that the component was destroyed during a wait. Test it after each
    // co_await before touching a member; the failure branches ahead of those tests use only locals
    // and static calls.
    Ref<EnemySpawnManager> self(this);
    int s = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
    // A table the game cannot play (a reach past the map, a billion enemies) is
    // refused here, before anything of the stage has begun.
    if (std::string problem = co_await FirstUnplayableTable(); !problem.empty()) {
        Log::Error("EnemySpawnManager: stage " + std::to_string(s) + " not started: " + problem);
        NotStarted();
        co_return;
    }
    if (!self)
        co_return;
    // Reset only after the tables have passed, so a refused start leaves the previous count as it
    // was.
    AmountEnemy = 0;
    std::vector<SpawnLogicData> rows;
    try {
        rows = co_await SpawnLogic::GetListData(s);
    } catch (const TaskError& e) {
        Log::Error(std::string("EnemySpawnManager: the wave table did not load: ") + e.what());
        NotStarted();
        co_return;
    }
    if (!self)
        co_return;
    if (rows.empty()) {
        Log::Error("EnemySpawnManager: stage " + std::to_string(s) + " has no wave rows; nothing spawns");
        NotStarted();
        co_return;
    }
    if (listSpawnEnemy.empty()) {
        Log::Error("EnemySpawnManager: no spawn point in play; stage " + std::to_string(s) + " cannot start");
        NotStarted();
        co_return;
    }
    for (const SpawnLogicData& row : rows) {
        if (!CanSpawnKind(row.enemyID)) {
            // Counting enemies that can never appear would make the stage unwinnable.
            Log::Error("EnemySpawnManager: stage " + std::to_string(s) + " wants enemy kind " +
                       std::to_string(row.enemyID) + ", which has no template; its row is skipped");
            continue;
        }
        // Counted before the row's routines start, so the count cannot reach zero while enemies of
        // this row are still waiting to appear.
        AmountEnemy += row.enemyAmount;
        // The split is fixed by the points in play when the row is reached.
        std::vector<SpawnEnemy*> points = listSpawnEnemy;
        std::vector<int> counts = SplitRow(row.enemyAmount, static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            if (counts[i] <= 0)
                continue;
            Ref<SpawnEnemy> point(points[i]);
            try {
                // The returned data is not used here. The wait lets the enemy table load before
                // the spawning starts, and a failed load is logged without stopping the row.
                co_await EnemyStats::GetData(row.enemyID);
            } catch (const TaskError& e) {
                Log::Error(std::string("EnemySpawnManager: the enemy table did not load: ") + e.what());
            }
            if (!self)
                co_return;
            if (point)
                StartRoutine(SpawnCor(point.Get(), row, counts[i]));
        }
    }
}

// The row is passed by value because the routine goes on running after StartStage's loop has moved
// on. The first enemy comes after `time`, the others `spawnDelay` apart.
Routine EnemySpawnManager::SpawnCor(SpawnEnemy* point, SpawnLogicData row, int count) {
    Ref<SpawnEnemy> target(point);
    co_await Wait(row.time);
    while (count > 0) {
        // A point taken out of play mid-stage (its side became a passage) stops
        // spawning, but the stage already counts its enemies: a point still in
        // play releases them instead, so the stage can still be won.
        SpawnEnemy* from = target.Get();
        // The point is looked up again for each enemy, since it may leave play between two of
        // them. The first listed point stands in; if the list is empty, the original point carries
        // on as long as it exists.
        if (!from || std::find(listSpawnEnemy.begin(), listSpawnEnemy.end(), from) == listSpawnEnemy.end())
            from = listSpawnEnemy.empty() ? from : listSpawnEnemy.front();
        if (from)
            from->CreateEnemy(row.enemyID, row.health, row.damage, row.speed, row.coin, row.gem);
        co_await Wait(row.spawnDelay);
        --count;
    }
}

Task<> EnemySpawnManager::CheckEnemyCount() {
    Ref<EnemySpawnManager> self(this);
    --AmountEnemy;
    // Only the call that lands exactly on zero ends the stage, so the reward below is paid once
    // per count-down.
    if (AmountEnemy != 0)
        co_return;

    auto& seams = GameSeams::Get();
    if (seams.expiredTryGun)
        seams.expiredTryGun();
    MissionManager::IncreaseStatMission(Variable::FinishLevelAchievement);
    if (PlayerPrefs::GetInt(Variable::IsAddAI, 0) == 1 && seams.checkTimeAI)
        seams.checkTimeAI();
    if (seams.endTurn)
        seams.endTurn();

    int s = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
    // Stays null if the load fails or there is no row. The reward is then zero, but the stage
    // still counts as finished and progress moves on.
    const SpawnLogicData* first = nullptr;
    try {
        first = co_await SpawnLogic::GetData(s);
    } catch (const TaskError& e) {
        Log::Error(std::string("EnemySpawnManager: the wave table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    if (!first)
        Log::Error("EnemySpawnManager: stage " + std::to_string(s) + " has no wave row; no stage reward");
    // The reward is twice the figure in the row: a value of 5 pays 10.
    gemAdd = first ? 2.0f * first->gemRewad : 0.0f;
    coinAdd = first ? 2.0f * first->coinRewardFix : 0.0f;

    // The new balances start from the saved ones, then go to GameManager, the HUD and the save, so
    // the three agree.
    float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + gemAdd;
    float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + coinAdd;
    if (GameManager::ins) {
        GameManager::ins->coinCurrent = coins;
        GameManager::ins->gemCurrent = gems;
    }
    if (seams.updateGem)
        seams.updateGem(gems);
    if (seams.updateCoin)
        seams.updateCoin(coins);
    PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
    PlayerPrefs::Save();
    PlayerPrefs::SetFloat(Variable::CoinEarnedAmount,
                          PlayerPrefs::GetFloat(Variable::CoinEarnedAmount, 0.0f) + coinAdd);
    PlayerPrefs::SetFloat(Variable::GemEarnedAmount, PlayerPrefs::GetFloat(Variable::GemEarnedAmount, 0.0f) + gemAdd);
    PlayerPrefs::Save();

    if (seams.showEfxVictory)
        seams.showEfxVictory(s);
    if (s == 1 && seams.showTutBuildBase)
        seams.showTutBuildBase();
    // From here on `s` is the stage to play next, while the checks above used the one just
    // finished. After stage 50 it does not advance, so the steps below run for stage 50 again.
    if (s < kLastStage) {
        ++s;
        PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, s);
        PlayerPrefs::Save();
        if (seams.checkStageCurrent)
            seams.checkStageCurrent();
        Config::currLevel = s;
    }
    // Finishing stage 10 or 30 moves on to the next theme: from theme 1, reaching stage 11 gives 2
    // and reaching stage 31 gives 3.
    if (s == 11 || s == 31) {
        Log::Info("next theme");
        int theme = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1) + 1;
        PlayerPrefs::SetInt(Variable::ThemeCurrent, theme);
        PlayerPrefs::Save();
        Log::Info("ThemeCurrent " + std::to_string(theme));
    }
    if (s == 8 && seams.showAddAIBtn)
        seams.showAddAIBtn();

    std::vector<SpawnLogicData> next;
    try {
        next = co_await SpawnLogic::GetListData(s);
    } catch (const TaskError& e) {
        Log::Error(std::string("EnemySpawnManager: the wave table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    if (next.empty()) {
        Log::Error("EnemySpawnManager: stage " + std::to_string(s) + " has no wave rows");
    } else if (seams.setModeCurrent) {
        int wave = next.front().wave;
        // The first row's wave number picks the mode shown: 0 gives mode 1, -1 gives mode 2, and
        // any other number gives mode 0.
        seams.setModeCurrent(wave == 0 ? 1 : wave == -1 ? 2 : 0);
    }

    // These unlocks test for equality, so each shows on arrival at its stage: finishing stage 8
    // makes `s` 9 and unlocks survival mode.
    if (IsBossStage(s) && seams.showBtnPlayBoss)
        seams.showBtnPlayBoss();
    if (s == 3 && seams.showBtnInvetory)
        seams.showBtnInvetory(true);
    if (s == 6 && seams.showBtnMission)
        seams.showBtnMission();
    if (s == 7 && seams.showBtnFixAll)
        seams.showBtnFixAll(true);
    if (s == 9 && seams.showUnlockModeSurvival)
        seams.showUnlockModeSurvival();
    if (s == 15 && seams.showUnlockModeArena)
        seams.showUnlockModeArena();
}

} // namespace fw
