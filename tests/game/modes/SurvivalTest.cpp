/*
 * Plays survival runs in the loaded scene, from the first wave through upgrades, items and stray
 * enemies to the death summary and the way home. Most tests set their own wave rows, load the
 * scene, kill what arrives and then read the managers' fields or the HUD. A cleared wave opens the
 * upgrade panel and the next wave waits for a choice there, so ClearWave and a press on a button
 * alternate in the longer tests. All of them depend on the singletons that the scene creates,
 * which exist after Play.
 */
#include "ModeFixture.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/UIControls.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"

using namespace fw;

namespace {

class SurvivalTest : public ModeTest {
protected:
    SpawnSurvivorManger& spawner() { return *SpawnSurvivorManger::ins; }
    ModeSurvivorManaager& mode() { return *ModeSurvivorManaager::ins; }
    UISurvivalManager& ui() { return *UISurvivalManager::ins; }
    float Fill() { return dynamic_cast<Image*>(El("progressBar"))->fillAmount(); }

    // Kills the whole wave as it arrives and waits for the panel's grow to end.
    void ClearWave() {
        for (int i = 0; i < 4000 && !Active("upgradePanel"); ++i) {
            for (EnemyComponent* e : Alive()) Kill(e);
            harness->Frame();
        }
        ASSERT_TRUE(Active("upgradePanel"));
        harness->RunSeconds(0.6);
    }
    // The panel's button that offers `type`.
    ButtonUpgrade* Offering(int type) {
        for (ButtonUpgrade* b : ui().listButtonUpgrade)
            if (b->typeUpgrade == type) return b;
        return nullptr;
    }
};

// Two rows of 5 and 7 make one wave of 12. The bar shows the share still to kill: 11/12 after the
// first kill, 0 after the twelfth. The wave number has already moved to 2 when the panel opens,
// before the player has chosen anything.
TEST_F(SurvivalTest, ATwelveEnemyWaveShowsAFullBarThatEmptiesWithTheTwelfthKillWhenThePanelOpens) {
    SetSurvivalRows({SurvivalRow(1, 0, 5), SurvivalRow(1, 2, 7, 2)});
    Play("ModeSurvivor");
    // The survival scene marks itself as mode 3; GamePlay puts the value back to 1.
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::ModePlaying, 0), 3);
    ASSERT_TRUE(WaitAlive(12));
    EXPECT_EQ(spawner().totalEnemy, 12.0f);
    EXPECT_EQ(spawner().AmountEnemy, 12.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // The list is taken once, with all twelve alive, so every pass kills a different enemy and k
    // matches the number of earlier kills.
    auto enemies = Alive();
    for (size_t k = 0; k < enemies.size(); ++k) {
        EXPECT_FALSE(Active("upgradePanel")) << "after " << k << " kills";
        Kill(enemies[k]);
        harness->Frame();
        EXPECT_FLOAT_EQ(Fill(), static_cast<float>(11 - k) / 12.0f);
    }
    EXPECT_TRUE(Active("upgradePanel"));
    EXPECT_EQ(spawner().waveCurrent, 2);
    EXPECT_TRUE(PlayerManager::ins->isDie) << "the character stands down while the panel is open";
    EXPECT_FLOAT_EQ(ui().killAmountEarned, 12.0f);
    EXPECT_FLOAT_EQ(ui().coinAmountEarned, 120.0f);
    EXPECT_FLOAT_EQ(ui().gemAmountEarned, 12.0f);
    // Coins reach the saved balance as each enemy dies, not at the end of the run, and the HUD
    // text follows the same balance.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f), 120.0f);
    EXPECT_EQ(TextOf("CoinCountText"), "120");
}

// Jumping from wave 1 to wave 8 gives the same toughness as playing through, because waves 2 to 7
// leave it unchanged. Wave 8 then has 0.3 and 1.2, wave 9 has 0.6 and 1.2 x 1.2 = 1.44, and both
// take their enemies from the row of wave 7.
TEST_F(SurvivalTest, WavesPastSevenReplayWaveSevenTougherAndTheWaveTextNamesTheWave) {
    SetSurvivalRows({SurvivalRow(1, 0, 1), SurvivalRow(7, 1, 2, 3)});
    Play("ModeSurvivor");
    spawner().waveCurrent = 8;
    spawner().SpawnWaveEnemy();
    harness->RunSeconds(1.2);
    EXPECT_EQ(TextOf("waveText"), "WAVE 8");
    EXPECT_NEAR(spawner().speedAdd, 0.3f, 1e-5f);
    EXPECT_NEAR(spawner().healthAdd, 1.2f, 1e-5f);
    // Wave 1's one enemy and wave 8's two of kind 3, each 30 x 1.2 and 1.5 + 0.3.
    int tough = 0;
    // Enemies from wave 1 are still on the field, so kind 3 is used to pick out those of wave 8.
    for (EnemyComponent* e : Alive())
        if (e->id == 3) {
            ++tough;
            EXPECT_NEAR(e->hp, 36.0f, 1e-4f);
            EXPECT_NEAR(e->agent->speed, 1.8f, 1e-5f);
        }
    EXPECT_EQ(tough, 2);
    spawner().waveCurrent = 9;
    spawner().SpawnWaveEnemy();
    harness->Frame();
    EXPECT_NEAR(spawner().speedAdd, 0.6f, 1e-5f);
    EXPECT_NEAR(spawner().healthAdd, 1.44f, 1e-5f);
}

// The first two rows would bring 4 and 2 enemies that can't appear. They're left out of the total,
// which stays at 3; otherwise the wave would wait for kills that can't happen. The log numbers
// rows from 1 in table order.
TEST_F(SurvivalTest, RowsWithoutAnAnchorOrATemplateAreLoggedAndLeftOutAndAnEmptyWaveCountsAsCleared) {
    SetSurvivalRows({SurvivalRow(1, 9, 4), SurvivalRow(1, 0, 2, 42), SurvivalRow(1, 1, 3)});
    // Capturing starts before Play because the bad rows are reported while the first wave is being
    // set up.
    LogCapture log;
    Play("ModeSurvivor");
    EXPECT_EQ(spawner().totalEnemy, 3.0f);
    EXPECT_TRUE(log.Contains("survival wave 1 row 1: direction 9 has no anchor"));
    EXPECT_TRUE(log.Contains("survival wave 1 row 2: enemy kind 42 has no template"));
    // Wave 2 has no row at all: the panel opens again at once instead of a hang.
    ClearWave();
    ASSERT_TRUE(Press("btnUpgrade1"));
    harness->RunSeconds(0.7);
    EXPECT_EQ(spawner().waveCurrent, 3);
    EXPECT_TRUE(Active("upgradePanel"));
}

TEST_F(SurvivalTest, EachUpgradeRaisesItsLevelByTheStepAndItsEffectByOneAndASecondPressDoesNothing) {
    struct Effect {
        int type;
        const char* level;
    };
    const Effect effects[] = {{0, "levelDamege"}, {1, "levelFirerate"}, {2, "levelHealth"}, {3, "levelSpeed"}};
    // Every wave has one enemy, so each of the four rounds really has something to clear before
    // its panel opens.
    SetSurvivalRows({SurvivalRow(1, 0, 1), SurvivalRow(2, 0, 1), SurvivalRow(3, 0, 1), SurvivalRow(4, 0, 1),
                     SurvivalRow(5, 0, 1), SurvivalRow(6, 0, 1), SurvivalRow(7, 0, 1)});
    Play("ModeSurvivor");
    for (const Effect& e : effects) {
        ClearWave();
        // The offer is drawn; this button is made to offer the type under test.
        ButtonUpgrade* choice = ui().listButtonUpgrade[1];
        choice->Set(e.type, 1, 1);
        // All values are read after the button is set up and right before the press, so the
        // differences below belong to that press alone.
        float damage = GunController::ins->damageAdd, rate = GunController::ins->fireRateAdd;
        float hp = PlayerManager::ins->hp, hpNow = PlayerManager::ins->hpCurrent;
        float speed = PlayerController::ins->speed;
        int levels[4] = {mode().levelDamege, mode().levelFirerate, mode().levelHealth, mode().levelSpeed};
        ASSERT_TRUE(Press(choice->button->name));
        // The press is delivered, since the button is still active, but the first choice has
        // already used up this panel's upgrade. The level comparison below would show a second
        // one.
        ASSERT_TRUE(Press("btnUpgrade2")) << "still on screen while it shrinks";
        int after[4] = {mode().levelDamege, mode().levelFirerate, mode().levelHealth, mode().levelSpeed};
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(after[t], levels[t] + (t == e.type ? choice->stat : 0)) << e.level << " pressing type " << e.type;
        EXPECT_FLOAT_EQ(GunController::ins->damageAdd, damage + (e.type == 0 ? 1.0f : 0.0f));
        EXPECT_FLOAT_EQ(GunController::ins->fireRateAdd, rate + (e.type == 1 ? 1.0f : 0.0f));
        EXPECT_FLOAT_EQ(PlayerManager::ins->hp, hp + (e.type == 2 ? 1.0f : 0.0f));
        EXPECT_FLOAT_EQ(PlayerManager::ins->hpCurrent, hpNow + (e.type == 2 ? 1.0f : 0.0f));
        EXPECT_NEAR(PlayerController::ins->speed, speed + (e.type == 3 ? 0.2f : 0.0f), 1e-5f);
        // The character was stood down when the panel opened, and the choice brings it back for
        // the next wave.
        EXPECT_FALSE(PlayerManager::ins->isDie);
        harness->RunSeconds(0.7);
        EXPECT_FALSE(Active("upgradePanel"));
    }
    EXPECT_GE(PlayerPrefs::GetFloat(Variable::CompleteSurvivalWaveAchievement, 0.0f), 4.0f);
}

TEST_F(SurvivalTest, TheVideoButtonAppliesOnlyWhenEarnedAndOtherwiseGivesThePressBack) {
    struct Case {
        const char* ads; // what the video answers; nullptr: no video at all
        bool applied;
    };
    const Case cases[] = {{"earned", true}, {"not earned", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads ? c.ads : "unavailable");
        // Each case restarts the fixture by hand, which drops the seams, save and scene of the one
        // before. The test framework's own SetUp and TearDown still bracket the whole test.
        TearDown();
        SetUp();
        SetSurvivalRows({SurvivalRow(1, 0, 1), SurvivalRow(2, 0, 1)});
        Play("ModeSurvivor");
        std::string where;
        if (c.ads) {
            bool earned = std::string(c.ads) == "earned";
            GameSeams::Get().showRewardedVideo = [&where, earned](std::function<void(bool)> done,
                                                                   const std::string& placement) {
                where = placement;
                // The answer comes during the press itself, so the levels can be read straight
                // after Press returns.
                done(earned);
            };
        } else {
            GameSeams::Get().showRewardedVideo = nullptr;
        }
        ClearWave();
        ButtonUpgrade* video = ui().listButtonUpgrade[0];
        ASSERT_EQ(video->isButtonAds, 1);
        ASSERT_EQ(video->stat, 3);
        // The offered type is drawn at random, so it's read from the button and used as the index
        // into the levels.
        int type = video->typeUpgrade;
        int before[4] = {mode().levelDamege, mode().levelFirerate, mode().levelHealth, mode().levelSpeed};
        ASSERT_TRUE(Press("btnUpgrade0"));
        int after[4] = {mode().levelDamege, mode().levelFirerate, mode().levelHealth, mode().levelSpeed};
        // The video button is worth three levels when earned. A refusal and a missing video must
        // both leave the level as it was.
        EXPECT_EQ(after[type], before[type] + (c.applied ? 3 : 0));
        if (c.ads) {
            EXPECT_EQ(where, "Upgrade in mode Survival");
        }
        harness->RunSeconds(0.7);
        EXPECT_EQ(Active("upgradePanel"), !c.applied);
        // Without the video the run goes on through a plain choice.
        EXPECT_EQ(ui().canUpgrade, !c.applied);
        if (!c.applied) {
            ASSERT_TRUE(Press("btnUpgrade1"));
            harness->RunSeconds(0.7);
            EXPECT_FALSE(Active("upgradePanel"));
        }
    }
}

TEST_F(SurvivalTest, AtMostOneItemOfEachKindAndPickupsArmTheBombAndHeal) {
    // One enemy, far in the future: nothing to aim the bomb at while the test runs.
    auto late = SurvivalRow(1, 0, 1);
    late.timeStart = 100.0f;
    SetSurvivalRows({late});
    Play("ModeSurvivor");
    auto& seams = GameSeams::Get();
    // Starting one point below the maximum leaves room for the heal to show.
    PlayerManager::ins->hpCurrent = PlayerManager::ins->hp - 1.0f;
    float hurt = PlayerManager::ins->hpCurrent;
    struct Kind {
        int type;
        const char* tag;
        // A pointer to member lets one loop check either flag on the same object.
        bool ModeSurvivorManaager::*exists;
    };
    const Kind kinds[] = {{0, Variable::TagBoombItem, &ModeSurvivorManaager::isExistItemBoomb},
                          {1, Variable::TagHealthItem, &ModeSurvivorManaager::isExistItemHealth}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tag);
        // The drop of a dying enemy, twice at the same spot: only the first lies on the field.
        glm::vec3 at = PlayerController::ins->gameObject()->transform.position() + glm::vec3(3.0f, 0.0f, 0.0f);
        for (int twice = 0; twice < 2; ++twice) {
            // The limit of one per kind rests on the caller asking first, so the test follows the
            // same order: the second round sees the flag set and doesn't spawn.
            bool present = k.type == 0 ? seams.survivalIsExistItemBoomb() : seams.survivalIsExistItemHealth();
            if (!present) seams.survivalSpawnItem(k.type, at);
        }
        harness->Frame();
        EXPECT_TRUE(mode().*k.exists);
        EXPECT_EQ(SceneManager::CountActiveWithTag(k.tag), 1);
        EXPECT_EQ(ItemIndicatorsUI::ins->targetIndicators.size(), 1u);
        // Standing on the item picks it up. The flag and the indicator clear within 0.1 s, while
        // the object itself may stay active for about another second, so its count is checked
        // later.
        PlayerController::ins->gameObject()->transform.SetPosition(at);
        harness->RunSeconds(0.1);
        EXPECT_FALSE(mode().*k.exists);
        EXPECT_TRUE(ItemIndicatorsUI::ins->targetIndicators.empty());
        harness->RunSeconds(1.1);
        EXPECT_EQ(SceneManager::CountActiveWithTag(k.tag), 0);
    }
    EXPECT_TRUE(GunController::ins->isEquipBomb);
    EXPECT_FLOAT_EQ(PlayerManager::ins->hpCurrent, hurt + 1.0f);
    // With the field empty again, a new item of a kind may come.
    mode().SpawnHealthItemAhead();
    EXPECT_TRUE(mode().isExistItemHealth);
}

// The enemy is put 9 to the right, over the sideways limit of 7, so it should land 7 to the left
// and 12 ahead. The 0.3 tolerance allows for a landing spot slightly off that point.
TEST_F(SurvivalTest, AStrayEnemyIsWarpedOnTheNavmeshNearThePlayerAndKeepsChasing) {
    SetSurvivalRows({SurvivalRow(1, 0, 1)});
    Play("ModeSurvivor");
    ASSERT_TRUE(WaitAlive(1));
    EnemyComponent* e = Alive().front();
    glm::vec3 player = PlayerController::ins->gameObject()->transform.position();
    e->agent->Warp(player + glm::vec3(9.0f, 0.0f, 0.0f));
    // Called directly so the position can be read before the enemy walks on.
    e->gameObject()->GetComponent<EnemyModeSurvivor>()->KeepNear();
    glm::vec3 at = e->transform().position();
    EXPECT_NEAR(at.x, player.x - 7.0f, 0.3f);
    EXPECT_NEAR(at.z, player.z + 12.0f, 0.3f);
    EXPECT_TRUE(e->agent->isOnNavMesh());
    harness->RunSeconds(1.0);
    // The agent was moved, not just the transform: it walks on from there, towards the player.
    glm::vec3 later = e->transform().position();
    // The enemy lands about 13.9 away, the root of 49 + 144, and a second later that distance must
    // have shrunk.
    EXPECT_LT(glm::length(later - player), glm::length(at - player));
}

TEST_F(SurvivalTest, DeathShowsTheSummaryCountsUpTheRunAndTheReturnGoesBackThroughTheHandOver) {
    SetSurvivalRows({SurvivalRow(1, 0, 3)});
    Play("ModeSurvivor");
    ASSERT_TRUE(WaitAlive(3));
    for (EnemyComponent* e : Alive()) Kill(e);
    harness->Frame();
    // Clearing the wave opened the upgrade panel, which stood the character down. Both flags are
    // set back by hand so that the fatal hit below counts.
    PlayerManager::ins->isDie = false;
    PlayerManager::ins->isCanDamage = true;
    PlayerManager::ins->CheckHp(PlayerManager::ins->hpCurrent);
    // The fall is 0.3 s of game time, in slow motion.
    harness->RunSeconds(0.5);
    EXPECT_TRUE(Active("completePanel"));
    EXPECT_TRUE(Active("spinReward"));
    EXPECT_FALSE(PlayerManager::ins->isCanDamage);
    // The summary numbers count up, so the labels are read once there has been time to finish: 3
    // kills at 10 coins and 1 gem each.
    harness->RunSeconds(5.5);
    EXPECT_EQ(TextOf("killAmountEarned"), "3");
    EXPECT_EQ(TextOf("coinAmountEarned"), "30");
    EXPECT_EQ(TextOf("gemAmountEarned"), "3");
    // The seam hands over the run's totals as numbers, independent of the labels on screen.
    auto reward = GameSeams::Get().survivalRunReward();
    EXPECT_FLOAT_EQ(reward.coins, 30.0f);
    EXPECT_FLOAT_EQ(reward.gems, 3.0f);
    ASSERT_TRUE(Press("btnReturn"));
    EXPECT_TRUE(Active("helicopter"));
    // Leaving takes time: the helicopter shows first, and the next scene is named within the
    // following 1.6 s. The 120 frames after that cover the hand-over to GamePlay.
    harness->RunSeconds(1.6);
    EXPECT_EQ(PlayerPrefs::GetString(Variable::SceneLoading, ""), "GamePlay");
    harness->Frames(120);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::ModePlaying, 0), 1);
}

} // namespace

namespace {

// The mode's HUD works by keys too: Esc opens its settings and closes them; over the
// upgrade choice no key picks for the player.
TEST_F(SurvivalTest, KeysOpenTheModesSettingsAndLeaveTheUpgradeChoiceToThePlayer) {
    // Two enemies per wave keep the first wave running while the settings are opened and closed,
    // so the upgrade panel can't come up in between.
    SetSurvivalRows({SurvivalRow(1, 0, 2), SurvivalRow(2, 0, 2)});
    Play("ModeSurvivor");
    ASSERT_TRUE(fw::UIControls::Back());
    harness->RunSeconds(0.5);
    EXPECT_TRUE(Active("settingPanel"));
    ASSERT_TRUE(fw::UIControls::Back());
    harness->Frame();
    EXPECT_FALSE(Active("settingPanel"));
    ASSERT_TRUE(WaitAlive(2));
    ClearWave();
    // With the upgrade panel on top, both key actions report that they did nothing. If either
    // acted, it would choose an upgrade or close the panel, and the run could go on without a
    // decision.
    EXPECT_EQ(fw::UIControls::TopmostPanel(), ui().upgradePanel);
    EXPECT_FALSE(fw::UIControls::PressPrimary());
    EXPECT_FALSE(fw::UIControls::Back());
    harness->Frame();
    EXPECT_TRUE(Active("upgradePanel")) << "the choice waits for the player";
}

} // namespace
