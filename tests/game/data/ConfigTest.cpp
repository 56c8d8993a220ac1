/*
 * Checks the progress, day and retention records that Config keeps in the preferences, and the
 * analytics events it sends along with them. Each test runs on a new in-memory store, a recorder
 * in place of a backend and a clock fixed at 22 December 2026, 10:00, which it then moves by hand.
 * The stored values decide whether an event is sent again, so the tests mostly repeat a call and
 * look at both the store and the recorder. On the way out the fixture also demands that all writes
 * were saved.
 */
#include "game/data/Config.h"

#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/services/AnalyticsSink.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

using Kind = AnalyticsRecorder::Kind;

class ConfigTest : public ::testing::Test {
protected:
    // The recorder and Config::currLevel are shared by the whole process, so they are reset here
    // and again in TearDown. Otherwise one test's events and level would leak into the next.
    void SetUp() override {
        // A real SQLite store, so "saved after every write" means something.
        auto opened = PrefStore::Open(":memory:");
        ASSERT_TRUE(opened.store) << opened.error;
        PlayerPrefs::UseStore(std::move(opened.store));
        Analytics::SetSink(&Analytics::Recorder());
        Analytics::Recorder().Clear();
        LocalClock::SetFake("2026-12-22T10:00:00");
        Config::currLevel = 0;
    }
    void TearDown() override {
        // Must come before Close, while the store can still be asked. A test that writes
        // preferences itself has to save them too.
        EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges()) << "a write was not saved";
        PlayerPrefs::Close();
        LocalClock::UseReal();
        Analytics::SetSink(nullptr);
        Analytics::Recorder().Clear();
        Config::currLevel = 0;
    }

    static AnalyticsRecorder& Rec() { return Analytics::Recorder(); }
    static std::vector<std::string> Values(Kind kind) {
        std::vector<std::string> out;
        // An error record keeps its text in the name, the other kinds asked for here keep theirs
        // in the value.
        for (const auto& r : Rec().Of(kind)) out.push_back(kind == Kind::Error ? r.name : r.value);
        return out;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(ConfigTest, RunWideFieldsStartCleared) {
    EXPECT_FALSE(Config::FIRST_LOAD_ADS_DONE);
    EXPECT_EQ(Config::GetLevelBest(), 0);
    EXPECT_EQ(Config::GetCurrLevelComplete(), 0);
    EXPECT_EQ(Config::GetLevelFailCount(3), 0);
}

TEST_F(ConfigTest, LevelBestAndFailCountsAreStoredPerStage) {
    Config::SetLevelBest(7);
    EXPECT_EQ(Config::GetLevelBest(), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("level_best", 0), 7);

    // The argument is the stage, not a count: each call adds one failure to it. Two calls with 7
    // give 2, and stage 17 has its own key, so it stays at 1.
    Config::SetLevelFailCount(7);
    Config::SetLevelFailCount(7);
    Config::SetLevelFailCount(17);
    EXPECT_EQ(Config::GetLevelFailCount(7), 2);
    EXPECT_EQ(Config::GetLevelFailCount(17), 1);
    EXPECT_EQ(Config::GetLevelFailCount(1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("level_fail_count_7", 0), 2);
}

TEST_F(ConfigTest, CurrLevelCompleteOnlyRisesAndReportsTheNextStage) {
    struct Step {
        int currLevel;
        int level;
        int stored;                 // "curr_level_complete" afterwards
        Strings levelReach;         // every "level_reach" so far
        Strings errors;             // every error so far
    };
    // The rows share one store and build on each other. Completing 4 reports "5"; repeating 4, or
    // completing 2 afterwards, changes and reports nothing; 9 then raises the value and reports
    // "10". Zero and negative levels are errors and are not stored.
    const Step steps[] = {
        {1, 0, 0, {}, {"SetCurrentLevel fail : 0"}},
        {1, -3, 0, {}, {"SetCurrentLevel fail : 0", "SetCurrentLevel fail : -3"}},
        {4, 4, 4, {"5"}, {"SetCurrentLevel fail : 0", "SetCurrentLevel fail : -3"}},
        {4, 4, 4, {"5"}, {"SetCurrentLevel fail : 0", "SetCurrentLevel fail : -3"}},
        {9, 2, 4, {"5"}, {"SetCurrentLevel fail : 0", "SetCurrentLevel fail : -3"}},
        {9, 9, 9, {"5", "10"}, {"SetCurrentLevel fail : 0", "SetCurrentLevel fail : -3"}},
    };
    LogCapture log;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        Config::currLevel = s.currLevel;
        Config::SetCurrLevelComplete(s.level);
        EXPECT_EQ(Config::GetCurrLevelComplete(), s.stored);
        EXPECT_EQ(Rec().PropertyValues("level_reach"), s.levelReach);
        EXPECT_EQ(Values(Kind::Error), s.errors);
    }
    EXPECT_TRUE(log.Contains("SetCurrentLevel fail : -3"));
}

TEST_F(ConfigTest, CheckNewDayCountsEachDayOnce) {
    // The first run returns false although it counts as day 1, because there is no earlier day to
    // differ from.
    EXPECT_FALSE(Config::CheckNewDay()); // the very first run
    // 22 December is day 356 of a year with 365 days: 334 days up to the end of November plus 22.
    EXPECT_EQ(PlayerPrefs::GetInt("day_check_active", -1), 356);
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_active", 0), 1);

    LocalClock::Advance(13 * 3600); // 23:00, still the same day
    EXPECT_FALSE(Config::CheckNewDay());
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_active", 0), 1);
    // Two calls on the same day leave one report.
    EXPECT_EQ(Rec().PropertyValues("days_playing"), (Strings{"1"}));

    LocalClock::Advance(3600); // midnight
    EXPECT_TRUE(Config::CheckNewDay());
    EXPECT_EQ(PlayerPrefs::GetInt("day_check_active", -1), 357);
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_active", 0), 2);
    EXPECT_FALSE(Config::CheckNewDay());
    EXPECT_EQ(Rec().PropertyValues("days_playing"), (Strings{"1", "2"}));
}

TEST_F(ConfigTest, CheckRetentCountsCalendarDaysSinceTheFirstRun) {
    EXPECT_EQ(Config::CheckRetent(), 0);
    // The first run is stored as that day's midnight, not as 10:00. In ticks of 100 ns since 1601
    // this is 155583 days of 864000000000 ticks, or 134423712000000000.
    const std::string midnight = std::to_string(LocalClock::FileTimeTicks(*LocalClock::ParseIso("2026-12-22")));
    EXPECT_EQ(midnight, "134423712000000000");
    EXPECT_EQ(PlayerPrefs::GetString("time_first_open_game", "-1"), midnight);
    EXPECT_EQ(Rec().PropertyValues("level_reach"), (Strings{"1"}));
    EXPECT_EQ(Values(Kind::Retent), (Strings{"0"}));
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_play_game", 0), 1);

    // Another run the same evening changes nothing.
    LocalClock::SetFake("2026-12-22T23:30:00");
    EXPECT_EQ(Config::CheckRetent(), 0);
    // The three records are the ones from the first call: the level reached, retention day 0 and
    // the first day of play.
    EXPECT_EQ(Rec().Records().size(), 3u);

    // Three calendar days later, early in the morning: day 3, once.
    LocalClock::SetFake("2026-12-25T08:00:00");
    // Only 2 days and 22 hours have passed since the first call, but counting from the stored
    // midnight gives day 3.
    EXPECT_EQ(Config::CheckRetent(), 3);
    EXPECT_EQ(Config::CheckRetent(), 3);
    EXPECT_EQ(Values(Kind::Retent), (Strings{"0", "3"}));
    // This counts days on which the game was played, so it goes from 1 to 2 while retention jumps
    // from 0 to 3. The cached retention day keeps the second call from reporting again.
    EXPECT_EQ(Values(Kind::CountPlayGame), (Strings{"1", "2"}));
    EXPECT_EQ(PlayerPrefs::GetInt("cache_retent_game", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("count_day_play_game", 0), 2);
    EXPECT_EQ(Rec().PropertyValues("level_reach"), (Strings{"1"}));
    EXPECT_EQ(PlayerPrefs::GetString("time_first_open_game", "-1"), midnight);
}

TEST_F(ConfigTest, RetentionSurvivesAYearBoundary) {
    LocalClock::SetFake("2026-12-30T12:00:00");
    Config::CheckRetent();
    // A difference of day-of-year numbers would fail here, as it would subtract 364 from 2.
    // Counting from the stored date gives 3, although the clock is just one second past midnight.
    LocalClock::SetFake("2027-01-02T00:00:01");
    EXPECT_EQ(Config::CheckRetent(), 3);
}

TEST_F(ConfigTest, AnUnreadableFirstRunDateIsReportedAndLeftAlone) {
    // The text must be a whole number from end to end and fit the integer type: "12x" has a tail,
    // "1.5e17" is not an integer and the 23-digit value overflows.
    for (const char* text : {"abc", "", "12x", "99999999999999999999999", "1.5e17"}) {
        SCOPED_TRACE(text);
        // Clears the retention day cached by the previous case, which would otherwise suppress the
        // count checked at the end.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("time_first_open_game", text);
        PlayerPrefs::Save();
        Rec().Clear();
        LogCapture log;

        EXPECT_EQ(Config::CheckRetent(), 0);
        // The bad text is not replaced by today's date, and no starting level is reported, so the
        // run is not taken for a first one.
        EXPECT_EQ(PlayerPrefs::GetString("time_first_open_game", "-1"), text);
        EXPECT_EQ(Values(Kind::Error), (Strings{"error parse fire"}));
        EXPECT_TRUE(log.Contains("error parse fire"));
        EXPECT_TRUE(Rec().PropertyValues("level_reach").empty());
        // Day 0 still counts once against the never-reported -1.
        EXPECT_EQ(PlayerPrefs::GetInt("cache_retent_game", -1), 0);
    }
}

TEST_F(ConfigTest, ReportsGoToAnInstalledBackend) {
    AnalyticsRecorder backend;
    Analytics::SetSink(&backend);
    Config::CheckNewDay();
    // The backend is a local object, so the sink is switched back before it goes out of scope.
    Analytics::SetSink(&Analytics::Recorder());
    EXPECT_EQ(backend.PropertyValues("days_playing"), (Strings{"1"}));
    EXPECT_TRUE(Rec().Records().empty());
}

} // namespace
} // namespace fw
