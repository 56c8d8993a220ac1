/*
 * Declares the three components of an arena run and the state they share: the end flag, the wave
 * with its remaining enemies, and the earnings. Each is reached through its static `ins`, which is
 * null until Awake and cleared in OnDestroy, so users test it first. The spawner tells the HUD
 * which wave is on, and the HUD sets the end flag that the spawner obeys.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "game/GameSeams.h"
#include "game/data/Records.h"
#include "game/modes/ModeCommon.h"

#include <vector>

namespace fw {

class Button;
class GameObject;
class ShadowText;
class Text;
class UIElement;

// The arena run's singleton: whether the run is over, and the character.
class GameArenaManager : public Component {
public:
    inline static GameArenaManager* ins = nullptr;

    // Set by UIArenaManager::ShowComplete; while true, no further enemies or waves are started.
    bool isEndGame = false;
    GameObject* Player = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    InspectRegistrations inspect_;
};

// Arena waves 1 to 5 from the arena table, through the numbered gates.
class SpawnEnemyArenaManager : public Component {
public:
    inline static SpawnEnemyArenaManager* ins = nullptr;

    int waveCurrent = 1;
    // Enemies of this wave not yet reported gone, including those still to spawn.
    int AmountEnemy = 0;
    // Gate number d sits at index d - 1; rows naming an empty entry are skipped.
    std::vector<GameObject*> listGate;

    Task<> SpawnWave();
    // To be called once for each counted enemy that is gone; a missed call keeps the wave open.
    void CheckEnemyCurrent();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine RowCor(LogicSpawnArenaData row);
    void SpawnOne(const LogicSpawnArenaData& row);
    void WaveCleared();
    SeamFills seams_;
    InspectRegistrations inspect_;
};

// The arena HUD: live wave, kill and earned counters, wallet, settings, and the summary.
class UIArenaManager : public Component {
public:
    inline static UIArenaManager* ins = nullptr;

    // These three totals cover this run only, not the wallet.
    float killAmountEarned = 0.0f;
    float coinAmountEarned = 0.0f;
    float gemAmountEarned = 0.0f;
    Text* waveText = nullptr;
    Text* killText = nullptr;
    Text* coinEarnedText = nullptr;
    Text* gemEarnedText = nullptr;
    ShadowText* CoinCountText = nullptr;
    ShadowText* gemCountText = nullptr;
    UIElement* completePanel = nullptr;
    Text* killAmountEarnedText = nullptr;
    Text* coinAmountEarnedText = nullptr;
    Text* gemAmountEarnedText = nullptr;
    Button* btnContinue = nullptr;
    UIElement* helicopter = nullptr;
    UIElement* spinReward = nullptr;
    ModeSettings settings;

    void UpdateWaveText(int wave);
    void CheckInfo();
    void UpgradeCoin(float coin);
    void UpgradeGem(float gem);
    void ShowComplete();
    void ReturnModeNormal();
    void BankKill(const GameSeams::KillBanked& kill);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool returning_ = false;
    SeamFills seams_;
    InspectRegistrations inspect_;
};

} // namespace fw
