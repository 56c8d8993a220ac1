/*
 * Tests the stage progress bar, the reward panel with its swinging multiplier and the random coin
 * offer. Progress, wallet and pending rewards travel through PlayerPrefs: a test stores them,
 * mostly before Play starts the scene, then reads the outcome from named fields, texts and active
 * flags. Tests with a table call TearDown and SetUp for each row, so nothing stored or shown by
 * one row reaches the next. Where a wallet is involved, the amount in memory and the stored amount
 * are set apart on purpose to show which of them a payout builds on.
 */
#include "../HudFixture.h"

#include "engine/log/Log.h"
#include "game/services/BtnAds.h"
#include "game/ui/progress/CompleteTheme.h"
#include "game/ui/progress/ProgressUIManager.h"

namespace {

using fw::CompleteTheme;
using fw::PlayerPrefs;
using fw::ProgressUIManager;
namespace V = fw::Variable;

class ProgressTest : public HudTest {
protected:
    // The result is dereferenced at once, so the name must be one that the inspector knows.
    int Field(const std::string& name) { return fw::Inspect::ReadField(name)->get<int>(); }
    float FieldF(const std::string& name) { return fw::Inspect::ReadField(name)->get<float>(); }
    std::vector<int> Dots() {
        std::vector<int> states;
        for (int i = 0; i < 10; ++i)
            states.push_back(Field("StageUIManager[" + std::to_string(i) + "].state"));
        return states;
    }
    // The mark is read from the tenth dot, the last stage of a block.
    bool BossMark() { return fw::Inspect::ReadField("StageUIManager[9].boss")->get<bool>(); }
    // Opens the panel directly, without a won stage, and gives it two frames to take up its base
    // reward before a test reads it.
    void OpenSpin() {
        ui().spinReward->SetActive(true);
        harness->Frames(2);
    }
};

// Builds the dot states for a block: 3 for stages passed, 2 for the current one, 1 for those to
// come. With current 4 that is four 3s, one 2 and five 1s.
std::vector<int> Expected(int current) {
    std::vector<int> states;
    for (int i = 0; i < 10; ++i)
        states.push_back(i < current ? 3 : i == current ? 2 : 1);
    return states;
}

TEST_F(ProgressTest, TheBarShowsTheStageWithinItsBlock) {
    struct Case {
        int stage, world, dot;
        bool boss;
        // Both count from 0 and follow the stored world, not the stage: world 2 gives icon 1 and
        // next icon 2, for stage 11 as for stage 21. The value -1 means there is no next icon to
        // show.
        int icon, next;
        std::string caption;
    };
    // The dot is the stage's place in its block of ten, so 35 gives (35 - 1) % 10 = 4. A stage
    // outside 1 to 50 is drawn as the nearest valid one: 77 as 50 and 0 as 1.
    const Case cases[] = {
        {1, 1, 0, true, 0, 1, "LEVEL 1"},    {10, 1, 9, true, 0, 1, "LEVEL 10"},  {11, 2, 0, false, 1, 2, "LEVEL 11"},
        {21, 2, 0, true, 1, 2, "LEVEL 21"},  {50, 3, 9, true, 2, 3, "LEVEL 50"},  {77, 3, 9, true, 2, 3, "LEVEL 50"},
        {0, 1, 0, true, 0, 1, "LEVEL 1"},    {35, 4, 4, false, 3, -1, "LEVEL 35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        TearDown();
        SetUp();
        Play();
        // Stored after the scene start, which puts a stray world counter back in range itself.
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        PlayerPrefs::SetInt(V::ThemeCurrent, c.world);
        // The capture starts just before the redraw, so the messages checked below belong to this
        // row's values and not to the scene start.
        fw::LogCapture log;
        fw::GameSeams::Get().checkStageCurrent();
        EXPECT_EQ(log.Contains("out of range"), c.stage < 1 || c.stage > 50);
        EXPECT_EQ(log.Contains("no world icon"), c.next == -1);
        EXPECT_EQ(TextOf("StateCurrentText"), c.caption);
        EXPECT_EQ(Dots(), Expected(c.dot));
        EXPECT_EQ(BossMark(), c.boss);
        EXPECT_EQ(Field("ProgressUIManager.themeIcon"), c.icon);
        EXPECT_EQ(Field("ProgressUIManager.nextThemeIcon"), c.next);
        EXPECT_EQ(Active("nextTheme"), c.next != -1);
    }
}

// Redrawn from stage 10 to 11 the boss mark must go: block 1 ends in no boss.
TEST_F(ProgressTest, RedrawIntoANewBlockDropsTheBossMark) {
    // The stage is stored before Play, so the scene's first drawing already shows the mark that
    // the redraw has to remove.
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 10);
    Play();
    ASSERT_TRUE(BossMark());
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 11);
    fw::GameSeams::Get().checkStageCurrent();
    EXPECT_FALSE(BossMark());
    EXPECT_EQ(Dots(), Expected(0));
}

TEST_F(ProgressTest, ArrowBandsAndTheirGaps) {
    struct Case {
        float a;
        int band;
    };
    for (Case c : {Case{0.0f, 5}, Case{17.0f, 5}, Case{-18.0f, 5}, Case{17.5f, 0}, Case{18.0f, 0}, Case{18.5f, 4},
                   Case{-30.0f, 4}, Case{36.5f, 0}, Case{-36.5f, 0}, Case{-37.0f, 0}, Case{-37.5f, 3}, Case{40.0f, 3}, Case{56.5f, 0},
                   Case{-57.0f, 0}, Case{-57.5f, 2}, Case{70.0f, 2}, Case{-70.0f, 2}, Case{75.0f, 0}})
        EXPECT_EQ(CompleteTheme::BandAt(c.a), c.band) << c.a;
    // The arrow covers the 140 degrees from 70 to -70 in one second and then turns back: at 1.25
    // seconds it has returned 35 degrees, to -35.
    EXPECT_FLOAT_EQ(CompleteTheme::SwingAngle(0.0f), 70.0f);
    EXPECT_FLOAT_EQ(CompleteTheme::SwingAngle(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(CompleteTheme::SwingAngle(1.0f), -70.0f);
    EXPECT_FLOAT_EQ(CompleteTheme::SwingAngle(1.25f), -35.0f);
}

TEST_F(ProgressTest, ThePanelKeepsTheLastBandInAGap) {
    PlayerPrefs::SetFloat(V::CoinAdd, 40.0f);
    PlayerPrefs::SetFloat(V::GemAdd, 4.0f);
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 2);
    Play();
    OpenSpin();
    auto& spin = *CompleteTheme::ins;
    // It swings: a second later it is at the other end.
    float start = spin.angle;
    harness->RunSeconds(0.5);
    // Half a second is worth about 70 degrees; asking for 50 leaves room for frame steps.
    EXPECT_LT(spin.angle, start - 50.0f);
    struct Step {
        float a;
        const char* label;
        float coins;
    };
    // 17.5 degrees and the other gaps keep what the band before gave; 330 reads as -30.
    for (Step s : {Step{30.0f, "x4", 160.0f}, Step{17.5f, "x4", 160.0f}, Step{0.0f, "x5", 200.0f},
                   Step{36.5f, "x5", 200.0f}, Step{-60.0f, "x2", 80.0f}, Step{330.0f, "x4", 160.0f}}) {
        // The steps depend on their order, since a gap keeps the result of the step before: 17.5
        // reads x4 only because 30 came first. No frame runs in between, so the swing cannot move
        // the arrow away from the given angle.
        spin.ApplyAngle(s.a);
        EXPECT_EQ(TextOf("txtValueReward"), s.label) << s.a;
        EXPECT_FLOAT_EQ(FieldF("CompleteTheme.coinFinalReward"), s.coins) << s.a;
        // The pending rewards are 40 coins and 4 gems and both take the same multiplier, so gems
        // stay a tenth of the coins.
        EXPECT_FLOAT_EQ(FieldF("CompleteTheme.gemFinalReward"), s.coins / 10.0f) << s.a;
    }
}

TEST_F(ProgressTest, ClaimDeclineAndAFailedVideo) {
    struct Case {
        const char* ads;
        const char* button;
        // A paid claim also clears the offer, a failed video leaves it open and unpaid, and
        // declining clears it without paying.
        bool paid, cleared;
    };
    for (Case c : {Case{"reward", "btnClaim", true, true}, Case{"unavailable", "btnClaim", false, false},
                   Case{"closed-early", "btnClaim", false, false}, Case{"reward", "btnNoThanks", false, true}}) {
        SCOPED_TRACE(std::string(c.ads) + " " + c.button);
        TearDown();
        SetUp();
        fw::ScenarioHooks::Get().adsMode = c.ads;
        PlayerPrefs::SetFloat(V::CoinAdd, 40.0f);
        PlayerPrefs::SetFloat(V::GemAdd, 4.0f);
        PlayerPrefs::SetFloat(V::CointCountPlaypref, 100.0f);
        PlayerPrefs::SetFloat(V::GemCountPlaypref, 10.0f);
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, 5);
        Play();
        ASSERT_TRUE(Active("spinReward")) << "a pending offer reopens with the scene";
        EXPECT_FLOAT_EQ(FieldF("CompleteTheme.coinBaseReward"), 40.0f);
        EXPECT_TRUE(Active("btnNoThanks"));
        // Forty coins sit in a wall: the wallet holds 60 while the store still says 100.
        fw::GameManager::ins->coinCurrent = 60.0f;
        ASSERT_TRUE(Press(c.button));
        harness->RunSeconds(6.0);
        if (c.paid) {
            // The multiplier of the moment of the video's end, on the wallet in memory.
            EXPECT_GT(PlayerPrefs::GetFloat(V::CointCountPlaypref), 60.0f + 79.0f);
            // The band depends on when the video ends, so the exact sum is not fixed. What is
            // fixed is the ratio: the coins gained are ten times the gems gained.
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref) - 60.0f,
                            (PlayerPrefs::GetFloat(V::GemCountPlaypref) - 10.0f) * 10.0f);
            EXPECT_FLOAT_EQ(fw::GameManager::ins->coinCurrent, PlayerPrefs::GetFloat(V::CointCountPlaypref));
        } else {
            // Without a payout the store must keep its 100; the 60 in memory may not be written
            // over it.
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 100.0f);
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 10.0f);
        }
        // With -1 as the default, a missing key counts as cleared just like a stored -1.
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CoinAdd, -1.0f) == -1.0f, c.cleared);
        EXPECT_EQ(Active("spinReward"), !c.cleared);
    }
}

TEST_F(ProgressTest, BaseRewardByMode) {
    struct Case {
        int mode;
        float coinAdd; // stored "CoinAdd"; -1 none pending
        float coins, gems;
        bool declinable;
    };
    // Mode 3 takes the survival run's reward and mode 2 the arena run's. Mode 1 takes the pending
    // reward if there is one and otherwise the spawner's amounts, and it alone can be declined.
    const Case cases[] = {
        {3, -1.0f, 300.0f, 7.0f, false},
        {2, -1.0f, 500.0f, 9.0f, false},
        {1, 60.0f, 60.0f, 6.0f, true},
        {1, -1.0f, 222.0f, 11.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        auto& seams = fw::GameSeams::Get();
        seams.survivalRunReward = [] { return fw::GameSeams::RunReward{300.0f, 7.0f}; };
        seams.arenaRunReward = [] { return fw::GameSeams::RunReward{500.0f, 9.0f}; };
        Play();
        // As the mode scenes leave it when their summary opens the panel.
        PlayerPrefs::SetInt(V::ModePlaying, c.mode);
        if (c.coinAdd != -1.0f) {
            PlayerPrefs::SetFloat(V::CoinAdd, c.coinAdd);
            PlayerPrefs::SetFloat(V::GemAdd, 6.0f);
        }
        // Set for every row, so the first three also show that the spawner's amounts do not
        // replace the source that should win.
        spawner().coinAdd = 222.0f;
        spawner().gemAdd = 11.0f;
        OpenSpin();
        EXPECT_FLOAT_EQ(FieldF("CompleteTheme.coinBaseReward"), c.coins);
        EXPECT_FLOAT_EQ(FieldF("CompleteTheme.gemBaseReward"), c.gems);
        EXPECT_EQ(Active("btnNoThanks"), c.declinable);
        EXPECT_EQ(Active("bg"), c.declinable);
    }
}

// The panel opens at the stage end before the spawner pays the stage; it must multiply that stage.
TEST_F(ProgressTest, TheMultiplierFollowsTheStageJustCleared) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 4);
    Play();
    WinStage();
    harness->Frames(5);
    ASSERT_TRUE(Active("spinReward"));
    // Guards the comparison below, which would also hold if both sides were still zero.
    ASSERT_GT(spawner().coinAdd, 0.0f);
    EXPECT_FLOAT_EQ(FieldF("CompleteTheme.coinBaseReward"), spawner().coinAdd);
    EXPECT_FLOAT_EQ(FieldF("CompleteTheme.gemBaseReward"), spawner().gemAdd);
    // However the opening and the payout fall within a frame, the open panel follows the payout.
    spawner().coinAdd = 333.0f;
    spawner().gemAdd = 3.0f;
    // One frame is enough for the open panel to pick up the new amounts; it is not opened again.
    harness->Frame();
    EXPECT_FLOAT_EQ(FieldF("CompleteTheme.coinBaseReward"), 333.0f);
    EXPECT_FLOAT_EQ(FieldF("CompleteTheme.gemBaseReward"), 3.0f);
}

// A replay after a defeat in a fresh scene stores a pending 0 and 0: nothing to offer.
TEST_F(ProgressTest, APendingNothingIsClearedNotShown) {
    PlayerPrefs::SetFloat(V::CoinAdd, 0.0f);
    PlayerPrefs::SetFloat(V::GemAdd, 0.0f);
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 6);
    Play();
    harness->Frames(3);
    EXPECT_FALSE(Active("spinReward"));
    // The default of 5 makes a missing key fail here: the value -1 has to be written, which marks
    // that nothing is pending.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CoinAdd, 5.0f), -1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemAdd, 5.0f), -1.0f);
}

TEST_F(ProgressTest, RandomCoinOfferFromStageFour) {
    for (int stage : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE(stage);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, stage);
        Play();
        ui().ShowRandomRewardAsync(true);
        // The offer appears after a delay, so its absence for stages 1 to 3 means something only
        // once that time has passed.
        harness->RunSeconds(1.2);
        EXPECT_EQ(Active("rewardRandom"), stage > 3);
        if (stage <= 3)
            continue;
        float amount = ui().randomCoinReward;
        EXPECT_GT(amount, 0.0f);
        // The caption drops the fraction of the amount, while the stored reward may keep it.
        EXPECT_EQ(TextOf("rewardRandomText"), "+" + std::to_string(static_cast<int>(amount)));
        // While shown, no second offer replaces the first.
        ui().randomCoinReward = -5.0f;
        ui().ShowRandomRewardAsync(true);
        harness->RunSeconds(1.2);
        // A new draw would have replaced the -5 with a positive amount, so its survival shows that
        // the second call did nothing.
        EXPECT_FLOAT_EQ(ui().randomCoinReward, -5.0f);
        EXPECT_EQ(TextOf("rewardRandomText"), "+" + std::to_string(static_cast<int>(amount)));
    }
}

TEST_F(ProgressTest, TheRandomOfferPaysIntoTheWalletAndCloses) {
    fw::ScenarioHooks::Get().adsMode = "reward";
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 5);
    PlayerPrefs::SetFloat(V::CointCountPlaypref, 100.0f);
    Play();
    ui().ShowRandomRewardAsync(true);
    harness->RunSeconds(1.2);
    ASSERT_TRUE(Active("btnRewardRandom"));
    float amount = ui().randomCoinReward;
    // Forty coins already sit in a wall: the wallet holds 60 while the store still says 100.
    fw::GameManager::ins->coinCurrent = 60.0f;
    ASSERT_TRUE(Press("btnRewardRandom"));
    // Leaves time for the video to end, the payout to be made and the offer to close.
    harness->RunSeconds(6.0);
    EXPECT_FALSE(Active("rewardRandom"));
    // The amount is added to the 60 in memory and the sum is then stored; building on the stored
    // 100 would hand back the coins already spent on the wall.
    EXPECT_FLOAT_EQ(fw::GameManager::ins->coinCurrent, 60.0f + amount);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 60.0f + amount);
}

TEST_F(ProgressTest, TheNextWorldReopenerIsOffered) {
    Play();
    // Called by name through the inspector; the assertion fails if the call does not succeed.
    ASSERT_TRUE(fw::Inspect::Call("UIManager.ShowBtnNextWorld"));
    harness->Frame();
    // The button that reopens the complete panel takes the place of the play button, so the two
    // are checked together.
    EXPECT_FALSE(Active("btnPlay"));
    EXPECT_TRUE(Active("btnShowCompletePanel"));
}

} // namespace
