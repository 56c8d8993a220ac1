/*
 * Runs the mission panel of the loaded scene: the seven-day reward calendar, the daily goals, the
 * achievements and the date check that moves them on. A test first writes preferences or tables,
 * then opens the scene with a chosen network time, and afterwards reads the panel and the store.
 * That order matters, because the date check and the panel's rows are worked out at scene load.
 * Tables are shared static data, so tests that replace them reset the cache at the end.
 */
#include "../services/RawHttpServer.h"
#include "../ui/HudFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "game/data/Tables.h"
#include "game/economy/DailyRewardPiece.h"
#include "game/economy/MissionManager.h"
#include "game/economy/MissionPiece.h"
#include "game/economy/MissionUIManager.h"
#include "game/services/TimeServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace V = fw::Variable;
using fw::PlayerPrefs;

namespace {

// An answer for the date check: a text the time service gives ("fail" fails), or a host to ask.
struct Answer {
    // Used when host is empty.
    std::string text;
    // When set, it is stored as the time server's address and a real request is made.
    std::string host = {};
};

} // namespace

// Adds date set-up and property reading to the HUD fixture. Open can be called more than once in a
// test to load the scene again over the same stored data.
class MissionPanelTest : public HudTest {
protected:
    fw::MissionUIManager& panel() { return *fw::MissionUIManager::ins; }

    // Loads the scene with the network time answering `a`, and waits for the date check.
    void Open(const Answer& a) {
        auto& hooks = fw::ScenarioHooks::Get();
        // A fixed answer left from an earlier Open is cleared, so that a case with a host asks
        // that host.
        hooks.timeServerAnswer.reset();
        if (a.host.empty())
            hooks.timeServerAnswer = a.text;
        else
            PlayerPrefs::SetString(V::SettingTimeServer, a.host);
        // Loading starts the date check, so the answer or the host has to be in place before this.
        Play();
        ASSERT_NE(fw::MissionUIManager::ins, nullptr);
        // A network request runs on real time: frames go on, with a breath between them, until it is done.
        for (int i = 0; i < 600 && panel().dateCheck == fw::DateCheck::Pending; ++i) {
            // The loop allows 600 frames; with a host each also sleeps 10 milliseconds, which
            // gives a request at least six seconds of real time.
            harness->Frame();
            if (!a.host.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // A missing element or property fails the test but returns an empty value, so the remaining
    // checks still run.
    nlohmann::json Prop(const std::string& name, const std::string& property) {
        auto v = fw::ScenarioHooks::Get().uiProperty(name, property);
        EXPECT_TRUE(v.has_value()) << name;
        return v ? *v : nlohmann::json();
    }
    // Writes what an earlier session would have left: the date last seen and the calendar day
    // reached. Without a year the year key is not written, as in a store that has none.
    void StoreDate(int dayOfYear, std::optional<int> year, int calendarDay) {
        PlayerPrefs::SetInt(V::DayOfYear, dayOfYear);
        if (year)
            PlayerPrefs::SetInt(V::YearDailyCheck, *year);
        PlayerPrefs::SetInt(V::DayDailyReward, calendarDay);
        PlayerPrefs::Save();
    }
};

// A later network date moves the calendar by one day however long the gap was; an earlier date, an
// unreadable one or no answer leaves the store as it was.
TEST_F(MissionPanelTest, TheDayMovesOnlyOnALaterNetworkDateAndByOneDayAtMost) {
    fw::TimeServer fixed;
    fixed.AnswerFixed(*fw::LocalClock::ParseIso("2026-12-23T08:00:00"));
    // Port 0 lets the system pick a free port, and Start returns the one it got.
    const int port = fixed.Start(0);
    ASSERT_GT(port, 0);
    const std::string fixedHost = "127.0.0.1:" + std::to_string(port);
    RawHttpServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");

    struct Case {
        const char* name;
        int dayOfYear;
        std::optional<int> year;
        int day;
        std::vector<Answer> answers; // one scene load each
        const char* check;
        int dayAfter;
        int dayOfYearAfter;
        int yearAfter; // 0: the key stays absent
    };
    // Day numbers follow from the dates: 2026 is not a leap year, so 22 December is 334 + 22 =
    // 356. Five days away goes from 356 to 361 but only from calendar day 3 to 4. In the
    // back-and-forward case the first load must not store 355; if it did, the return to 356 would
    // count as new and give day 4.
    const std::vector<Case> cases = {
        {"first run", 0, std::nullopt, 1, {{"12/22/2026 10:00:00"}}, "first", 1, 356, 2026},
        {"same day", 356, 2026, 3, {{"12/22/2026 23:59:59"}}, "same", 3, 356, 2026},
        {"next day", 356, 2026, 3, {{"12/23/2026 00:00:01"}}, "new", 4, 357, 2026},
        {"next day from the fixed-time service", 356, 2026, 3, {{"", fixedHost}}, "new", 4, 357, 2026},
        {"five days away", 356, 2026, 3, {{"12/27/2026 10:00:00"}}, "new", 4, 361, 2026},
        {"the turn of the year", 365, 2026, 2, {{"01/01/2027 10:00:00"}}, "new", 3, 1, 2027},
        {"the same day a year later", 356, 2026, 2, {{"12/22/2027 10:00:00"}}, "new", 3, 356, 2027},
        {"a store without the year takes another day as new", 356, std::nullopt, 2, {{"12/21/2026 10:00:00"}}, "new", 3,
         355, 2026},
        {"back a day, then forward again", 356, 2026, 3,
         {{"12/21/2026 10:00:00"}, {"12/22/2026 10:00:00"}}, "same", 3, 356, 2026},
        {"garbage", 356, 2026, 3, {{"yesterday"}}, "failed", 3, 356, 2026},
        {"the 30th of February", 356, 2026, 3, {{"02/30/2026 10:00:00"}}, "failed", 3, 356, 2026},
        {"no answer", 356, 2026, 3, {{"fail"}}, "failed", 3, 356, 2026},
        {"not found", 356, 2026, 3, {{"", missing.host()}}, "failed", 3, 356, 2026},
        {"a day outside the year is taken as a first run", 400, 2026, 3, {{"12/22/2026 10:00:00"}}, "first", 3, 356,
         2026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One test body runs many cases, so the fixture is rebuilt by hand to give each a fresh
        // game and store.
        TearDown();
        SetUp();
        // Zero marks the first run: nothing is written, and the calendar day read below falls back
        // to 1.
        if (c.dayOfYear != 0)
            StoreDate(c.dayOfYear, c.year, c.day);
        for (const Answer& a : c.answers)
            Open(a);
        EXPECT_EQ(fw::DateCheckName(panel().dateCheck), std::string(c.check));
        EXPECT_EQ(panel().isChangeDay, std::string(c.check) == "new");
        EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward, 1), c.dayAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(V::DayOfYear), c.dayOfYearAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(V::YearDailyCheck, 0), c.yearAfter);
        if (std::string(c.check) == "failed") {
            // With a failed check the reward tab opens the no-internet panel in place of the
            // calendar, so nothing can be claimed on an unconfirmed date.
            panel().SellectDailyReward();
            harness->Frame();
            EXPECT_TRUE(panel().NoInternetPanel->activeSelf());
            EXPECT_FALSE(panel().dailyRewardPanel->activeSelf());
        }
    }
}

TEST_F(MissionPanelTest, ATimeServiceThatNeverAnswersLeavesEverythingAsItWas) {
    StoreDate(356, 2026, 5);
    RawHttpServer silent("");
    Open({"", silent.host()});
    // Failed, not Pending: the request has to give up by itself within the frames that Open waits.
    EXPECT_EQ(panel().dateCheck, fw::DateCheck::Failed);
    EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(V::DayOfYear), 356);
}

// The stored date and the network answer are both 22 December, so the check must say Same even
// with the device's clock two days off. A check that used the local clock would see another day.
TEST_F(MissionPanelTest, TheDeviceClockMovedTwoDaysEitherWayChangesNothing) {
    for (double days : {2.0, -2.0}) {
        SCOPED_TRACE(days);
        TearDown();
        fw::GameSeams::Reset();
        // Built here instead of through SetUp so that the local clock starts at a known time
        // before it is shifted.
        harness = std::make_unique<fw::Harness>(fw::Harness::Options{1, "2026-12-22T10:00:00"});
        fw::TutManager::StoreFinished();
        StoreDate(356, 2026, 3);
        fw::LocalClock::Advance(days * 86400.0);
        Open({"12/22/2026 10:00:00"});
        EXPECT_EQ(panel().dateCheck, fw::DateCheck::Same);
        EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward), 3);
    }
}

TEST_F(MissionPanelTest, AfterDaySevenTheCalendarStartsOverWithEveryClaimCleared) {
    StoreDate(356, 2026, 7);
    for (int d = 1; d <= 7; ++d) {
        PlayerPrefs::SetInt(V::DailyRewardFree + std::to_string(d), 1);
        PlayerPrefs::SetInt(V::DailyRewardVIP + std::to_string(d), 1);
    }
    // One day after the stored date, so the calendar moves on from day 7 and must wrap to 1
    // instead of reaching 8. The claim flags have to go with it, or the new week would start
    // already claimed.
    Open({"12/23/2026 10:00:00"});
    EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward), 1);
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(PlayerPrefs::GetInt(V::DailyRewardFree + std::to_string(d)), 0) << d;
        EXPECT_EQ(PlayerPrefs::GetInt(V::DailyRewardVIP + std::to_string(d)), 0) << d;
    }
    // Opening the tab does not move the day again.
    ui().ShowMission();
    panel().SellectDailyReward();
    panel().SellectDailyReward();
    harness->RunSeconds(2.0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward), 1);
    EXPECT_EQ(Prop("btnFree1", "active"), true);
    EXPECT_EQ(Prop("btnVIP1", "active"), true);
    // Day 2 is not reached yet: its button is hidden and its cover shown, although its claim flag
    // is clear as well.
    EXPECT_EQ(Prop("btnFree2", "active"), false);
    EXPECT_EQ(Prop("bgActiveFREE2", "active"), true);
}

TEST_F(MissionPanelTest, MarkersAndConnectorsOfTheCurrentDay) {
    struct Case {
        int day;
        std::vector<float> top, bottom;
        bool scrolled;
    };
    // On day d the top connectors of days 2 to d are full and the bottom ones of days 1 to d - 1.
    // For day 3 that gives top 2 and 3, bottom 1 and 2; on day 1 there is nothing to connect.
    const std::vector<Case> cases = {
        {1, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, false},
        {3, {0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}, false},
        {6, {0, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        TearDown();
        SetUp();
        StoreDate(356, 2026, c.day);
        Open({"12/22/2026 10:00:00"});
        ui().ShowMission();
        panel().SellectDailyReward();
        // The connectors are read after three seconds, when their filling and the scrolling have
        // ended.
        harness->RunSeconds(3.0);
        for (int i = 0; i < 7; ++i) {
            const std::string n = std::to_string(i + 1);
            EXPECT_FLOAT_EQ(Prop("topSlider" + n, "fill").get<float>(), c.top[i]) << n;
            EXPECT_FLOAT_EQ(Prop("bottomSlider" + n, "fill").get<float>(), c.bottom[i]) << n;
            EXPECT_EQ(Prop("currentDayImg" + n, "active"), i + 1 == c.day) << n;
            EXPECT_EQ(Prop("lastDayImg" + n, "active"), i + 1 < c.day) << n;
            // Nothing is claimed in these cases, so all days up to the current one still offer
            // their button, past days included.
            EXPECT_EQ(Prop("btnFree" + n, "active"), i + 1 <= c.day) << n;
            EXPECT_EQ(Prop("bgActiveVIP" + n, "active"), i + 1 > c.day) << n;
        }
        // Day 6 lies far enough down the board that opening the tab scrolls to it; days 1 and 3
        // need no scrolling.
        EXPECT_EQ(panel().rectTransformBoard->anchoredPosition.y >= 1100.0f, c.scrolled);
    }
}

TEST_F(MissionPanelTest, AClaimPaysOnceEvenPressedAgainWhileItsButtonShrinks) {
    StoreDate(356, 2026, 2);
    PlayerPrefs::SetFloat(V::CointCountPlaypref, 10.0f);
    Open({"12/22/2026 10:00:00"});
    ui().ShowMission();
    panel().SellectDailyReward();
    harness->RunSeconds(2.0);
    // Three attempts follow: a press, a direct call and a second press. One pays, taking the
    // wallet from 10 to 160.
    ASSERT_TRUE(Press("btnFree2"));
    fw::DailyRewardPiece* day2 = panel().listOfDailyRewardPiece[1];
    day2->ClaimFree();
    // The press itself succeeds because the button stays active while it shrinks, so the claim has
    // to refuse a repeat by itself and cannot rely on the button being gone.
    EXPECT_TRUE(Press("btnFree2")) << "still shrinking";
    harness->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 160.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::DailyRewardFree + std::string("2")), 1);
    EXPECT_EQ(Prop("btnFree2", "active"), false);
    // A day not reached pays nothing, whatever presses it.
    panel().listOfDailyRewardPiece[2]->ClaimFree();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 160.0f);
}

TEST_F(MissionPanelTest, TheGunDayEquipsAGunNotOwnedAndPaysItsPriceForOneOwned) {
    // Gun 3 (row status 4, price 50) and gun 6 (row status 3, price 80) are on day 7's list.
    struct Case {
        const char* name;
        int gun;
        std::optional<int> status; // the stored "GunId" key, else the row's
        bool equipped;
        float gemsAfter;
    };
    // Status 0 is equipped, 1 is owned, and 3 and 4 are for sale. A gun for sale is handed over
    // and equipped with no gems paid; a gun already held pays its price, 50 for gun 3 and 80 for
    // gun 6.
    const std::vector<Case> cases = {
        {"not owned, by its row", 3, std::nullopt, true, 0.0f},
        {"status 3 is still for sale", 6, 3, true, 0.0f},
        {"status 4 is still for sale", 3, 4, true, 0.0f},
        {"owned", 3, 1, false, 50.0f},
        {"equipped", 6, 0, false, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StoreDate(356, 2026, 7);
        // Storing the gun fixes which one day 7 offers; otherwise one would be drawn from the
        // row's list.
        PlayerPrefs::SetInt(V::GunRewardDaily, c.gun);
        if (c.status)
            PlayerPrefs::SetInt(V::GunId + std::to_string(c.gun), *c.status);
        Open({"12/22/2026 10:00:00"});
        panel().SellectDailyReward();
        harness->RunSeconds(2.0);
        fw::DailyRewardPiece* day7 = panel().listOfDailyRewardPiece[6];
        ASSERT_EQ(day7->gunId, c.gun);
        day7->ClainVIP();
        harness->Frames(5);
        // After the first claim the gun is equipped, so a second claim that went through would
        // treat it as owned and pay its price as well. The gem check below would catch that.
        day7->ClainVIP();
        harness->Frames(5);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), c.gemsAfter);
        // Zero under the gun's key means equipped. The case that starts at 0 must stay there, and
        // the one that starts at 1 must not become equipped.
        EXPECT_EQ(PlayerPrefs::GetInt(V::GunId + std::to_string(c.gun), -1) == 0, c.equipped || c.status == 0);
        if (c.equipped) {
            EXPECT_EQ(PlayerPrefs::GetInt(V::GunId + std::string("1")), 1) << "the gun held before is kept";
        }
        EXPECT_EQ(PlayerPrefs::GetInt(V::DailyRewardVIP + std::string("7")), 1);
    }
}

TEST_F(MissionPanelTest, AStoredCalendarDayOutsideTheWeekIsClampedAndStoredBack) {
    // Too high a day becomes 7, and zero or a negative one becomes 1. The date is the same as the
    // stored one, so the change comes from the clamp and not from a new day.
    for (auto [stored, fixed] : {std::pair{9, 7}, std::pair{0, 1}, std::pair{-4, 1}}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        StoreDate(356, 2026, stored);
        Open({"12/22/2026 10:00:00"});
        ui().ShowMission();
        panel().SellectDailyReward();
        harness->RunSeconds(2.0);
        EXPECT_EQ(PlayerPrefs::GetInt(V::DayDailyReward), fixed);
        EXPECT_EQ(Prop("currentDayImg" + std::to_string(fixed), "active"), true);
    }
}

TEST_F(MissionPanelTest, GoalsCountByIdClaimByPositionAndShowClaimableFirst) {
    // Ids that differ from positions, and rows the panel must leave out.
    fw::DailyMissionStats::listDailyMissionDatas = {
        {1, "Kill", 50, 200, 0},  {7, "Repair", 5, 0, 10}, {99, "No counter", 1, 1, 0},
        {2, "No target", 0, 1, 0}, {8, "Big", 50, 0, 3},
    };
    // Counters are found by goal id: id 7 reads RepairBarricadeDaily although its row is at
    // position 1. The values leave id 1 one short of 50, put id 7 exactly on its target and take
    // id 8 past it.
    PlayerPrefs::SetFloat(V::EnemyAmountKillDaily, 49.0f);
    PlayerPrefs::SetFloat(V::RepairBarricadeDaily, 5.0f);
    PlayerPrefs::SetFloat(V::KillBigEnemyDaily, 53.0f);
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 1.0f);
    StoreDate(356, 2026, 1);
    Open({"12/22/2026 10:00:00"});
    EXPECT_TRUE(panel().notiIconMission->activeSelf());
    ui().ShowMission();
    harness->Frame();
    EXPECT_EQ(Prop("notiIconDailyMission", "active"), true);
    // Claimable first (positions 1 and 4), then in progress (position 0).
    EXPECT_EQ(panel().listMission[0]->id, 1);
    EXPECT_EQ(Prop("textProgress0", "text"), "5/5");
    EXPECT_EQ(panel().listMission[1]->id, 4);
    // The stored count is 53, but the text stops at the target.
    EXPECT_EQ(Prop("textProgress1", "text"), "50/50");
    EXPECT_EQ(panel().listMission[2]->id, 0);
    EXPECT_EQ(Prop("textProgress2", "text"), "49/50");
    EXPECT_NEAR(Prop("sliderProgress2", "fill").get<double>(), 0.98, 1e-4);
    EXPECT_EQ(Prop("textCountReward0", "text"), "x10");
    // Of the five rows, id 99 has no counter and id 2 has a target of zero; both are left out, so
    // three slots are used and the fourth is hidden.
    EXPECT_EQ(Prop("mission3", "active"), false);

    ASSERT_TRUE(Press("btnClaim0"));
    // A second claim on the same slot before its closing animation ends; the 10 gems must be added
    // to the starting 1 just once.
    panel().listMission[0]->Claim();
    harness->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 11.0f) << "10 gems, once";
    // The claimed flag uses the row's position, 1, while the counter uses its id, 7. Mixing them
    // up would mark another goal as claimed.
    EXPECT_EQ(PlayerPrefs::GetInt(V::DailyMission + std::string("1")), 1) << "the flag is the position";
    EXPECT_EQ(Prop("mission0", "active"), false);
    ASSERT_TRUE(Press("btnClaim1"));
    harness->RunSeconds(1.0);
    // The goal that is left stands at 49 of 50, so nothing can be claimed and both badges go out.
    EXPECT_EQ(Prop("notiIconDailyMission", "active"), false);
    EXPECT_FALSE(panel().notiIconMission->activeSelf());
    // The 50th kill, in any mode, makes the last one claimable at the next refresh.
    fw::MissionManager::IncreaseStatMission(V::EnemyAmountKillDaily);
    // The kill brings the count from 49 to 50, and the badge comes on before the tab is refreshed.
    EXPECT_TRUE(panel().notiIconMission->activeSelf());
    panel().SellectDailyMission();
    EXPECT_EQ(Prop("textProgress0", "text"), "50/50");
    EXPECT_EQ(Prop("mission1", "active"), false) << "claimed goals are not shown";
    // The rows above replaced a shared table, so the cache is dropped for the tests that follow.
    fw::DailyMissionStats::ResetCache();
}

TEST_F(MissionPanelTest, ANewDayResetsTheDailyGoalsOnceAndNeverTheAchievements) {
    PlayerPrefs::SetFloat(V::EnemyAmountKillDaily, 40.0f);
    PlayerPrefs::SetInt(V::DailyMission + std::string("0"), 1);
    PlayerPrefs::SetFloat(V::EnemyAmountKillAchievement, 40.0f);
    PlayerPrefs::SetInt(V::Achievement + std::string("0"), 1);
    StoreDate(356, 2026, 1);
    // The day after the stored one, so this load clears the daily counters and claim flags.
    Open({"12/23/2026 10:00:00"});
    EXPECT_EQ(PlayerPrefs::GetFloat(V::EnemyAmountKillDaily), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::DailyMission + std::string("0")), 0);
    // One kill after the reset. If changing tabs repeated the reset, the count would fall back
    // from 1 to 0.
    fw::MissionManager::IncreaseStatMission(V::EnemyAmountKillDaily);
    ui().ShowMission();
    panel().SellectDailyMission();
    panel().SellectAchievement();
    panel().SellectDailyMission();
    EXPECT_EQ(PlayerPrefs::GetFloat(V::EnemyAmountKillDaily), 1.0f) << "progress after the reset is kept";
    EXPECT_EQ(PlayerPrefs::GetFloat(V::EnemyAmountKillAchievement), 40.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::Achievement + std::string("0")), 1);
    // A replay after a defeat on the same day does not reset again.
    Open({"12/23/2026 18:00:00"});
    // The second load has a later hour but the same date, so the check finds no new day and the
    // kill is still counted.
    EXPECT_EQ(PlayerPrefs::GetFloat(V::EnemyAmountKillDaily), 1.0f);
}

TEST_F(MissionPanelTest, CloseHidesThePanelAndAReopenShowsItWhole) {
    Open({"12/22/2026 10:00:00"});
    ui().ShowMission();
    harness->Frame();
    ASSERT_TRUE(Active("missionPanel"));
    ASSERT_TRUE(Press("btnCloseMission"));
    // The close is still animating at this point. Opening again has to cancel it, or its end would
    // hide the panel that was just shown.
    harness->RunSeconds(0.1);
    ui().ShowMission(); // inside the shrink
    harness->RunSeconds(0.5);
    EXPECT_TRUE(Active("missionPanel"));
    EXPECT_FLOAT_EQ(Prop("missionContent", "scale").get<float>(), 1.0f);
    ASSERT_TRUE(Press("btnCloseMission"));
    harness->RunSeconds(0.5);
    EXPECT_FALSE(Active("missionPanel"));
    // The closing shrink must leave the content at full scale once hidden, so the next opening
    // does not start from a shrunken panel.
    EXPECT_FLOAT_EQ(panel().content->localScale.x, 1.0f);
}

TEST_F(MissionPanelTest, ACalendarRowThatCannotPayLeavesItsPartOutAndPaysNothing) {
    // A copy, taken before the shared table is edited; all cases start from it.
    const auto shipped = fw::DailyRewardStats::listDailyRewardDatas;
    ASSERT_EQ(shipped.size(), 7u);
    // The cases below change day 7's gun list, which means something only while that row pays a
    // gun and no gems.
    ASSERT_TRUE(shipped[6].gem <= 0.0f && !shipped[6].gun.empty()) << "day 7 pays a gun";
    struct Case {
        const char* name;
        // Changes a copy of the rows before they are installed; the first case changes nothing and
        // relies on its stored gun alone.
        std::function<void(std::vector<fw::DailyRewardData>&)> edit;
        int storedGun;
        int days;      // pieces shown
        bool payable;  // day 7's VIP column pays
        const char* log;
    };
    // A stored gun that is not on the list can be replaced by drawing another. The other three
    // cases leave day 7 with no gun to give, so its VIP column must neither pay nor be marked as
    // claimed.
    const std::vector<Case> cases = {
        {"a stored gun off the row's list is drawn again", [](auto&) {}, 99, 7, true, "another is drawn"},
        {"five rows hide days 6 and 7", [](auto& rows) { rows.resize(5); }, -1, 5, false, "days without a row"},
        {"a gun day that lists no gun", [](auto& rows) { rows[6].gun.clear(); }, -1, 7, false, "lists none"},
        {"a gun day whose gun is not in the weapon table", [](auto& rows) { rows[6].gun = {99}; }, -1, 7, false,
         "not in the weapon table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto rows = shipped;
        c.edit(rows);
        // Installed before Open, because the calendar's pieces take their rows while the scene
        // loads.
        fw::DailyRewardStats::listDailyRewardDatas = rows;
        StoreDate(356, 2026, 7);
        PlayerPrefs::SetInt(V::GunRewardDaily, c.storedGun);
        PlayerPrefs::SetFloat(V::GemCountPlaypref, 4.0f);
        // Capture starts before the scene is opened, since the messages are written during
        // loading.
        fw::LogCapture log;
        Open({"12/22/2026 10:00:00"});
        ui().ShowMission();
        panel().SellectDailyReward();
        harness->RunSeconds(2.0);
        EXPECT_TRUE(log.Contains(c.log));
        for (int d = 1; d <= 7; ++d)
            EXPECT_EQ(Prop("day" + std::to_string(d), "active"), d <= c.days) << d;
        // Day 5 is inside the five-row table too, so this holds in all four cases.
        EXPECT_EQ(Prop("btnFree5", "active"), true) << "the other columns pay as they did";
        fw::DailyRewardPiece* day7 = panel().listOfDailyRewardPiece[6];
        if (c.days == 7) {
            EXPECT_EQ(Prop("btnVIP7", "active"), c.payable);
        }
        if (c.payable) {
            const auto& list = shipped[6].gun;
            EXPECT_NE(std::find(list.begin(), list.end(), day7->gunId), list.end());
            // The new gun is stored under the same key, so the next load offers it again instead
            // of drawing another.
            EXPECT_EQ(PlayerPrefs::GetInt(V::GunRewardDaily), day7->gunId) << "the drawn gun is kept";
        } else {
            // Called directly because the button is not there to press; the claim itself has to
            // refuse.
            day7->ClainVIP();
            harness->Frames(5);
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 4.0f);
            EXPECT_EQ(PlayerPrefs::GetInt(V::DailyRewardVIP + std::string("7"), 0), 0);
            EXPECT_FALSE(PlayerPrefs::HasKey(V::GunId + std::string("99"))) << "no gun handed out";
        }
    }
    fw::DailyRewardStats::ResetCache();
}

TEST_F(MissionPanelTest, GoalsPastTheSlotsOrTheEightDailyKeysAreLeftOutOfTabsAndBadges) {
    // Every goal of both tables is on an easy target; only the ones past the limits are claimable.
    std::vector<fw::DailyMissionData> daily;
    // Rows 0 to 7 ask for 1000 and rows 8 and 9 for 1. The ids repeat after 8, so row 8 has id 1
    // and a valid counter: what rules it out is its position, not its id.
    for (int p = 0; p < 10; ++p)
        daily.push_back({p % 8 + 1, "Daily " + std::to_string(p), p < 8 ? 1000.0f : 1.0f, 10, 0});
    std::vector<fw::AchievemonetsData> achievements;
    // The same pattern with nine ids: row 9 has id 1 and a target of 1, but the panel's nine slots
    // are taken by rows 0 to 8.
    for (int p = 0; p < 10; ++p)
        achievements.push_back({p % 9 + 1, "Achievement " + std::to_string(p), p < 9 ? 1000.0f : 1.0f, 10, 0});
    fw::DailyMissionStats::listDailyMissionDatas = daily;
    fw::AchievementsStats::listAchievementData = achievements;
    // Five is far below 1000 and above 1, so only the rows past the limits could be claimed, and a
    // badge would mean that one of them was counted.
    for (const char* key : fw::Variable::listMissionDaily)
        PlayerPrefs::SetFloat(key, 5.0f);
    for (const char* key : fw::Variable::listAchievement)
        PlayerPrefs::SetFloat(key, 5.0f);
    StoreDate(356, 2026, 1);
    fw::LogCapture log;
    Open({"12/22/2026 10:00:00"});
    // Nine slots serve both tabs. The daily goals stop at eight because a row past that could
    // never have its progress cleared.
    ASSERT_EQ(panel().listMission.size(), 9u);
    EXPECT_TRUE(log.Contains("daily mission row 8 is left out: the daily reset clears only the first 8 goals"));
    EXPECT_TRUE(log.Contains("daily mission row 9 is left out"));
    EXPECT_TRUE(log.Contains("achievement row 9 is left out: the panel has no slot for it"));
    EXPECT_FALSE(panel().notiIconMission->activeSelf()) << "a goal left out makes no badge";
    ui().ShowMission();
    panel().SellectDailyMission();
    // The daily tab leaves slot 8 hidden, while the achievements tab below fills all nine, so
    // changing tabs has to show that slot again.
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(Prop("mission" + std::to_string(s), "active"), s < 8) << s;
    EXPECT_EQ(Prop("textMission7", "text"), "Daily 7");
    panel().SellectAchievement();
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(Prop("mission" + std::to_string(s), "active"), true) << s;
    EXPECT_EQ(Prop("textMission8", "text"), "Achievement 8");
    fw::DailyMissionStats::ResetCache();
    fw::AchievementsStats::ResetCache();
}

TEST_F(MissionPanelTest, ATableThatDoesNotLoadLeavesItsTabEmptyAndTheOthersWork) {
    const auto original = fw::AssetStore::Root();
    const auto root = std::filesystem::temp_directory_path() / "fw_mission_panel_test";
    // Clears what an interrupted run may have left, so the copy starts from an empty place.
    std::filesystem::remove_all(root);
    std::filesystem::copy(original, root, std::filesystem::copy_options::recursive);
    // Valid JSON up to the point where it breaks off, so the table fails to parse even though its
    // file exists. The damage is done to the copy, not to the shipped assets.
    std::ofstream(root / "tables" / "Achievements.json", std::ios::trunc) << "[ {\"id\": 1, ";
    fw::AssetStore::SetRoot(root);
    // Rows already loaded would hide the broken file; clearing them after the root has changed
    // makes the next read use the copy.
    fw::AchievementsStats::ResetCache();
    PlayerPrefs::SetFloat(V::EnemyAmountKillDaily, 50.0f);
    // A high count makes the checks below meaningful: an empty tab comes from the missing table,
    // not from a lack of progress.
    PlayerPrefs::SetFloat(V::EnemyAmountKillAchievement, 5000.0f);
    const float gems = PlayerPrefs::GetFloat(V::GemCountPlaypref, 0.0f);
    StoreDate(356, 2026, 2);
    fw::LogCapture log;
    Open({"12/22/2026 10:00:00"});
    EXPECT_TRUE(log.Contains("the achievement table did not load"));
    EXPECT_TRUE(panel().notiIconMission->activeSelf()) << "the daily goal still shows its badge";
    ui().ShowMission();
    harness->Frame();
    // No rows means no claimable goal, so this tab's badge stays off while the shared mission icon
    // is lit by the daily goal alone.
    EXPECT_EQ(Prop("notiIconAchievement", "active"), false);
    panel().SellectAchievement();
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(Prop("mission" + std::to_string(s), "active"), false) << s;
    panel().SellectDailyMission();
    EXPECT_EQ(Prop("mission0", "active"), true);
    EXPECT_EQ(Prop("textProgress0", "text"), "50/50");
    panel().SellectDailyReward();
    harness->RunSeconds(2.0);
    EXPECT_EQ(Prop("btnFree2", "active"), true);
    // A table that fails to load is no reason to clear its counters; they are needed again once it
    // loads.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::EnemyAmountKillAchievement), 5000.0f) << "stored data is kept";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref, 0.0f), gems);
    // The root goes back before the cache is cleared, so the next read takes the original table,
    // and the copy is deleted last, when nothing points at it.
    fw::AssetStore::SetRoot(original);
    fw::AchievementsStats::ResetCache();
    std::filesystem::remove_all(root);
}
