/*
 * Drives the HUD of the real GamePlay scene and checks what a player would see and hear, and what
 * ends up in the store. Saved progress that scene start must see is written before Play(); after
 * it a test presses buttons by name or calls the UI manager directly, lets the harness advance
 * time, and reads back element states, texts, stored keys and the music log. GameSeams slots link
 * the HUD to the other managers, so tests either call them as those managers would or put counting
 * doubles in them, in both cases after Play(). Loops over several stages call TearDown() and
 * SetUp() in each pass, so no scene or stored key carries over from the previous case.
 */
#include "HudFixture.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "game/data/Tables.h"
#include "game/player/PlayerManager.h"
#include "game/ui/indicators/TargetIndicator.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;

// Every element UIManager names, under the game's names.
const char* const kNamed[] = {
    "btnPlay",
    "btnPlayImage",
    "btnPlayBoss",
    "CoinCountText",
    "gemCountText",
    "replayPanel",
    "levelTextRePlay",
    "btnReplay",
    "btnRevive",
    "btnInventory",
    "btnHideInvetory",
    "InventoryPanel",
    "btnGunIn",
    "btnSkinIn",
    "btnDrone",
    "btnMission",
    "missionPanel",
    "btnFixAll",
    "gemToFixAll",
    "btnAddAI",
    "btnPlaySurvival",
    "UnlockModeSurvivalPanel",
    "btnPlayModeSurvival",
    "btnCloseUnlockModeSurvivalPanel",
    "btnPlayArena",
    "UnlockModeArenaPanel",
    "btnPlayModeArena",
    "btnClodeUnlockModeArenaPanel",
    "btnSetting",
    "settingPanel",
    "btnCloseSetting",
    "btnSound",
    "btnMusic",
    "btnVibrate",
    "soundOn",
    "soundOff",
    "musicOn",
    "musicOff",
    "vibrateOn",
    "vibrateOff",
    "NoticeNotEnoughPanel",
    "NoticeNotEnoughText",
    "btnAdsNotice",
    "notiPanel",
    "notiText",
    "noticeShop",
    "textNoticeShop",
    "btnClaimNotice",
    "tryGunPanel",
    "spinReward",
    "rewardRandom",
    "otherLeftPanel",
    "otherRightPanel",
    "btnSellect",
    "inputSelect",
    "btnLevelBonus",
    "btnSurvival",
    "btnShowCompletePanel",
    "btnNextTheme",
    "btnHideNotiPanel",
    "btnHideNoticeNotEnoughPanel",
    "btnHideNoticeShop",
};

// Find also returns elements that are switched off, which is why panels that start hidden can be
// looked up here. The listener count must be exactly one: with none a press does nothing, and with
// two a toggle such as the sound switch would flip twice and end where it began.
TEST_F(HudTest, EveryNamedElementExistsAndEveryButtonHasOneHandlerAfterSceneStart) {
    Play();
    EXPECT_EQ(ui().UI->gameObject()->name, "UI");
    for (const char* name : kNamed)
        EXPECT_NE(ui().UI->Find(name), nullptr) << name;
    for (fw::Button* b : {ui().btnPlay,
                          ui().btnReplay,
                          ui().btnRevive,
                          ui().btnSellect,
                          ui().btnInventory,
                          ui().btnGunIn,
                          ui().btnHideInvetory,
                          ui().btnSkinIn,
                          ui().btnDrone,
                          ui().btnMission,
                          ui().btnSetting,
                          ui().btnCloseSetting,
                          ui().btnSound,
                          ui().btnMusic,
                          ui().btnVibrate,
                          ui().btnPlaySurvival,
                          ui().btnPlayArena,
                          ui().btnPlayModeSurvival,
                          ui().btnPlayModeArena,
                          ui().btnCloseUnlockModeSurvivalPanel,
                          ui().btnClodeUnlockModeArenaPanel,
                          ui().btnShowCompletePanel,
                          ui().btnNextTheme,
                          ui().btnAddAI,
                          ui().btnFixAll}) {
        // Stops the test on a missing button, because the next line reads through the pointer.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->onClick.listenerCount(), 1u) << b->name;
    }
    // State 0 is the wait before a stage; pressing play moves it to 1 for an ordinary stage or 2
    // for one with the boss track. Mode 0 means the next stage is an ordinary one.
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 0);
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.modeCurrent"), 0);
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.canShowSetting"), true);
}

// The numbers fit a portrait canvas 1080 wide and 1920 high with y growing downwards: 540 is the
// horizontal middle, a small y is near the top, and the play button must start below 1500 and end
// by 1920.
TEST_F(HudTest, PortraitLayoutCountersTopPlayBottomCentreSideGroupsAtTheEdgesNoticesCentred) {
    Play();
    auto rect = [&](const char* name) { return El(name)->rect(); };
    EXPECT_LT(rect("CoinCountText").max().y, 300.0f);
    EXPECT_LT(rect("gemCountText").max().y, 300.0f);
    fw::UIRect play = rect("btnPlay");
    EXPECT_NEAR(play.center().x, 540.0f, 1.0f);
    EXPECT_GT(play.min.y, 1500.0f);
    EXPECT_LE(play.max().y, 1920.0f);
    EXPECT_LT(rect("otherLeftPanel").max().x, 300.0f);
    EXPECT_GT(rect("otherRightPanel").min.x, 780.0f);
    for (const char* notice : {"NoticeNotEnoughPanel", "notiPanel", "noticeShop"}) {
        fw::UIRect r = rect(notice);
        EXPECT_NEAR(r.center().x, 540.0f, 1.0f) << notice;
        // The vertical tolerance is wide on purpose: a notice may sit up to 200 units above or
        // below the middle at 960, while sideways it must be within one unit of 540.
        EXPECT_NEAR(r.center().y, 960.0f, 200.0f) << notice;
    }
    // The side buttons sit in their groups, the fix-all button beside play.
    EXPECT_EQ(ui().btnInventory->parent(), ui().otherRightPanel);
    EXPECT_EQ(ui().btnMission->parent(), ui().otherRightPanel);
    EXPECT_EQ(ui().btnAddAI->parent(), ui().otherLeftPanel);
    EXPECT_EQ(ui().btnFixAll->parent(), ui().btnPlay->parent());
    // A fresh save shows the play button and the counters, nothing else on the sides.
    EXPECT_TRUE(Active("btnPlay"));
    for (const char* hidden : {"btnInventory", "btnMission", "btnFixAll", "btnAddAI", "btnPlaySurvival", "btnPlayArena",
                               "btnPlayBoss", "replayPanel", "settingPanel", "spinReward"})
        EXPECT_FALSE(Active(hidden)) << hidden;
}

TEST_F(HudTest, CountersShowTheWalletWithTheDefaultNumberTextAndLeaveTheStoreAlone) {
    PlayerPrefs::SetFloat(V::CointCountPlaypref, 1500.0f);
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 12.5f);
    Play();
    EXPECT_EQ(TextOf("CoinCountText"), "1500");
    EXPECT_EQ(TextOf("gemCountText"), "12.5");
    // These calls change the texts and the game manager's current amounts, but not the stored
    // wallet. The stored 1500 and 12.5 must therefore survive, so whoever pays or earns has to
    // write the store separately.
    ui().UpdateCoin(12.5f);
    ui().UpdateGem(3.0f);
    EXPECT_EQ(TextOf("CoinCountText"), "12.5");
    EXPECT_EQ(TextOf("gemCountText"), "3");
    EXPECT_EQ(fw::GameManager::ins->coinCurrent, 12.5f);
    EXPECT_EQ(fw::GameManager::ins->gemCurrent, 3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 1500.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 12.5f);
}

TEST_F(HudTest, ShrinkAndHideTweensToZeroInAThirdOfASecondThenDeactivatesAtFullScale) {
    Play();
    fw::UIElement* b = ui().btnSetting;
    ui().HideButton(b);
    // At 0.15 s the tween is about halfway, so the button is still active at a scale between 0 and
    // 1. The later 0.2 s brings the total to 0.35 s, just past a third of a second.
    harness->RunSeconds(0.15);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_GT(b->localScale.x, 0.0f);
    EXPECT_LT(b->localScale.x, 1.0f);
    harness->RunSeconds(0.2);
    EXPECT_FALSE(b->activeSelf());
    // The scale goes back to one once the button is off. Left at zero, the button would be
    // invisible the next time something merely activates it.
    EXPECT_EQ(b->localScale, glm::vec3(1.0f));
}

TEST_F(HudTest, PlayHidesTheHudAndStartsTheSpawnerTwoSecondsLater) {
    // Stage 9 is the first at which the survival button shows, so the checks that play hides the
    // side buttons start from buttons that really were visible.
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 9);
    Play();
    ASSERT_TRUE(Active("btnPlaySurvival"));
    ASSERT_TRUE(Active("btnInventory"));
    ASSERT_TRUE(Press("btnPlay"));
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 1);
    EXPECT_TRUE(towers().isStartGame);
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutPlayBtn), 1);
    harness->RunSeconds(0.4);
    for (const char* hidden : {"btnPlay", "btnInventory", "btnMission", "btnFixAll", "btnPlaySurvival"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_TRUE(Active("tryGunPanel"));
    // Runs to about 1.8 s after the press, when no enemy may be counted yet; the 0.3 s that
    // follows passes the two-second mark.
    harness->RunSeconds(1.4);
    EXPECT_EQ(spawner().AmountEnemy, 0);
    harness->RunSeconds(0.3);
    EXPECT_GT(spawner().AmountEnemy, 0);
}

TEST_F(HudTest, StagesTwentyAndFortyPlayTheBossTrackWithTheOrdinaryPlayButton) {
    struct Case {
        // The theme is the world that the stage belongs to, and it is stored together with the
        // stage so that the scene loads a matching pair.
        int stage, theme;
        bool bossLook;
    };
    // Every tenth stage gets the boss track, but only 10, 30 and 50 also get the boss look on the
    // play button. Stages 20 and 40 are the cases where music and look part ways.
    for (Case c : {Case{20, 2, false}, Case{40, 3, false}, Case{10, 1, true}, Case{30, 2, true}, Case{50, 3, true}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        PlayerPrefs::SetInt(V::ThemeCurrent, c.theme);
        Play();
        EXPECT_EQ(Active("btnPlayBoss"), c.bossLook);
        // The boss look makes the ordinary picture transparent instead of switching the button
        // off, so btnPlay is still the element that takes the press in both looks.
        EXPECT_FLOAT_EQ(ui().btnPlayImage->color().a, c.bossLook ? 0.0f : 1.0f);
        ASSERT_TRUE(Press("btnPlay"));
        EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 2);
        EXPECT_TRUE(Played("playBossSound", true));
        EXPECT_TRUE(Played("beforePlaySound", false));
        EXPECT_FALSE(Played("introSound", true));
        // Nine seconds is longer than the eight-second delay of the in-stage track, so its absence
        // from the log means it was never scheduled or was dropped, not that it is still to come.
        harness->RunSeconds(9.0);
        EXPECT_FALSE(Played("playSound", true)) << "no in-stage track on a boss-music stage";
    }
}

TEST_F(HudTest, ANormalStagePlaysTheIntroThenTheInStageTrackEightSecondsLater) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 5);
    Play();
    ASSERT_TRUE(Press("btnPlay"));
    EXPECT_TRUE(Played("beforePlaySound", true));
    EXPECT_TRUE(Played("introSound", true));
    // The delay is bracketed: at about 7.8 s the track must not have started, and 0.3 s later, at
    // about 8.1 s, it must have.
    harness->RunSeconds(7.8);
    EXPECT_FALSE(Played("playSound", true));
    harness->RunSeconds(0.3);
    EXPECT_TRUE(Played("playSound", true));
}

TEST_F(HudTest, StageOneClearShowsOnlyThePlayButton) {
    PlayerPrefs::SetInt(V::TutBuildBase, 1);
    Play();
    WinStage();
    // The store already points at stage 2, yet the HUD matches the table row for cleared stage 1.
    // Row 2 would show spinReward as well, so what is shown follows the stage just cleared and not
    // the one coming next.
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 2);
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 0);
    EXPECT_TRUE(Active("btnPlay"));
    for (const char* hidden : {"spinReward", "btnInventory", "btnMission", "btnFixAll", "btnAddAI", "btnPlaySurvival",
                               "btnPlayArena", "btnPlayBoss", "tryGunPanel", "rewardRandom"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_TRUE(Played("beforePlaySound", true));
    EXPECT_TRUE(Played("introSound", false));
    EXPECT_TRUE(Played("playSound", false));
}

TEST_F(HudTest, StagesTenAndThirtyClearedLeaveThePlayButtonHiddenForTheWorldComplete) {
    struct Case {
        int stage, theme;
        bool playShown;
    };
    // Stages 10 and 30 are the last of worlds 1 and 2, so the completion panel takes the place of
    // the play button. Stage 20 lies inside world 2 and is the counter-case: a boss-music stage
    // after which play simply returns.
    for (Case c : {Case{10, 1, false}, Case{30, 2, false}, Case{20, 2, true}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        PlayerPrefs::SetInt(V::ThemeCurrent, c.theme);
        Play();
        WinStage();
        harness->RunSeconds(3.0);
        EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), c.stage + 1);
        EXPECT_EQ(Active("btnPlay"), c.playShown);
        EXPECT_EQ(Active("CompleteTheme"), !c.playShown);
        EXPECT_EQ(fw::Time::timeScale, 1.0f);
        if (!c.playShown) {
            // The caption names the world being entered: clearing stage 10 in world 1 must read
            // "World 2", and stage 30 in world 2 must read "World 3".
            EXPECT_EQ(TextOf("textWorldCurrent"), "World " + std::to_string(c.theme + 1));
        }
    }
}

TEST_F(HudTest, EndTurnShowsWhatTheTableOfClearedStagesSays) {
    struct Row {
        int stage;
        std::vector<const char*> shown;
    };
    const std::vector<const char*> all = {"spinReward",      "btnInventory", "btnMission",
                                          "btnPlaySurvival", "btnPlayArena", "btnPlay"};
    // Each element has a first stage from which it stays: spinReward from 2, inventory from 3,
    // missions from 6, survival from 9, arena from 15. The rows sit on both sides of most of these
    // steps, such as 5 and 6 or 14 and 15. Stages 10, 30 and 50 lack the play button because they
    // end a world.
    const Row rows[] = {
        {1, {"btnPlay"}},
        {2, {"spinReward", "btnPlay"}},
        {3, {"spinReward", "btnInventory", "btnPlay"}},
        {5, {"spinReward", "btnInventory", "btnPlay"}},
        {6, {"spinReward", "btnInventory", "btnMission", "btnPlay"}},
        {8, {"spinReward", "btnInventory", "btnMission", "btnPlay"}},
        {9, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival", "btnPlay"}},
        {14, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival", "btnPlay"}},
        {15, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival", "btnPlayArena", "btnPlay"}},
        {10, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival"}},
        {30, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival", "btnPlayArena"}},
        {50, {"spinReward", "btnInventory", "btnMission", "btnPlaySurvival", "btnPlayArena"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("cleared stage " + std::to_string(row.stage));
        TearDown();
        SetUp();
        Play();
        // Scene start and the spawner's own start showed nothing yet: the stage is set afterwards.
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, row.stage);
        ui().StartStage();
        // Half a second outlasts the third-of-a-second shrink, so a hide still in progress cannot
        // switch off an element that EndTurn has just shown.
        harness->RunSeconds(0.5);
        ui().EndTurn();
        for (const char* name : all) {
            // The needle is a string_view so that the comparison is by text. Comparing two const
            // char* values would compare addresses, and equal literals need not share one.
            bool expected = std::find(row.shown.begin(), row.shown.end(), std::string_view(name)) != row.shown.end();
            EXPECT_EQ(Active(name), expected) << name;
        }
    }
}

TEST_F(HudTest, PlayClearsTheEnemyIndicatorListAndTheStageEndSwitchesThemOff) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 3);
    Play();
    auto* indicators = fw::TargetIndicatorsUI::ins;
    ASSERT_NE(indicators, nullptr);
    ASSERT_TRUE(Press("btnPlay"));
    harness->RunSeconds(2.1);
    // Let the stage's first enemies arrive with their indicators.
    for (int i = 0; i < 60 * 60 && indicators->targetIndicators.empty(); ++i)
        harness->Frame();
    // The wait above gives up after 3600 frames, so a stage that never brings an indicator fails
    // here instead of hanging the run.
    ASSERT_FALSE(indicators->targetIndicators.empty());
    // A copy, because EndTurn empties the manager's own list. The copied pointers let the test
    // check that the indicators were switched off and not merely forgotten; they are read
    // afterwards, so the objects must outlive the clearing.
    std::vector<fw::TargetIndicator*> shown = indicators->targetIndicators;
    ui().EndTurn();
    EXPECT_TRUE(indicators->targetIndicators.empty());
    for (fw::TargetIndicator* indicator : shown)
        EXPECT_FALSE(indicator->gameObject()->activeSelf());
    ui().StartStage();
    EXPECT_TRUE(indicators->targetIndicators.empty());
}

TEST_F(HudTest, EndTurnEndsTheTurnOfTheBaseAndRefillsTheCharacter) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 7);
    Play();
    ASSERT_TRUE(Press("btnPlay"));
    auto* player = fw::PlayerManager::ins;
    ASSERT_NE(player, nullptr);
    // One point of health is hurt but alive, so the full health seen later comes from EndTurn and
    // not from a revival.
    player->hpCurrent = 1.0f;
    ui().EndTurn();
    EXPECT_EQ(player->hpCurrent, player->hp);
    EXPECT_FALSE(towers().isStartGame);
    // World 1 starts with a broken door: from stage 7 the base shows the fix-all button.
    EXPECT_TRUE(Active("btnFixAll"));
}

TEST_F(HudTest, TheCharactersDeathOpensTheDefeatPanelWithTheStage) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 4);
    Play();
    ASSERT_TRUE(Press("btnPlay"));
    auto* player = fw::PlayerManager::ins;
    // The amount passed is taken off the health, and 100 more than what is left makes the hit
    // deadly whatever the character's current health. The wait that follows leaves room for the
    // death to play out before the panel opens.
    player->CheckHp(player->hpCurrent + 100.0f);
    harness->RunSeconds(5.0);
    ASSERT_TRUE(player->isDie);
    EXPECT_TRUE(Active("replayPanel"));
    EXPECT_EQ(TextOf("levelTextRePlay"), "Level 4");
}

TEST_F(HudTest, ReplayStoresTheLastRewardAndReloadsTheSameStageWithTheOfferFromStageFour) {
    // Stages 4 and 3 are the two sides of the limit for the offer: after the reload spinReward is
    // expected at 4 and not at 3.
    for (int stage : {4, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, stage);
        Play();
        // The offer is absent on the first load even at stage 4. Its appearance after the replay
        // is therefore the replay's doing and not something that every start of this stage shows.
        EXPECT_FALSE(Active("spinReward"));
        // Made-up amounts standing for the last stage's reward; the replay has to copy them into
        // the store, since the spawner holding them goes away with the scene.
        spawner().coinAdd = 300.0f;
        spawner().gemAdd = 6.0f;
        ui().ShowReplay();
        harness->Frame();
        // A mark on this scene's HUD that a fresh scene does not have.
        ui().btnSetting->SetActive(false);
        ASSERT_TRUE(Press("btnReplay"));
        harness->Frames(3);
        EXPECT_EQ(fw::SceneManager::GetActiveScene().name(), "GamePlay");
        ASSERT_NE(fw::UIManager::ins, nullptr);
        EXPECT_TRUE(Active("btnSetting")) << "the scene was loaded again";
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CoinAdd), 300.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat(V::GemAdd), 6.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), stage);
        EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 0);
        EXPECT_FALSE(Active("replayPanel"));
        EXPECT_EQ(Active("spinReward"), stage > 3);
    }
}

TEST_F(HudTest, ReviveNeedsAWatchedVideo) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 2);
    Play();
    auto* player = fw::PlayerManager::ins;
    player->CheckHp(player->hpCurrent + 100.0f);
    harness->RunSeconds(5.0);
    ASSERT_TRUE(Active("replayPanel"));

    // No video in this build: nothing happens and the panel stays.
    ASSERT_TRUE(Press("btnRevive"));
    // This first press comes before the double is installed and is therefore not among the
    // recorded placements; the list further down holds only the two later presses.
    EXPECT_TRUE(Active("replayPanel"));

    std::vector<std::string> placements;
    bool earn = false;
    // The double answers at once, and it captures earn by reference, so changing the flag between
    // presses changes the next answer. The first recorded press reports a video that earned
    // nothing and the second one that did; only the second may close the panel.
    fw::GameSeams::Get().showRewardedVideo = [&](std::function<void(bool)> done, const std::string& where) {
        placements.push_back(where);
        done(earn);
    };
    ASSERT_TRUE(Press("btnRevive"));
    EXPECT_TRUE(Active("replayPanel"));
    earn = true;
    ASSERT_TRUE(Press("btnRevive"));
    EXPECT_FALSE(Active("replayPanel"));
    EXPECT_EQ(placements, (std::vector<std::string>{"revive", "revive"}));
    // The panel closes at once, but the character is checked only after four seconds, which gives
    // the revival time to finish and refill the health.
    harness->RunSeconds(4.0);
    EXPECT_FALSE(player->isDie);
    EXPECT_EQ(player->hpCurrent, player->hp);
}

TEST_F(HudTest, TurningMusicOnMidStagePicksTheTrackOfTheState) {
    struct Case {
        int stage, theme;
    };
    for (Case c : {Case{5, 1}, Case{20, 2}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        PlayerPrefs::SetInt(V::ThemeCurrent, c.theme);
        // Music is switched off before the scene loads, so nothing is logged on play. The state
        // still has to advance, because turning music on later picks its tracks from that state.
        PlayerPrefs::SetInt(V::IsMusic, 0);
        Play();
        ASSERT_TRUE(Press("btnPlay"));
        EXPECT_TRUE(music.empty()) << "music is off";
        // Stage 20 leaves no remainder and expects the boss track at once; stage 5 leaves 5 and
        // expects the intro followed by the delayed track.
        bool boss = c.stage % 10 == 0;
        EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), boss ? 2 : 1);
        harness->RunSeconds(3.0);
        ui().PressMusic();
        EXPECT_EQ(PlayerPrefs::GetInt(V::IsMusic), 1);
        EXPECT_TRUE(ui().musicOn->activeSelf());
        EXPECT_FALSE(ui().musicOff->activeSelf());
        if (boss) {
            EXPECT_TRUE(Played("beforePlaySound", false));
            EXPECT_TRUE(Played("playBossSound", true));
        } else {
            EXPECT_TRUE(Played("beforePlaySound", true));
            EXPECT_TRUE(Played("introSound", true));
            harness->RunSeconds(7.5);
            // By now about 10.5 s have passed since play was pressed but only 7.5 s since music
            // came on. Silence here shows that the delay counts from the switch; another 0.6 s
            // takes it to 8.1 s and past the limit.
            EXPECT_FALSE(Played("playSound", true)) << "the 8 s delay starts again";
            harness->RunSeconds(0.6);
            EXPECT_TRUE(Played("playSound", true));
        }
    }
}

TEST_F(HudTest, TurningMusicOffStopsEveryTrackAndTheDelayedTrack) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 5);
    Play();
    int stops = 0;
    // Put in after Play() so that only stops caused by the test itself are counted.
    fw::GameSeams::Get().stopAllMusic = [&] { ++stops; };
    ASSERT_TRUE(Press("btnPlay"));
    ui().PressMusic();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsMusic), 0);
    EXPECT_FALSE(ui().musicOn->activeSelf());
    EXPECT_TRUE(ui().musicOff->activeSelf());
    // Runs past the eight seconds after which the in-stage track would have started. Stopping what
    // is playing is not enough: the pending start must be dropped too, or music would return while
    // its switch is off.
    harness->RunSeconds(9.0);
    EXPECT_FALSE(Played("playSound", true));
}

TEST_F(HudTest, SoundAndVibrationSwitchesFlipTheirKeysAndPictures) {
    Play();
    // The switches start in the on position, so the first press stores 0 and the second stores 1
    // again. Each key must agree with the picture shown beside it, and only one picture of a pair
    // may be active.
    ui().PressSound();
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsSound), 0);
    EXPECT_FALSE(ui().soundOn->activeSelf());
    EXPECT_TRUE(ui().soundOff->activeSelf());
    ui().PressSound();
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsSound), 1);
    EXPECT_TRUE(ui().soundOn->activeSelf());
    ui().PressViBrate();
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsVibrate), 0);
    EXPECT_TRUE(ui().vibrateOff->activeSelf());
    EXPECT_FALSE(ui().vibrateOn->activeSelf());
}

TEST_F(HudTest, SettingsPressedTwiceOpenOnceAndPauseAfterAThirdOfASecondUntilClosed) {
    // With music stored as off, the opened panel must show the off picture, which proves that it
    // reads the stored switches instead of a default look.
    PlayerPrefs::SetInt(V::IsMusic, 0);
    Play();
    ASSERT_TRUE(Press("btnSetting"));
    EXPECT_LT(ui().settingPanel->localScale.x, 0.5f) << "it opens small and grows";
    // The second press lands while the panel is still growing. canShowSetting is false from the
    // first opening until the close, which is what keeps the panel from being opened twice.
    ASSERT_TRUE(Press("btnSetting"));
    EXPECT_TRUE(Active("settingPanel"));
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.canShowSetting"), false);
    EXPECT_TRUE(ui().musicOff->activeSelf());
    EXPECT_FALSE(ui().musicOn->activeSelf());
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    // The pause waits for the pop-in to finish. Freezing time at the moment of opening would also
    // stop a tween running on game time and leave the panel small.
    harness->RunSeconds(0.35);
    EXPECT_EQ(fw::Time::timeScale, 0.0f);
    EXPECT_EQ(ui().settingPanel->localScale.x, 1.0f) << "its pop-in has grown it";
    // The close button has to work while the time scale is 0, otherwise the player could never
    // leave the pause.
    ASSERT_TRUE(Press("btnCloseSetting"));
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_FALSE(Active("settingPanel"));
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.canShowSetting"), true);

    // Closed before the pause began, the game does not pause afterwards.
    ASSERT_TRUE(Press("btnSetting"));
    ASSERT_TRUE(Press("btnCloseSetting"));
    // Half a second is longer than the delay before the pause, so closing must have cancelled the
    // pending pause as well as hidden the panel.
    harness->RunSeconds(0.5);
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
}

TEST_F(HudTest, ShowBtnPlayIsIgnoredWhileTheNextStageIsNotOrdinary) {
    Play();
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ui().modeCurrent = mode;
        ui().btnPlay->SetActive(false);
        // Sets the boss look first, so that the ShowBtnPlay call after it has something to undo.
        // In modes 1 and 2 that call must change nothing: neither the hidden button nor the look.
        ui().ShowBtnPlayBoss();
        ui().ShowBtnPlay();
        EXPECT_FALSE(Active("btnPlay"));
        // Reads the element's own flag, which does not depend on whether its ancestors are active.
        EXPECT_TRUE(ui().btnPlayBoss->activeSelf()) << "the look is left as it was";
        EXPECT_FLOAT_EQ(ui().btnPlayImage->color().a, 0.0f);
        EXPECT_EQ(fw::Inspect::ReadField("UIManager.modeCurrent"), mode);
    }
    ui().modeCurrent = 0;
    ui().ShowBtnPlay();
    EXPECT_TRUE(Active("btnPlay"));
    EXPECT_FALSE(ui().btnPlayBoss->activeSelf());
    EXPECT_FLOAT_EQ(ui().btnPlayImage->color().a, 1.0f);
}

TEST_F(HudTest, TheSpawnerSetsTheModeOfTheNextStage) {
    Play();
    // The test puts nothing in this slot, so scene start must have filled it; an empty slot ends
    // the test before the call.
    ASSERT_TRUE(fw::GameSeams::Get().setModeCurrent);
    fw::GameSeams::Get().setModeCurrent(2);
    EXPECT_EQ(ui().modeCurrent, 2);
}

TEST_F(HudTest, NoticesShowThenShrinkAwayAfterASecond) {
    Play();
    ui().ShowWarningPanel(true, "coin", "Not Enough Coin", 200.0f);
    EXPECT_TRUE(Active("NoticeNotEnoughPanel"));
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Enough Coin");
    EXPECT_TRUE(Active("btnAdsNotice"));
    // The type and amount are kept with the notice because its video button pays out from them
    // later.
    EXPECT_EQ(ui().adsNoticeType, "coin");
    EXPECT_EQ(ui().adsNoticeAmount, 200.0f);
    // A notice stands for one second and then shrinks for a third of a second. At 1.1 s it is
    // active but smaller than full size; at 1.4 s it is gone and its scale is back to one for the
    // next use.
    harness->RunSeconds(1.1);
    EXPECT_TRUE(Active("NoticeNotEnoughPanel"));
    EXPECT_LT(ui().NoticeNotEnoughPanel->localScale.x, 1.0f);
    harness->RunSeconds(0.3);
    EXPECT_FALSE(Active("NoticeNotEnoughPanel"));
    EXPECT_EQ(ui().NoticeNotEnoughPanel->localScale, glm::vec3(1.0f));

    ui().ShowWarningPanel(false, "gem", "Not Enough Gem", 3.0f);
    // The first argument decides whether the video button is offered, so a button left on by the
    // previous notice has to be switched off again.
    EXPECT_FALSE(Active("btnAdsNotice"));

    ui().ShowNoticeShop(true, "gem", "Not enough gems", 5.0f);
    EXPECT_TRUE(Active("noticeShop"));
    EXPECT_TRUE(Active("btnClaimNotice"));
    EXPECT_EQ(TextOf("textNoticeShop"), "Not enough gems");
    EXPECT_EQ(ui().claimNoticeType, "gem");
    ui().ShowNoti("Saved");
    EXPECT_EQ(TextOf("notiText"), "Saved");
    harness->RunSeconds(1.4);
    EXPECT_FALSE(Active("noticeShop"));
    EXPECT_FALSE(Active("notiPanel"));
    EXPECT_FALSE(Active("NoticeNotEnoughPanel"));
}

TEST_F(HudTest, ANoticeClosedEarlyShrinksAwayAndAPausedNoticeWaitsForThePauseToEnd) {
    Play();
    ui().ShowNoti("Hello");
    ASSERT_TRUE(Press("btnHideNotiPanel"));
    // Shorter than the second a notice normally stands, so only the close button can have removed
    // it by now.
    harness->RunSeconds(0.55);
    EXPECT_FALSE(Active("notiPanel"));

    ui().ShowNoticeShop(false, "", "Bought", 0.0f);
    EXPECT_FALSE(Active("btnClaimNotice"));
    fw::Time::timeScale = 0.0f;
    // Two seconds would be enough for the whole life of a notice, but with the time scale at 0 it
    // has to stay. Its timer follows game time, and the 1.4 s after the pause is what finally
    // removes it.
    harness->RunSeconds(2.0);
    EXPECT_TRUE(Active("noticeShop"));
    fw::Time::timeScale = 1.0f;
    harness->RunSeconds(1.4);
    EXPECT_FALSE(Active("noticeShop"));
}

TEST_F(HudTest, TheStageSelectorStoresAStageAndEndsQuietlyOnTextThatIsNotOne) {
    Play();
    auto select = [&](const std::string& text) {
        ui().inputSelect->SetText(text);
        // SelectLevel is asynchronous and is run to its end before the results are read. An ASSERT
        // inside this lambda leaves only the lambda, so the test itself goes on after a failure.
        ASSERT_TRUE(fw::RunUntilDone(ui().SelectLevel()));
        harness->Frame();
    };
    // The whole text has to be a stage number: "12abc" must not pass as 12, nor "1.5" as 1. "999"
    // is a proper number but not a stage that can be chosen.
    for (const char* bad : {"abc", "", "12abc", "1.5", "999"}) {
        SCOPED_TRACE(bad);
        select(bad);
        // The default of 1 makes an absent key and a stored first stage read the same.
        EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref, 1), 1);
        EXPECT_TRUE(Active("btnPlay"));
        EXPECT_FALSE(Active("btnPlayBoss"));
    }
    select("10");
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 10);
    EXPECT_TRUE(Active("btnPlay"));
    EXPECT_TRUE(Active("btnPlayBoss"));
    EXPECT_FALSE(Active("btnLevelBonus"));
    EXPECT_FALSE(Active("btnSurvival"));
    // Spaces around the number are accepted, and moving from stage 10 to 12 has to take the boss
    // look off the play button again.
    select(" 12 ");
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 12);
    EXPECT_FALSE(Active("btnPlayBoss"));
    EXPECT_FLOAT_EQ(ui().btnPlayImage->color().a, 1.0f);

    // The same through the selector's own button, with typed text: it lives in the settings panel.
    EXPECT_FALSE(Active("btnSellect")) << "nothing of the selector over the play field";
    ASSERT_TRUE(Press("btnSetting"));
    // Emptied first so that the typed characters are the whole text.
    ui().inputSelect->SetText("");
    ui().inputSelect->Focus();
    ui().inputSelect->Type("x7");
    ASSERT_TRUE(Press("btnSellect"));
    // Still 12 from before: "x7" must not be read as 7.
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 12);
    ui().inputSelect->SetText("");
    ui().inputSelect->Focus();
    ui().inputSelect->Type("30");
    ASSERT_TRUE(Press("btnSellect"));
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 30);
    EXPECT_TRUE(Active("btnPlayBoss"));
}

TEST_F(HudTest, ASideButtonsFirstTutorialLiftsItAboveTheOverlayAndItsPressPutsItBack) {
    Play();
    // Its step not yet shown; the doubles below stand in for the tutorial.
    PlayerPrefs::SetInt(V::TutInventory, 0);
    auto& seams = fw::GameSeams::Get();
    // The three doubles share this flag, so the HUD gets a consistent answer when it asks whether
    // a tutorial step is on screen after showing or hiding one.
    bool onScreen = false;
    int shown = 0, hidden = 0;
    seams.showTutInventory = [&] {
        ++shown;
        onScreen = true;
    };
    seams.hideTutInvetory = [&] {
        ++hidden;
        onScreen = false;
    };
    seams.isShowTut = [&] { return onScreen; };
    ui().ShowBtnInvetory(true);
    EXPECT_EQ(shown, 1);
    // The play button goes away while the step is up, leaving the lifted side button as the thing
    // to press.
    EXPECT_FALSE(ui().btnPlay->activeSelf());
    EXPECT_EQ(ui().btnInventory->parent(), ui().tut);
    EXPECT_TRUE(ui().btnInventory->activeSelf());
    // The double only counts and sets a flag, so the test switches the overlay on itself. The
    // lifted button is now its child and would not be active in the hierarchy under an inactive
    // parent.
    ui().tut->SetActive(true);
    ASSERT_TRUE(Press("btnInventory"));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(ui().btnInventory->parent(), ui().otherRightPanel);
    EXPECT_TRUE(Active("InventoryPanel"));

    // Once its key is set the step is not shown again.
    PlayerPrefs::SetInt(V::TutInventory, 1);
    // The step hid the play button, so it is switched on again here; it staying on after the next
    // call shows that no second step began.
    ui().btnPlay->SetActive(true);
    ui().ShowBtnInvetory(true);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ui().btnPlay->activeSelf());
}

// The fixture's store has every tutorial step done: no button is lifted under the overlay.
TEST_F(HudTest, WithTheTutorialDoneTheSideButtonsJustAppear) {
    // Stage 8 is past the first stages of the inventory, missions and fix-all buttons, so all of
    // them have to appear, each left in its own group.
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 8);
    Play();
    harness->Frames(2);
    EXPECT_FALSE(ui().tut->activeSelf());
    EXPECT_EQ(ui().btnInventory->parent(), ui().otherRightPanel);
    EXPECT_TRUE(Active("btnPlay"));
    EXPECT_TRUE(Active("btnInventory"));
    EXPECT_TRUE(Active("btnMission"));
    EXPECT_TRUE(Active("btnFixAll"));
    EXPECT_TRUE(Active("btnAddAI"));
    EXPECT_EQ(ui().btnAddAI->parent(), ui().otherLeftPanel);
}

TEST_F(HudTest, InventoryAndMissionsOpenTheirPanelsAndAskTheirManagers) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 6);
    Play();
    std::vector<int> tabs;
    int dailyTabs = 0;
    auto& seams = fw::GameSeams::Get();
    seams.showInventoryTab = [&](int tab) { tabs.push_back(tab); };
    seams.sellectDailyMission = [&] { ++dailyTabs; };
    ASSERT_TRUE(Press("btnInventory"));
    EXPECT_TRUE(Active("InventoryPanel"));
    EXPECT_FALSE(fw::GameManager::ins->mainCamera->activeSelf());
    // The inventory swaps cameras: the main one goes off and the UI one comes on. Closing must
    // swap them back, or the play field would stay undrawn.
    EXPECT_TRUE(ui().CameraUI->activeSelf());
    ASSERT_TRUE(Press("btnSkinIn"));
    ASSERT_TRUE(Press("btnDrone"));
    ASSERT_TRUE(Press("btnGunIn"));
    // Opening the panel asks for tab 0 by itself; the skin, drone and gun buttons then ask for 1,
    // 2 and 0, which gives the four entries in this order.
    EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 0}));
    ASSERT_TRUE(Press("btnHideInvetory"));
    harness->RunSeconds(0.35);
    EXPECT_FALSE(Active("InventoryPanel"));
    EXPECT_TRUE(fw::GameManager::ins->mainCamera->activeSelf());
    EXPECT_FALSE(ui().CameraUI->activeSelf());

    ASSERT_TRUE(Press("btnMission"));
    EXPECT_TRUE(Active("missionPanel"));
    EXPECT_EQ(dailyTabs, 1);
}

TEST_F(HudTest, ModePanelsOpenFromTheSpawnerAndCloseBackToTheirHudButton) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 9);
    Play();
    fw::GameSeams::Get().showUnlockModeSurvival();
    EXPECT_TRUE(Active("UnlockModeSurvivalPanel"));
    // Hidden by hand so that its return after closing the panel is the work of the close handler.
    ui().btnPlaySurvival->SetActive(false);
    ASSERT_TRUE(Press("btnCloseUnlockModeSurvivalPanel"));
    harness->RunSeconds(0.35);
    EXPECT_FALSE(Active("UnlockModeSurvivalPanel"));
    EXPECT_EQ(ui().UnlockModeSurvivalPanel->localScale, glm::vec3(1.0f));
    EXPECT_TRUE(Active("btnPlaySurvival"));

    // While the mode's cool-down forbids a start, nothing happens.
    bool allowed = false;
    fw::GameSeams::Get().checkCanPlaySurvival = [&] { return allowed; };
    ASSERT_TRUE(Press("btnPlaySurvival"));
    ASSERT_TRUE(Press("btnPlayModeSurvival"));
    // The second press shows that a refused start leaves the panel and its button usable. A start
    // that went through would have stored the scene to load and left GamePlay.
    ASSERT_TRUE(Press("btnPlayModeSurvival"));
    harness->Frames(2);
    EXPECT_EQ(fw::SceneManager::GetActiveScene().name(), "GamePlay");
    EXPECT_EQ(PlayerPrefs::HasKey(V::SceneLoading), false);

    fw::GameSeams::Get().showUnlockModeArena();
    EXPECT_TRUE(Active("UnlockModeArenaPanel"));
    ASSERT_TRUE(Press("btnClodeUnlockModeArenaPanel"));
    harness->RunSeconds(0.35);
    EXPECT_TRUE(Active("btnPlayArena"));
}

TEST_F(HudTest, FixAllRepairsForGemsOrWarns) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 7);
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 5.0f);
    Play();
    ASSERT_TRUE(Active("btnFixAll"));
    EXPECT_EQ(TextOf("gemToFixAll"), fw::FormatNumber(towers().gemToFixAll));
    // The warning branch needs a price above the five gems in the wallet; if the price table ever
    // drops below that, the test stops here instead of failing further on.
    ASSERT_GT(towers().gemToFixAll, 5.0f);
    ASSERT_TRUE(Press("btnFixAll"));
    EXPECT_TRUE(Active("NoticeNotEnoughPanel"));
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Enough Gem");
    EXPECT_EQ(ui().adsNoticeType, "fix door");
    // A refused payment must leave the door as broken as it was.
    EXPECT_EQ(towers().BrokenDoorCount(), 1);

    float price = towers().gemToFixAll;
    // The price plus two is written straight to the store, and the button pays from there: 2 gems
    // are left after the price is taken. The counter still held the old amount until this press,
    // so its "2" shows that the purchase refreshes it.
    PlayerPrefs::SetFloat(V::GemCountPlaypref, price + 2.0f);
    ASSERT_TRUE(Press("btnFixAll"));
    EXPECT_FALSE(ui().btnFixAll->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 2.0f);
    EXPECT_EQ(TextOf("gemCountText"), "2");
    // The payment is immediate but the repair takes time, so the doors are counted two seconds
    // later.
    harness->RunSeconds(2.0);
    EXPECT_EQ(towers().BrokenDoorCount(), 0);
}

TEST_F(HudTest, GroundSpotPanelsHideThePlayButtonAndGiveItBackOnLeaving) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 10);
    Play();
    auto& seams = fw::GameSeams::Get();
    // Calls the slots directly, as a spot on the ground would, so the character need not be walked
    // there.
    seams.showUpgradePanel();
    EXPECT_TRUE(Active("UpgradePanel"));
    EXPECT_FALSE(Active("btnPlay"));
    seams.hideUpgradePanel();
    EXPECT_FALSE(Active("UpgradePanel"));
    EXPECT_TRUE(Active("btnPlay"));
    EXPECT_TRUE(Active("btnPlayBoss")) << "the weapon panel puts the boss look back";

    seams.showUpgradePower();
    seams.hideUpgradePower();
    EXPECT_TRUE(Active("btnPlay"));
    // Unlike the weapon panel, leaving this one brings the play button back with its ordinary
    // look, even though the stored stage is 10.
    EXPECT_FALSE(Active("btnPlayBoss"));

    seams.showUpgradeTower();
    EXPECT_TRUE(Active("upgradeTowerPanel"));
    EXPECT_TRUE(Active("btnPlay")) << "the turret panel leaves the play button";
    seams.hideUpgradeTower();
    EXPECT_FALSE(Active("upgradeTowerPanel"));

    // During a stage the weapon pedestal's panel does not bring the play button back.
    spawner().AmountEnemy = 3;
    seams.showUnlockGunPanel();
    seams.hideUnlockGunPanel();
    EXPECT_FALSE(Active("btnPlay"));
    EXPECT_FALSE(Active("UnlockGunPanel"));
}

TEST_F(HudTest, TheRandomCoinOfferAppearsASecondAfterTheCheckFromStageFour) {
    for (int stage : {4, 3}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, stage);
        Play();
        // The check itself finishes here, but the offer is shown on a delay that goes on
        // afterwards: hidden at 0.9 s, visible at 1.1 s.
        ASSERT_TRUE(fw::RunUntilDone(ui().ShowRandomRewardAsync(true)));
        harness->RunSeconds(0.9);
        EXPECT_FALSE(Active("rewardRandom"));
        harness->RunSeconds(0.2);
        EXPECT_EQ(Active("rewardRandom"), stage > 3);
        if (stage > 3) {
            auto row = fw::SpawnLogic::GetData(stage);
            ASSERT_TRUE(fw::RunUntilDone(row));
            // The offer is 70 percent of the stage's fixed coin reward, cut down to a whole number
            // by the inner cast. A reward of 125 would give 87.5 and so an offer of 87.
            EXPECT_EQ(ui().randomCoinReward, static_cast<float>(static_cast<int>(row.Result()->coinRewardFix * 0.7f)));
        }
    }
}

TEST_F(HudTest, TheStageClearCaptionReplacesTheProgressBarForTwoSeconds) {
    Play();
    ui().ShowEfxVictory(7);
    // The bar has to make room before the caption is read. Two seconds later the caption is gone
    // and the bar is active again, but it may still be growing, so its full scale is checked only
    // after another 0.6 s.
    harness->RunSeconds(0.6);
    EXPECT_FALSE(Active("progressPanel"));
    EXPECT_TRUE(Active("efxViectoryPanel"));
    EXPECT_EQ(TextOf("levelText"), "Level 7");
    harness->RunSeconds(2.0);
    EXPECT_TRUE(Active("progressPanel"));
    EXPECT_FALSE(Active("efxViectoryPanel"));
    harness->RunSeconds(0.6);
    EXPECT_EQ(ui().progressPanel->localScale, glm::vec3(1.0f));
}

TEST_F(HudTest, TheWorldCompletePanelCountsUpAndLeadsToTheNextWorld) {
    PlayerPrefs::SetInt(V::ThemeCurrent, 2);
    PlayerPrefs::SetFloat(V::KillAmount, 40.0f);
    PlayerPrefs::SetFloat(V::CoinEarnedAmount, 1823.0f);
    PlayerPrefs::SetFloat(V::GemEarnedAmount, 0.0f);
    Play();
    // Starts in slow motion so that the return to normal speed can be seen; the panel's count-up
    // would otherwise crawl.
    fw::Time::timeScale = 0.1f;
    ui().ShowCompleteTheme();
    harness->Frames(2);
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_TRUE(Active("CompleteTheme"));
    EXPECT_EQ(TextOf("textWorldCurrent"), "World 2");
    // An amount of zero has nothing to count and must read "0" from the start, while the other two
    // need time to climb to 40 and 1823.
    EXPECT_EQ(TextOf("gemAmountEarned"), "0");
    harness->RunSeconds(40.0);
    EXPECT_EQ(TextOf("killAmountEarned"), "40");
    EXPECT_EQ(TextOf("coinAmountEarned"), "1823");

    ASSERT_TRUE(Press("btnNextTheme"));
    // The totals belong to the finished world, so the button clears them before the next one
    // begins.
    EXPECT_EQ(PlayerPrefs::GetFloat(V::KillAmount), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CoinEarnedAmount), 0.0f);
    EXPECT_TRUE(Active("HelicoperPanel"));
    harness->RunSeconds(1.4);
    EXPECT_TRUE(Active("HelicoperPanel"));
    // Through the hand-over scene when the build has it, which opens the stored scene.
    for (int i = 0; i < 600 && !(fw::UIManager::ins && !fw::UIManager::ins->HelicoperPanel->activeSelf()); ++i)
        harness->Frame();
    // The wait above tests the UI manager pointer before using it, since there may be none while
    // scenes change. It ends once a manager exists whose helicopter panel is off, which marks the
    // new scene, because the old one had that panel on.
    EXPECT_EQ(PlayerPrefs::GetString(V::SceneLoading), "GamePlay");
    EXPECT_EQ(fw::SceneManager::GetActiveScene().name(), "GamePlay");
    ASSERT_NE(fw::UIManager::ins, nullptr);
    EXPECT_FALSE(fw::UIManager::ins->HelicoperPanel->activeSelf()) << "a fresh scene";
}

} // namespace

namespace {

// The notices' video buttons pay what the notice asked for once the video is watched.
TEST_F(HudTest, ANoticeVideoPaysWhatTheNoticeOffered) {
    struct Case {
        const char* mode;
        float coinsAfter;
    };
    // Starting from 100 coins with 50 offered, only a video watched to its end pays and gives 150.
    // One that is unavailable or closed early must leave the 100 untouched.
    for (Case c : {Case{"reward", 150.0f}, Case{"unavailable", 100.0f}, Case{"closed-early", 100.0f}}) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        fw::ScenarioHooks::Get().adsMode = c.mode;
        PlayerPrefs::SetFloat(V::CointCountPlaypref, 100.0f);
        Play();
        ui().ShowWarningPanel(true, "coin", "Not enough coins", 50.0f);
        ASSERT_TRUE(Active("btnAdsNotice"));
        ASSERT_TRUE(Press("btnAdsNotice"));
        // Gives the simulated video time to run and report back; the stored wallet is read only
        // after that.
        harness->RunSeconds(8.0);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), c.coinsAfter);
    }
}

} // namespace
