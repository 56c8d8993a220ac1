/*
 * Follows analytics from the facade's calls to what is stored and printed. The first fixture reads
 * events and user properties back from the in-memory recorder, while the file fixture clears the
 * sink so that the default backend writes rows into the save database. The command line is then
 * run on that save, and its output is compared with the rows. Restarts are played by replacing the
 * facade and keeping the preferences, which is how values that must last from one start to the
 * next are tested.
 */
#include "ServicesFixture.h"

#include "app/Cli.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SaveFolder.h"
#include "game/data/Config.h"
#include "game/services/AnalyticsStore.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/SaveDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <sstream>

using namespace fw;

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    // One start of the game: a fresh facade on the same save, ready once its check answers.
    void Launch() {
        // The old facade is destroyed and given a frame to go before the new one is made, so that
        // two never live side by side.
        if (AnalyticsManager::instance)
            SceneManager::PersistentScene().Destroy(AnalyticsManager::instance->gameObject());
        harness->Frames(1);
        SceneManager::PersistentScene().CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        harness->Frames(3);
    }
    static AnalyticsManager& facade() { return *AnalyticsManager::instance; }
    static std::vector<std::string> Property(const std::string& name) {
        // Gives the whole history of values sent in this test, so a launch that sends nothing new
        // leaves the list as it was.
        return Analytics::Recorder().PropertyValues(name);
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(AnalyticsTest, FirstStartReachesLevelOneAndASameDayRestartCountsOneDay) {
    Launch();
    ASSERT_TRUE(facade().isInit);
    EXPECT_EQ(Property("level_reach"), Strings{"1"});
    EXPECT_EQ(Property("days_playing"), Strings{"1"});
    Launch();
    EXPECT_EQ(Property("level_reach"), Strings{"1"}) << "later starts leave it alone";
    EXPECT_EQ(Property("days_playing"), Strings{"1"});
    // A full day moves the clock to the next date whatever the hour, so the following start is a
    // second day of play.
    LocalClock::Advance(24 * 3600.0);
    Launch();
    EXPECT_EQ(Property("days_playing"), (Strings{"1", "2"}));
}

TEST_F(AnalyticsTest, UnavailableDependenciesStopEventsButNotProperties) {
    AnalyticsManager::checkDependencies = [] { return Task<std::string>::FromResult("UnavailableOther"); };
    // The capture has to exist before the launch, because the failed check is logged during it.
    LogCapture log;
    Launch();
    EXPECT_FALSE(facade().isInit);
    EXPECT_TRUE(log.Contains("UnavailableOther"));
    facade().LogLevelStart(3);
    facade().LogLevelLose(3, 20);
    facade().LogEvent("rv_show", AnalyticsManager::AdParams(3, "revive"));
    facade().LogUserPropertyTotalSpent(120);
    facade().LogCheckPoint(2);
    // Of the calls above only the checkpoint is sent without initialisation; the level and video
    // events are dropped. Its number is padded to two digits.
    EXPECT_EQ(EventNames(), Strings{"checkpoint_02"});
    EXPECT_EQ(Property("total_spent"), Strings{"120"});
    EXPECT_EQ(Config::GetLevelFailCount(3), 1) << "the failure is counted before initialisation";
    EXPECT_TRUE(Property("days_playing").empty()) << "the start-up checks wait for the backend";
}

TEST_F(AnalyticsTest, LevelEventsAndTheirParameters) {
    Launch();
    // Drops what the launch itself has sent.
    Analytics::Recorder().Clear();
    struct Case {
        const char* name;
        std::function<void(AnalyticsManager&)> call;
        Strings events;
        // Only the last event of a case has its parameters compared; the ones before it are
        // checked by name and order.
        AnalyticsParams lastParams;
    };
    // A start sends its own checkpoint event first, but no longer at level 120. Checkpoint numbers
    // are padded to two digits, so 7 gives 07 and 12 stays 12. For the hint the level is the third
    // argument, which is why the call with 4, 1, 2 reports level 2.
    const std::vector<Case> cases = {
        {"start", [](auto& a) { a.LogLevelStart(5); }, {"checkpoint_level_5", "level_start"},
         {{"level", std::string("5")}, {"level_str", std::string("level_5")}}},
        {"start past 99", [](auto& a) { a.LogLevelStart(120); }, {"level_start"},
         {{"level", std::string("120")}, {"level_str", std::string("level_120")}}},
        {"win", [](auto& a) { a.LogLevelWin(4, 33); }, {"level_win"},
         {{"level", std::string("4")}, {"time", int64_t{33}}, {"level_str", std::string("level_4")}}},
        {"lose", [](auto& a) { a.LogLevelLose(6, 12); }, {"check_level_Lose_6", "level_lose"},
         {{"level", std::string("6")}, {"time", int64_t{12}}, {"level_str", std::string("level_6")}}},
        {"checkpoint", [](auto& a) { a.LogCheckPoint(7); }, {"checkpoint_07"}, {}},
        {"checkpoint past 9", [](auto& a) { a.LogCheckPoint(12); }, {"checkpoint_12"}, {}},
        {"hint", [](auto& a) { a.LogUserPropertyTotalSpentHint(4, 1, 2); }, {"use_hint"},
         {{"level", std::string("2")}, {"level_str", std::string("level_2")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::Recorder().Clear();
        c.call(facade());
        // Stops on a mismatch, because the next line dereferences the event looked up by the last
        // name.
        ASSERT_EQ(EventNames(), c.events);
        EXPECT_EQ(LastEvent(c.events.back())->params, c.lastParams);
    }
}

TEST_F(AnalyticsTest, ALossCountsItsFailuresAndAWinRecordsTheLevel) {
    Launch();
    Analytics::Recorder().Clear();
    facade().LogLevelLose(6, 12);
    facade().LogLevelReplay(6, 15);
    // A replay counts as a failure like a loss does, so the second event for level 6 carries
    // failcount 2 and the replay's own time of 15.
    const AnalyticsParams second = {{"time", int64_t{15}}, {"failcount", int64_t{2}}};
    EXPECT_EQ(LastEvent("check_level_Lose_6")->params, second);
    Config::currLevel = 8;
    facade().LogLevelWin(8, 40);
    EXPECT_EQ(Config::GetCurrLevelComplete(), 8);
    EXPECT_EQ(Config::GetLevelBest(), 8);
    // Winning level 8 means that level 9 has been reached, while the completed and best levels
    // stay at 8.
    EXPECT_EQ(Property("level_reach").back(), "9");
}

TEST_F(AnalyticsTest, EventCountsFollowWhatIsSentAndReset) {
    Launch();
    facade().LogCheckPoint(1);
    facade().LogCheckPoint(1);
    // This also sends checkpoint_level_2, a different name, so the count of checkpoint_01 stays at
    // 2.
    facade().LogLevelStart(2);
    auto& hooks = ScenarioHooks::Get();
    ASSERT_TRUE(hooks.eventCount && hooks.resetEventCounts);
    EXPECT_EQ(hooks.eventCount("checkpoint_01"), 2);
    EXPECT_EQ(hooks.eventCount("level_start"), 1);
    hooks.resetEventCounts();
    EXPECT_EQ(hooks.eventCount("checkpoint_01"), 0);
}

TEST_F(AnalyticsTest, TheDefaultBackendKeepsAThrowawaySaveInMemory) {
    // Clearing the sink brings back the default backend, which writes to the database of the save
    // in use.
    Analytics::SetSink(nullptr);
    Analytics::Sink().LogEvent("level_start", {{"level", std::string("1")}});
    Analytics::Sink().SetUserProperty("days_playing", "1");
    auto events = AnalyticsStore::NewestEvents(SaveDatabase::Get(), 10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].time, "2026-12-22T10:00:00");
    EXPECT_EQ(AnalyticsStore::NewestProperties(SaveDatabase::Get(), 10).size(), 1u);
    // The database is asked for again after the store is swapped, since the handle follows the
    // save in use and an earlier one must not be kept.
    PlayerPrefs::UseStore(PrefStore::OpenMemory());
    EXPECT_TRUE(AnalyticsStore::NewestEvents(SaveDatabase::Get(), 10).empty()) << "a new save starts empty";
}

// Replaces the store of the base fixture with a real file in a folder of its own, for tests that
// need the save on disk or read it back through the command line.
class AnalyticsFileTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The test's name is part of the folder name, so tests of this fixture do not share a
        // save.
        dir = std::filesystem::temp_directory_path() /
              ("fw_analytics_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left, so each test begins with an empty save.
        std::filesystem::remove_all(dir);
        path = (dir / "save.db").string();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        Analytics::SetSink(nullptr);
    }
    void TearDown() override {
        // The database and the store are closed before the folder is deleted, because some systems
        // refuse to delete a file that is still open.
        SaveDatabase::Close();
        PlayerPrefs::Close();
        ServicesTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(AnalyticsFileTest, EventsLandInTheSaveAndTailPrintsTheNewest) {
    // Text that would break a statement built by pasting stays plain data.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    for (int i = 1; i <= 25; ++i)
        Analytics::Sink().LogEvent("rv_show", AnalyticsManager::AdParams(i, i == 25 ? hostile : "revive"));
    Analytics::Sink().SetUserProperty("level_reach", "1");
    Analytics::Sink().SetUserProperty("days_playing", "3");
    // An ordinary preference in the same save, read again at the end to show that the odd text did
    // no harm to it.
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    std::ostringstream out, err;
    ASSERT_EQ(app::RunCli({"analytics", "tail", "--save", path}, out, err), 0) << err.str();
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 23u) << "20 events, the heading and 2 user properties";
    // The tail keeps the newest 20 of 25 events and prints them oldest first, so it starts at 25 -
    // 20 + 1 = 6 and the event with level 25 is at index 19.
    EXPECT_EQ(lines.front(), "2026-12-22T10:00:00\trv_show\t"
                             R"({"level":"6","placement":"revive","level_str":"level_6"})");
    // The JSON is the last field of the line. JSON escapes a tab inside text, so the last real tab
    // is the one in front of it.
    const nlohmann::json last = nlohmann::json::parse(lines[19].substr(lines[19].rfind('\t') + 1));
    EXPECT_EQ(last["placement"], hostile);
    EXPECT_EQ(lines[20], "user properties");
    EXPECT_EQ(lines[21], "2026-12-22T10:00:00\tlevel_reach\t1");
    EXPECT_EQ(lines[22], "2026-12-22T10:00:00\tdays_playing\t3");
    EXPECT_EQ(PlayerPrefs::Store().GetInt("kept"), 1);
    auto properties = AnalyticsStore::NewestProperties(SaveDatabase::Get(), 5);
    ASSERT_EQ(properties.size(), 2u);
    // Properties come oldest first as well, so index 1 is days_playing, the one set last.
    EXPECT_EQ(properties[1].data, "3");
}

// The browser copies the save folder to its lasting storage after each committed
// write: the services' own rows count as much as a Save(), and a write that did
// not land hands nothing on.
TEST_F(AnalyticsFileTest, EveryCommittedServiceWriteIsHandedOnToTheSaveFolder) {
    // The order matters: the channel is registered before the reminder that names it, and the
    // clearing comes last, when there is a reminder to remove.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"an event", [] { AnalyticsStore::Instance().LogEvent("rv_show", AnalyticsManager::AdParams(1, "revive")); }},
        {"a user property", [] { AnalyticsStore::Instance().SetUserProperty("level_reach", "2"); }},
        {"a reminder channel", [] { NotificationSchedule::RegisterChannel({"channel_id", "Notifications Channel", 3, "Reminders"}); }},
        {"a reminder", [] { NotificationSchedule::Schedule({"2026-12-23T09:00:00", "channel_id", "Wake Up!", "x"}); }},
        {"the reminders cleared", [] { NotificationSchedule::CancelAll(); }},
    };
    for (const auto& [what, write] : writes) {
        // Read again on each pass, so every write has to add exactly 1: a missing hand-on fails,
        // and so does a double one.
        const unsigned long before = SaveFolderWrites();
        write();
        EXPECT_EQ(SaveFolderWrites(), before + 1) << what;
    }
    // A row the file does not take (its table gone) is not copied.
    ASSERT_EQ(sqlite3_exec(SaveDatabase::Get(), "DROP TABLE analytics_events", nullptr, nullptr, nullptr), SQLITE_OK);
    // Taken after the table is dropped, so only the failed insert lies between the two readings.
    const unsigned long before = SaveFolderWrites();
    AnalyticsStore::Instance().LogEvent("rv_show", AnalyticsManager::AdParams(1, "revive"));
    EXPECT_EQ(SaveFolderWrites(), before);
}

// Status 2 stands for a command that cannot be understood: a missing or unknown subcommand, or
// --save without a path. Status 1 stands for a well-formed command whose save cannot be opened. No
// fixture is needed, as none of these cases gets as far as reading a save.
TEST(AnalyticsCommand, ArgumentsAndMissingSaves) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    for (const auto& c : {Case{{"analytics"}, 2}, Case{{"analytics", "head"}, 2}, Case{{"analytics", "tail", "--save"}, 2},
                          Case{{"analytics", "tail", "--save", "/nonexistent/dir/save.db"}, 1},
                          Case{{"notifications", "list", "--save", "/nonexistent/dir/save.db"}, 1},
                          Case{{"notifications", "lst"}, 2}}) {
        std::ostringstream out, err;
        // The last argument labels a failure, since it tells most of the cases apart.
        EXPECT_EQ(app::RunCli(c.args, out, err), c.status) << c.args.back();
    }
}
