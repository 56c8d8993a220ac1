/*
 * Plays an arena run from its first wave to its summary. The spawner loads a wave's rows, starts
 * one timed routine per row, and counts the wave's enemies down until none is left, which opens
 * the next wave or the summary. Kills reach the HUD by a separate callback that adds up the
 * earnings. The components find one another through static `ins` pointers, set in Awake and used
 * from Start on, and hand their callbacks to GameSeams. Showing the summary sets isEndGame, which
 * stops spawning.
 */
#include "game/modes/Arena.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/modes/ModeRules.h"
#include "game/stage/GameManager.h"
#include "game/ui/CountUp.h"
#include "game/ui/indicators/ShadowText.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <string>

namespace fw {
namespace {

// The value stored under Variable::ModePlaying for this mode.
constexpr int kModeArena = 2;
constexpr double kCountUpSeconds = 5.0;

// Kinds count from 1 and templates from 0: with ten templates kind 10 reads templates[9], while
// kinds 0 and 11 are refused before the list is indexed.
bool CanSpawnKind(int kind) {
    if (!PoolEnemy::ins) return false;
    const auto& templates = PoolEnemy::ins->enemyTemplates;
    return kind >= 1 && kind <= static_cast<int>(templates.size()) && static_cast<bool>(templates[kind - 1]);
}

// Also false when there is no GameArenaManager.
bool EndGame() { return GameArenaManager::ins && GameArenaManager::ins->isEndGame; }

void SetNumber(Text* t, float v) {
    if (t) t->text = FormatNumber(v);
}

} // namespace

// ---- GameArenaManager ----

void GameArenaManager::Awake() {
    ins = this;
    PlayerPrefs::SetInt(Variable::ModePlaying, kModeArena);
    PlayerPrefs::Save();
    inspect_.Field("GameArenaManager.isEndGame", [this] { return isEndGame; });
}

void GameArenaManager::Start() { modes::StartModeMusic(); }

void GameArenaManager::OnDestroy() {
    inspect_.Clear();
    // A newer instance may already have put itself in `ins`; its pointer must stay.
    if (ins == this) ins = nullptr;
}

// ---- SpawnEnemyArenaManager ----

void SpawnEnemyArenaManager::Awake() {
    ins = this;
    seams_.Fill(GameSeams::Get().arenaCheckEnemyCurrent, [this] { CheckEnemyCurrent(); });
    inspect_.Field("SpawnEnemyArenaManager.waveCurrent", [this] { return waveCurrent; });
    inspect_.Field("SpawnEnemyArenaManager.AmountEnemy", [this] { return AmountEnemy; });
}

void SpawnEnemyArenaManager::Start() { SpawnWave(); }

void SpawnEnemyArenaManager::OnDestroy() {
    // The registered lambdas hold a raw `this`, so they have to go before the component does.
    inspect_.Clear();
    seams_.Empty();
    if (ins == this) ins = nullptr;
}

Task<> SpawnEnemyArenaManager::SpawnWave() {
    // The component can be destroyed while the table loads; this reference is what tells the code
    // after the wait.
    Ref<SpawnEnemyArenaManager> self(this);
    int wave = waveCurrent;
    if (UIArenaManager::ins) UIArenaManager::ins->UpdateWaveText(wave);
    // With the count at 0, CheckEnemyCurrent ignores reports that come in during the load.
    AmountEnemy = 0;
    std::vector<LogicSpawnArenaData> rows;
    try {
        rows = co_await LogicSpawnArena::GetListData(wave);
    } catch (const TaskError& e) {
        // A failed load leaves `rows` empty, so the wave is treated as cleared and the run moves
        // on.
        Log::Error(std::string("SpawnEnemyArenaManager: the arena wave table did not load: ") + e.what());
    }
    // This test comes before members are touched again: the component may be gone, or the
    // character may have died during the load.
    if (!self || EndGame()) co_return;
    int index = 0;
    for (const LogicSpawnArenaData& row : rows) {
        ++index;
        std::string where = "arena wave " + std::to_string(wave) + " row " + std::to_string(index);
        if (row.doorID < 1 || row.doorID > static_cast<int>(listGate.size()) ||
            !listGate[static_cast<size_t>(row.doorID - 1)]) {
            Log::Error("SpawnEnemyArenaManager: " + where + ": gate " + std::to_string(row.doorID) +
                       " is not in the scene; the row is left out");
            // A skipped row adds nothing to AmountEnemy, so the wave does not wait for its
            // enemies.
            continue;
        }
        if (!CanSpawnKind(row.enemyID)) {
            Log::Error("SpawnEnemyArenaManager: " + where + ": enemy kind " + std::to_string(row.enemyID) +
                       " has no template; the row is left out");
            continue;
        }
        if (row.amount <= 0) continue;
        // The full amount is counted before the row's first enemy appears. Rows of 3 and 2 make 5,
        // so killing the first enemy leaves 4 and the wave stays open for those still due.
        AmountEnemy += row.amount;
        StartRoutine(RowCor(row));
    }
    // A wave with nothing to spawn is over at once, so the run never waits on it.
    if (AmountEnemy == 0) WaveCleared();
}

// The row is taken by value because this routine outlives the vector it came from; a reference
// would dangle after the first wait.
Routine SpawnEnemyArenaManager::RowCor(LogicSpawnArenaData row) {
    co_await Wait(row.timeStart);
    for (int i = 0; i < row.amount; ++i) {
        // Tested before each enemy, since the run can end during either wait.
        if (EndGame()) co_return;
        SpawnOne(row);
        co_await Wait(Random::Range(row.timeDelayMin, row.timeDelaymax));
    }
}

void SpawnEnemyArenaManager::SpawnOne(const LogicSpawnArenaData& row) {
    // The pool is asked by the kind itself, counted from 1, not by the template index.
    GameObject* enemy = PoolEnemy::ins ? PoolEnemy::ins->GetPoolEnenyList(row.enemyID) : nullptr;
    auto* e = enemy ? enemy->GetComponent<EnemyComponent>() : nullptr;
    if (!e) {
        // Counted but never made: let it go, or the wave could not end.
        CheckEnemyCurrent();
        return;
    }
    // SpawnWave has checked doorID against the gate list; another caller would have to do the
    // same.
    glm::vec3 gate = listGate[static_cast<size_t>(row.doorID - 1)]->transform.position();
    enemy->transform.SetPosition(modes::ArenaSpawnPoint(gate));
    enemy->SetActive(true);
    // The row's numbers replace what the pooled enemy held, and must be in place before SpawnInit
    // and AttackPlayer run.
    e->hp = row.health;
    e->damageEnemy = row.damage;
    e->speed = row.speed;
    // The navigation agent keeps a speed of its own, so both are set.
    if (e->agent) e->agent->speed = row.speed;
    e->coin = row.rewardCoin;
    e->gem = row.rewardGem;
    e->id = row.enemyID;
    e->SpawnInit();
    e->AttackPlayer();
}

// Takes one enemy off the wave: from 2, the first call leaves 1 and the second clears the wave. At
// 0 further calls are ignored, so the count can't go negative or clear a wave twice.
void SpawnEnemyArenaManager::CheckEnemyCurrent() {
    if (AmountEnemy <= 0) return;
    --AmountEnemy;
    if (AmountEnemy == 0 && !EndGame()) WaveCleared();
}

// Moves the run on. The number is raised before SpawnWave, which reads it. If wave after wave has
// nothing to spawn, the two methods call each other until the last wave opens the summary, so an
// empty table still ends the run.
void SpawnEnemyArenaManager::WaveCleared() {
    if (waveCurrent >= modes::kArenaWaves) {
        if (UIArenaManager::ins) UIArenaManager::ins->ShowComplete();
        return;
    }
    ++waveCurrent;
    SpawnWave();
}

// ---- UIArenaManager ----

void UIArenaManager::Awake() {
    ins = this;
    auto& s = GameSeams::Get();
    seams_.Fill(s.arenaBankKill, [this](const GameSeams::KillBanked& k) { BankKill(k); });
    seams_.Fill(s.arenaShowComplete, [this] { ShowComplete(); });
    seams_.Fill(s.updateCoin, [this](float v) { UpgradeCoin(v); });
    seams_.Fill(s.updateGem, [this](float v) { UpgradeGem(v); });
    // The totals are read when the callback is called, so the caller gets the earnings up to that
    // moment.
    seams_.Fill(s.arenaRunReward, [this] { return GameSeams::RunReward{coinAmountEarned, gemAmountEarned}; });
    seams_.Fill(s.arenaReturnModeNormal, [this] { ReturnModeNormal(); });
    inspect_.Field("UIArenaManager.killAmountEarned", [this] { return killAmountEarned; });
    inspect_.Field("UIArenaManager.coinAmountEarned", [this] { return coinAmountEarned; });
    inspect_.Field("UIArenaManager.gemAmountEarned", [this] { return gemAmountEarned; });
    inspect_.Field("UIArenaManager.canShowSetting", [this] { return settings.canShowSetting; });
    inspect_.Call("UIArenaManager.ShowComplete", [this] { ShowComplete(); });
    inspect_.Call("UIArenaManager.ReturnModeNormal", [this] { ReturnModeNormal(); });
}

void UIArenaManager::Start() {
    UpgradeCoin(PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f));
    UpgradeGem(PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f));
    CheckInfo();
    if (btnContinue) {
        btnContinue->onClick.RemoveAllListeners();
        // The button may outlive this manager, hence the checked reference.
        btnContinue->onClick.AddListener([self = Ref<UIArenaManager>(this)] {
            if (self) self->ReturnModeNormal();
        });
    }
    settings.Wire(*this);
}

void UIArenaManager::OnDestroy() {
    inspect_.Clear();
    seams_.Empty();
    if (ins == this) ins = nullptr;
}

void UIArenaManager::UpdateWaveText(int wave) {
    if (waveText) waveText->text = std::to_string(wave);
}

void UIArenaManager::CheckInfo() {
    SetNumber(killText, killAmountEarned);
    SetNumber(coinEarnedText, coinAmountEarned);
    SetNumber(gemEarnedText, gemAmountEarned);
}

void UIArenaManager::UpgradeCoin(float coin) {
    if (CoinCountText) CoinCountText->SetText(FormatNumber(coin));
}

void UIArenaManager::UpgradeGem(float gem) {
    if (gemCountText) gemCountText->SetText(FormatNumber(gem));
}

// `coins` and `gems` are shown as the new wallet totals, while the drops add to the run's own
// sums. With coins 120 and dropCoin 5, the wallet shows 120 and an earned 10 becomes 15.
void UIArenaManager::BankKill(const GameSeams::KillBanked& kill) {
    UpgradeCoin(kill.coins);
    UpgradeGem(kill.gems);
    killAmountEarned += 1.0f;
    coinAmountEarned += kill.dropCoin;
    gemAmountEarned += kill.dropGem;
    CheckInfo();
}

void UIArenaManager::ShowComplete() {
    // Both the last wave and the character's death end the run; the summary opens once.
    if (EndGame()) return;
    modes::PlaySummarySound();
    if (GameManager::ins) GameManager::ins->isShowIndicator = false;
    if (TargetIndicatorsUI::ins) TargetIndicatorsUI::ins->SetActoveOffAllIndicator();
    // From here row routines stop at their next check, a last kill no longer opens a wave, and a
    // second ShowComplete returns early.
    if (GameArenaManager::ins) GameArenaManager::ins->isEndGame = true;
    if (completePanel) completePanel->SetActive(true);
    if (spinReward) spinReward->SetActive(true);
    StartRoutine(CountUpNumber(killAmountEarned, killAmountEarnedText, kCountUpSeconds));
    StartRoutine(CountUpNumber(coinAmountEarned, coinAmountEarnedText, kCountUpSeconds));
    StartRoutine(CountUpNumber(gemAmountEarned, gemAmountEarnedText, kCountUpSeconds));
}

void UIArenaManager::ReturnModeNormal() {
    // The flag is not cleared again, so repeated presses start only one trip back.
    if (returning_) return;
    returning_ = true;
    StartRoutine(modes::ReturnToNormalMode(helicopter));
}

} // namespace fw
