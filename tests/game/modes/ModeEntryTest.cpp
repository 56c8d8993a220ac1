/*
 * Plays the way into the survival and arena modes on a running HUD: the five-minute refusal with
 * its countdown, the start buttons of special stages, and the count-up of a number label. The
 * clock tests begin with PlayAt, which rebuilds the harness on a fake time and writes preferences
 * before the scene loads; At then moves the clock while the stored entries stay. From there
 * control goes through button presses, scene loads and frames, and results are read back from
 * labels, preferences and TimeCountDown::ins. The count-up test needs no clock and runs its
 * routine on a bare component.
 */
#include "../ui/HudFixture.h"

#include "engine/clock/LocalClock.h"
#include "engine/core/Component.h"
#include "game/modes/ModeRules.h"
#include "game/modes/TimeCountDown.h"
#include "game/ui/CountUp.h"

using namespace fw;

namespace {

class ModeEntryTest : public HudTest {
protected:
    void PlayAt(const char* iso, int stage = 15) {
        // The old harness is destroyed before its successor is built; plain assignment of
        // make_unique would construct the new one while the old was still alive.
        harness.reset();
        Harness::Options o;
        o.clockIso = iso;
        harness = std::make_unique<Harness>(o);
        for (const char* tut : {Variable::TutPlayBtn, Variable::TutInventory, Variable::TutMission,
                                Variable::TutFixALl, Variable::TutAddAI})
            PlayerPrefs::SetInt(tut, 1);
        // Preferences are written between building the harness and Play, so the scene finds the
        // stage and theme in place when it loads.
        PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, stage);
        PlayerPrefs::SetInt(Variable::ThemeCurrent, 2);
        Play();
        // A failed ASSERT here leaves PlayAt, not the calling test, which would carry on with a
        // null pointer after the failure is recorded.
        ASSERT_NE(TimeCountDown::ins, nullptr);
    }
    void At(const char* iso) { ASSERT_TRUE(LocalClock::SetFake(iso)); }
};

TEST_F(ModeEntryTest, ASecondEntryWithinFiveMinutesIsRefusedAndTheButtonCountsDownWhatIsLeft) {
    struct Mode {
        const char* button;
        const char* panelPlay;
        const char* key;
        const char* countdown;
        const char* scene;
    };
    const Mode modes[] = {
        {"btnPlaySurvival", "btnPlayModeSurvival", Variable::TimeCountdownModeSurvival, "txtCountdownSurvival",
         "ModeSurvivor"},
        {"btnPlayArena", "btnPlayModeArena", Variable::TimeCountdownModeArena, "txtCountdownArena", "ModeArena"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.scene);
        PlayAt("2026-01-10T10:00:00");
        EXPECT_FALSE(Active(m.countdown));
        ASSERT_TRUE(Press(m.button));
        ASSERT_TRUE(Press(m.panelPlay));
        EXPECT_EQ(PlayerPrefs::GetString(Variable::SceneLoading, ""), m.scene);
        // The cap of 600 frames turns a hand-over that doesn't finish into a failed assertion
        // instead of a hang.
        for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != m.scene; ++i) harness->Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), m.scene) << "through the hand-over scene";
        // Back on the normal-mode screen 50 s later (and the load's few frames): 4:09 left, running down.
        At("2026-01-10T10:00:50");
        ASSERT_TRUE(harness->Load("GamePlay"));
        EXPECT_TRUE(Active(m.countdown));
        // 300 s less the 50 s gone leaves 250 s, or 04:10; the load's frames push it just below
        // and the fraction is dropped, which gives 04:09.
        EXPECT_EQ(TextOf(m.countdown), "04:09");
        harness->RunSeconds(10.0);
        EXPECT_EQ(TextOf(m.countdown), "03:59");
        At("2026-01-10T10:04:59");
        // This compares pointers, not text, and works because the table's key was initialised from
        // the same constant. At 299 s the check refuses, and a refusal must leave the stored entry
        // alone: if it restarted the wait, the check one second later would fail too.
        EXPECT_FALSE((m.key == Variable::TimeCountdownModeSurvival ? TimeCountDown::ins->CheckCanPlaySurvival()
                                                                   : TimeCountDown::ins->CheckCanPlayArena()));
        At("2026-01-10T10:05:00");
        EXPECT_TRUE((m.key == Variable::TimeCountdownModeSurvival ? TimeCountDown::ins->CheckCanPlaySurvival()
                                                                   : TimeCountDown::ins->CheckCanPlayArena()));
        // A check that passes also stores the current time as the new entry, so calling it is not
        // a plain query. No frame has run since the clock was set, so the stored value can be
        // compared with that exact time.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(m.key, 0.0f),
                        static_cast<float>(modes::SecondsOfYear(*LocalClock::ParseIso("2026-01-10T10:05:00"))));
    }
}

// Entries are stored as seconds of the year without the year itself, so a December entry is larger
// than any time in early January. Plain subtraction would give a negative age and a very long
// wait.
TEST_F(ModeEntryTest, AnEntryStoredAfterNowCountsAsExpiredWithNoCountdown) {
    // Entered on the 30th of December; the clock now reads the 2nd of January.
    PlayAt("2026-12-30T10:00:00");
    ASSERT_TRUE(TimeCountDown::ins->CheckCanPlaySurvival());
    At("2027-01-02T09:00:00");
    ASSERT_TRUE(harness->Load("GamePlay"));
    EXPECT_FALSE(Active("txtCountdownSurvival"));
    EXPECT_TRUE(TimeCountDown::ins->CheckCanPlaySurvival());
    // Stored garbage counts as expired too.
    PlayerPrefs::SetFloat(Variable::TimeCountdownModeArena, -40.0f);
    EXPECT_TRUE(TimeCountDown::ins->CheckCanPlayArena());
}

// Both cases run in the same scene, with modeCurrent set by hand. Mode 1 must bring up
// btnLevelBonus and mode 2 btnSurvival, and pressing either has to move stateCurrent to 1, hide
// both buttons and bring enemies.
TEST_F(ModeEntryTest, BeforeABonusOrSurvivalKindStageShowBtnPlayShowsThatStagesButtonWhichStartsIt) {
    PlayAt("2026-01-10T10:00:00", 14);
    struct Case {
        int mode;
        const char* button;
    };
    for (const Case& c : {Case{1, "btnLevelBonus"}, Case{2, "btnSurvival"}}) {
        SCOPED_TRACE(c.button);
        ui().modeCurrent = c.mode;
        // A spot panel hid the play button; closing it asks for the play button again.
        ui().btnPlay->SetActive(false);
        ui().ShowBtnPlay();
        EXPECT_FALSE(Active("btnPlay")) << "the play button itself stays as it was";
        ASSERT_TRUE(Active(c.button));
        ASSERT_TRUE(Press(c.button));
        harness->RunSeconds(0.5);
        EXPECT_EQ(ui().stateCurrent, 1);
        EXPECT_FALSE(Active("btnLevelBonus"));
        EXPECT_FALSE(Active("btnSurvival"));
        harness->RunSeconds(2.0);
        EXPECT_GT(spawner().AmountEnemy, 0);
        // Puts the state back to what it was before the press, because the next case reuses this
        // scene without a reload.
        ui().stateCurrent = 0;
    }
}

// A bare component to run the count-up on.
class Runner : public Component {};

// The steps grow by one each time: 1, then 1+2=3, 3+3=6, 6+4=10. For 5 the third step would reach
// 6 and is held at 5, so the label ends on the target itself.
TEST_F(ModeEntryTest, ACountUpOfZeroShowsZeroAndStopsAndOfNStepsOneTwoThreeToExactlyN) {
    Play();
    auto* runner = SceneManager::GetActiveScene().CreateObject("Runner")->AddComponent<Runner>();
    struct Case {
        float n;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{0.0f, {"0"}}, {10.0f, {"1", "3", "6", "10"}}, {5.0f, {"1", "3", "5"}}};
    // The 0 is written first, and the first step at once after it.
    for (const Case& c : cases) {
        // The routine is handed the address of this local, so it has to end before the loop body
        // does.
        Text text;
        RoutineHandle h = runner->StartRoutine(CountUpNumber(c.n, &text, 5.0));
        // By the time StartRoutine returns, the first step is already done, so the list starts
        // with 1 for a target of 10 and with 0 only when the target is 0.
        std::vector<std::string> seen{text.text};
        for (int i = 0; i < 1000 && Routines::IsRunning(h); ++i) {
            harness->Frame();
            if (text.text != seen.back()) seen.push_back(text.text);
        }
        EXPECT_FALSE(Routines::IsRunning(h));
        EXPECT_EQ(seen, c.shown) << c.n;
    }
}

} // namespace
