#include "app/Bot.h"
#include "app/Cli.h"
#include "TempFolderTest.h"
#include "app/Harness.h"
#include "app/Sim.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlainUser.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace fw {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Sim(std::vector<std::string> args) {
    args.insert(args.begin(), "sim");
    std::ostringstream out, err;
    int code = app::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// --- Lines and summary --------------------------------------------------------

TEST(SimFormat, StageLinesNameTheResultTheTimeAndTheTallies) {
    StageOutcome won{7, StageOutcome::Result::Won, 94.34, 31, 412.0f, 2, 1, "", {}, {}, 0.0f, 0.0f, 0.0f, {}};
    EXPECT_EQ(app::FormatStageLine(won), "stage 7 won in 94.3 s: 31 kills, +412 coins, 2 hits taken, 1 door broken");

    StageOutcome lost{3, StageOutcome::Result::Lost, 51.25, 1, 6.5f, 1, 2, "", {}, {}, 0.0f, 0.0f, 0.0f, {}};
    EXPECT_EQ(app::FormatStageLine(lost), "stage 3 lost after 51.2 s: 1 kill, +6.5 coins, 1 hit taken, 2 doors broken");

    StageOutcome stalled{9, StageOutcome::Result::Stalled, 600.0, 0, 0.0f, 0, 0, "the stage never started", {}, {}, 0.0f, 0.0f, 0.0f, {}};
    EXPECT_EQ(app::FormatStageLine(stalled),
              "stage 9 stalled after 600.0 s: 0 kills, +0 coins, 0 hits taken, 0 doors broken (the stage never started)");
}

TEST(SimFormat, SummaryCountsStalledStagesAsLostAndGivesTheSpeed) {
    app::SimReport report;
    report.stages = {{1, StageOutcome::Result::Won, 10.0, 4, 124.0f, 0, 0, "", {}, {}, 0.0f, 0.0f, 0.0f, {}},
                     {2, StageOutcome::Result::Lost, 20.0, 2, 12.0f, 2, 1, "", {}, {}, 0.0f, 0.0f, 0.0f, {}},
                     {2, StageOutcome::Result::Stalled, 30.0, 0, 0.0f, 0, 0, "the play button never showed", {}, {}, 0.0f, 0.0f, 0.0f, {}}};
    report.gameSeconds = 151.24;
    report.cpuSeconds = 0.4;
    EXPECT_EQ(app::FormatSummary(report),
              "simulated 3 stages: 1 won, 2 lost, 151.2 s of game time in 0.4 s (378\xC3\x97 real time)");
    report.stages.resize(1);
    report.gameSeconds = 3.0;
    report.cpuSeconds = 1.0;
    EXPECT_EQ(app::FormatSummary(report),
              "simulated 1 stage: 1 won, 0 lost, 3.0 s of game time in 1.0 s (3.0\xC3\x97 real time)");
}

// --- Command line ---------------------------------------------------------------

TEST(SimArgs, EveryOptionInBothSpellings) {
    std::string problem;
    auto o = app::ParseSimOptions({"--stages", "10", "--from=12", "--seed", "18446744073709551615", "--save=a.db",
                                   "--report", "r.json"},
                                  problem);
    ASSERT_TRUE(o) << problem;
    EXPECT_EQ(o->stages, 10);
    EXPECT_EQ(o->from, 12);
    EXPECT_EQ(o->seed, UINT64_MAX);
    EXPECT_EQ(o->save, "a.db");
    EXPECT_EQ(o->report, "r.json");

    auto plain = app::ParseSimOptions({"--stages", "1"}, problem);
    ASSERT_TRUE(plain) << problem;
    EXPECT_EQ(plain->seed, 1u);
    EXPECT_EQ(plain->policy, SpendPolicy::Balanced);
    EXPECT_FALSE(plain->until);

    auto until = app::ParseSimOptions({"--until=50", "--max-attempts", "6", "--policy=greedy"}, problem);
    ASSERT_TRUE(until) << problem;
    EXPECT_EQ(until->until, 50);
    EXPECT_EQ(until->maxAttempts, 6);
    EXPECT_EQ(until->policy, SpendPolicy::Greedy);
    EXPECT_EQ(app::ParseSimOptions({"--until", "3"}, problem)->maxAttempts, 200);
    EXPECT_FALSE(plain->from || plain->save || plain->report);
}

TEST(SimArgs, BadArgumentsExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--stages"},
        {"--stages", "0"},
        {"--stages", "three"},
        {"--stages", "2x"},
        {"--stages", "3", "--from", "51"},
        {"--stages", "3", "--from", "0"},
        {"--stages", "3", "--seed", "-4"},
        {"--stages", "2", "--stages", "3"},
        {"--stages", "2", "--fast"},
        {"--stages", "2", "extra"},
        {"--stages", "2", "--save="},
        {"--stages", "2", "--policy", "thrifty"},
        {"--stages", "2", "--policy", "Balanced"},
        {"--until", "51"},
        {"--until", "0"},
        {"--until", "5", "--max-attempts", "0"},
        {"--until", "5", "--stages", "5"},
        {"--stages", "5", "--max-attempts", "3"},
    };
    for (const auto& args : bad) {
        Outcome r = Sim(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_NE(r.err.find("usage: fortwave sim --stages N"), std::string::npos) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
}

// --- Real runs ------------------------------------------------------------------

class SimRun : public TempFolderTest {
protected:
    // The save a run starts from, holding what the case sets before it.
    void WriteSave(const std::string& save, const std::function<void(PrefStore&)>& set) {
        auto opened = PrefStore::Open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        set(*opened.store);
        ASSERT_TRUE(opened.store->Save());
    }
};

TEST_F(SimRun, WinsTheFirstStagesFromAFreshSaveAndReportsThemAsJson) {
    Outcome r = Sim({"--stages", "2", "--report", Path("report.json")});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("stage 1 won in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("stage 2 won in ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("simulated 2 stages: 2 won, 0 lost, ", 0), 0u) << lines[2];

    std::ifstream file(Path("report.json"));
    nlohmann::json report = nlohmann::json::parse(file);
    ASSERT_EQ(report["stages"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& s = report["stages"][i];
        EXPECT_EQ(s["stage"], static_cast<int>(i) + 1);
        EXPECT_EQ(s["result"], "won");
        EXPECT_GT(s["seconds"].get<double>(), 0.0);
        EXPECT_GE(s["hitsTaken"].get<int>(), 0);
        EXPECT_GE(s["doorsBroken"].get<int>(), 0);
        EXPECT_EQ(s["line"], lines[i]);
    }
    // Stage 1 sends nine enemies in three pushes and pays twice its fixed reward of 62 on top of their drops.
    EXPECT_EQ(report["stages"][0]["kills"], 9);
    EXPECT_GT(report["stages"][0]["coins"].get<float>(), 100.0f);
    EXPECT_EQ(report["simulated"], 2);
    EXPECT_EQ(report["won"], 2);
    EXPECT_EQ(report["lost"], 0);
    EXPECT_GT(report["gameSeconds"].get<double>(),
              report["stages"][0]["seconds"].get<double>() + report["stages"][1]["seconds"].get<double>());
    EXPECT_TRUE(report["playedBy"] == "btnPlay" || report["playedBy"] == "EnemySpawnManager.StartStage");
    EXPECT_EQ(report["summary"], lines[2]);
}

TEST_F(SimRun, TheSameSeedPlaysTheSameStages) {
    auto stageLines = [](const Outcome& r) {
        auto lines = Lines(r.out);
        if (!lines.empty()) lines.pop_back(); // the summary carries the CPU time
        return lines;
    };
    Outcome a = Sim({"--stages", "1", "--from", "3", "--seed", "7"});
    Outcome b = Sim({"--stages", "1", "--from", "3", "--seed", "7"});
    ASSERT_EQ(a.code, 0) << a.out << a.err;
    ASSERT_EQ(b.code, 0) << b.out << b.err;
    ASSERT_EQ(stageLines(a).size(), 1u);
    EXPECT_EQ(stageLines(a), stageLines(b));
}

// With this seed the crowd left the last enemy of stage 2 wedged beside its
// door, short of its reach, and the stage never ended.
TEST_F(SimRun, AnEnemyWedgedShortOfItsDoorStillAttacksIt) {
    Outcome r = Sim({"--stages", "2", "--seed", "11"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1].rfind("stage 2 won", 0), 0u) << r.out;
}

TEST_F(SimRun, PlaysOnTheGivenSaveFromTheGivenStage) {
    std::string save = Path("save.db");
    Outcome r = Sim({"--stages", "1", "--from", "2", "--save", save});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("stage 2 won in ", 0), 0u) << r.out;
    auto opened = PrefStore::Open(save);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetInt(Variable::StageCurrentPlaypref, 0), 3);
    EXPECT_GT(opened.store->GetFloat(Variable::CointCountPlaypref, 0.0f), 0.0f);
}

TEST_F(SimRun, EveryKillCountsForTheDroneAchievementOnceTheDroneIsOwned) {
    // Without the drone the run stays in world 1, which has no chest for the bot to walk into.
    for (auto [owned, from] : {std::pair{1, "12"}, std::pair{0, "4"}}) {
        SCOPED_TRACE("IsAddDrone " + std::to_string(owned));
        std::string save = Path("drone" + std::to_string(owned) + ".db");
        ASSERT_NO_FATAL_FAILURE(WriteSave(save, [&](PrefStore& store) {
            store.SetInt(Variable::IsAddDrone, owned);
        }));
        std::string report = Path("drone" + std::to_string(owned) + ".json");
        Outcome r = Sim({"--stages", "3", "--from", from, "--save", save, "--report", report});
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        nlohmann::json stages = nlohmann::json::parse(std::ifstream(report))["stages"];
        ASSERT_EQ(stages.size(), 3u);
        int kills = 0;
        for (const auto& stage : stages) kills += stage["kills"].get<int>();
        ASSERT_GT(kills, 0);
        auto opened = PrefStore::Open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->GetFloat(Variable::KillEnemyDroneAchievement, 0.0f), owned ? kills : 0) << r.out;
        EXPECT_EQ(opened.store->GetInt(Variable::IsAddDrone, -1), owned);
    }
}

// With 1200 coins the bot builds the rooms first, then buys at the stands by
// their panels; what it bought is in the save's levels and in the stage line.
TEST_F(SimRun, TheBotBuysLevelsAtTheStandsAsItsPolicySaysAndNoneBuysNothing) {
    struct Run {
        std::string line;
        int damage;
        float coins;
    };
    auto play = [&](const char* policy) {
        std::string save = Path(std::string(policy) + ".db");
        WriteSave(save, [&](PrefStore& store) {
            store.SetFloat(Variable::CointCountPlaypref, 1200.0f);
        });
        Outcome r = Sim({"--stages", "1", "--from", "2", "--save", save, "--policy", policy});
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        auto opened = PrefStore::Open(save);
        EXPECT_TRUE(opened.store) << opened.error;
        return Run{Lines(r.out).at(0), opened.store->GetInt(Variable::LevelDamageCurrent, 1),
                   opened.store->GetFloat(Variable::CointCountPlaypref, 0.0f)};
    };
    Run none = play("none");
    EXPECT_EQ(none.line.find("bought:"), std::string::npos) << none.line;
    EXPECT_EQ(none.damage, 1);
    for (const char* policy : {"balanced", "greedy"}) {
        Run r = play(policy);
        EXPECT_NE(r.line.find("; bought: damage "), std::string::npos) << policy << ": " << r.line;
        EXPECT_GT(r.damage, 1) << policy;
        EXPECT_LT(r.coins, none.coins) << policy;
        EXPECT_NE(r.line.find("; wallet " + FormatNumber(r.coins)), std::string::npos) << policy << ": " << r.line;
    }
}

// With plenty of coins the bot also builds a turret, by tapping the world button of
// the build spot's panel, and raises its level at the upgrade spot's panel.
TEST_F(SimRun, TheBotBuildsAndRaisesATurretThroughItsPanels) {
    std::string save = Path("rich.db");
    ASSERT_NO_FATAL_FAILURE(WriteSave(save, [&](PrefStore& store) {
        store.SetFloat(Variable::CointCountPlaypref, 8000.0f);
    }));
    Outcome r = Sim({"--stages", "1", "--from", "2", "--save", save, "--policy", "greedy"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(", turret [0-9]+"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(", turret level [0-9]+"))) << r.out;
    auto opened = PrefStore::Open(save);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->GetInt(std::string(Variable::Castle) + "1", 0), 1);
    EXPECT_GT(opened.store->GetInt(std::string(Variable::LevelTower) + "1", 0), 0);
}

// With gems to spare the bot steps on a pedestal, reads its gem price and taps
// the panel's world button: the weapon is paid for and in hand.
TEST_F(SimRun, TheBotTakesAPedestalWeaponWithItsGems) {
    std::string save = Path("gems.db");
    ASSERT_NO_FATAL_FAILURE(WriteSave(save, [&](PrefStore& store) {
        store.SetFloat(Variable::GemCountPlaypref, 500.0f);
        store.SetFloat(Variable::CointCountPlaypref, 3000.0f);
    }));
    Outcome r = Sim({"--stages", "1", "--from", "3", "--save", save});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(", pedestal weapon [0-9]+"))) << r.out;
    auto opened = PrefStore::Open(save);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_LT(opened.store->GetFloat(Variable::GemCountPlaypref, 0.0f), 500.0f);
    EXPECT_NE(opened.store->GetInt(Variable::IdGunCurrent, 1), 1);
}

// Gems buy in the shop's tabs through its slots. The first case takes the
// Acid Launcher (80 gems), which shows better figures than the rifle and stays
// in hand; in the second the Acid Launcher is held and the next step up, the
// Gatling (120 gems), shows worse figures: it is bought but the Acid Launcher
// goes back in hand. Greedy's cheapest slot is a skin; none buys nothing.
TEST_F(SimRun, TheBotBuysInTheShopWithGemsAndHoldsTheBetterWeapon) {
    struct Case {
        const char* name;
        const char* policy;
        float gems;
        bool acidHeld; // the save owns the Acid Launcher and holds it
        const char* boughtInLine; // nullptr: nothing from the shop
        int heldAfter;
        int gatlingStatus; // 1: owned, 3: for sale
        int skinAfter;
    };
    const Case cases[] = {
        {"a better weapon stays in hand", "balanced", 100.0f, false, "shop weapon 1", 6, 3, 0},
        {"a worse weapon is put down again", "balanced", 130.0f, true, "shop weapon 1", 6, 1, 0},
        {"greedy takes the cheapest skin first", "greedy", 35.0f, false, "skin 1", 1, 3, 1},
        {"none keeps its gems", "none", 500.0f, false, nullptr, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string save = Path(std::string(c.policy) + std::to_string(static_cast<int>(c.gems)) + ".db");
        ASSERT_NO_FATAL_FAILURE(WriteSave(save, [&](PrefStore& store) {
            store.SetFloat(Variable::GemCountPlaypref, c.gems);
            // The pedestals' weapons are taken already: gems go to the shop alone.
            for (const char* gun : {"2", "4"}) store.SetInt(std::string(Variable::UnlockGun) + gun, 1);
            if (c.acidHeld) {
                store.SetInt(std::string(Variable::GunId) + "1", 1);
                store.SetInt(std::string(Variable::GunId) + "6", 0);
                store.SetInt(Variable::IdGunCurrent, 6);
            }
        }));
        // The items button shows from stage 3 on.
        Outcome r = Sim({"--stages", "1", "--from", "3", "--save", save, "--policy", c.policy});
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        if (c.boughtInLine) {
            EXPECT_NE(r.out.find(c.boughtInLine), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("bought:"), std::string::npos) << r.out;
        }
        auto opened = PrefStore::Open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->GetInt(Variable::IdGunCurrent, 1), c.heldAfter);
        EXPECT_EQ(opened.store->GetInt(std::string(Variable::GunId) + "7", 3), c.gatlingStatus);
        EXPECT_EQ(opened.store->GetInt(Variable::SkinCurrent, 0), c.skinAfter);
        if (!c.boughtInLine) {
            EXPECT_GE(opened.store->GetFloat(Variable::GemCountPlaypref, 0.0f), c.gems);
        }
    }
}

// Past stage 11, whose end opens the chest by itself, only the character's
// touch opens the drone chest of world 2: the bot walks into it before the
// stage; under none it does not go there (the fight may still bump into it).
TEST_F(SimRun, TheBotOpensTheDroneChestByWalkingIntoIt) {
    for (auto [policy, opens] : {std::pair{"balanced", true}, std::pair{"none", false}}) {
        SCOPED_TRACE(policy);
        std::string save = Path(std::string("chest-") + policy + ".db");
        ASSERT_NO_FATAL_FAILURE(WriteSave(save, [&](PrefStore& store) {
            store.SetInt(Variable::ThemeCurrent, 2);
        }));
        Outcome r = Sim({"--stages", "1", "--from", "12", "--save", save, "--policy", policy});
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("drone 1") != std::string::npos, opens) << r.out;
        if (opens) {
            auto opened = PrefStore::Open(save);
            ASSERT_TRUE(opened.store) << opened.error;
            EXPECT_EQ(opened.store->GetInt(Variable::IsAddDrone, 0), 1);
        }
    }
}

TEST_F(SimRun, UntilStopsOnceTheStageIsWonOrItsAttemptsRunOut) {
    auto won = Lines(Sim({"--until", "2"}).out);
    ASSERT_EQ(won.size(), 3u);
    EXPECT_EQ(won[1].rfind("stage 2 won in ", 0), 0u) << won[1];
    EXPECT_NE(won[1].find("; wallet "), std::string::npos) << won[1];

    Outcome r = Sim({"--until", "50", "--from", "50", "--max-attempts", "2"});
    EXPECT_EQ(r.code, 1) << r.out;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1].rfind("stage 50 lost after ", 0), 0u) << lines[1];
    EXPECT_NE(r.err.find("stage 50 was not won in 2 attempts"), std::string::npos) << r.err;
}

// The first enemy of stage 1 needs a few seconds to walk in: a one-second
// limit makes the fight a stall, which must end the run saying where the
// character stood and what the bot was after.
TEST_F(SimRun, AFightWithoutKillsIsReportedAsAStallAndEndsTheRun) {
    app::SimOptions o;
    o.stages = 3;
    o.noKillLimit = 1.0;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunSim(o, out, err), 1);
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0].rfind("stage 1 stalled after ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("(no kill for 1 s, at ("), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" enemies left)"), std::string::npos) << lines[0];

    // A stuck limit shorter than the character needs to walk half a unit makes
    // the first walk of the fight look held against something: the report
    // names it, and the run ends the same way.
    app::SimOptions held;
    held.stages = 3;
    held.stuckLimit = 0.05;
    std::ostringstream heldOut, heldErr;
    EXPECT_EQ(app::RunSim(held, heldOut, heldErr), 1);
    auto heldLines = Lines(heldOut.str());
    ASSERT_EQ(heldLines.size(), 2u) << heldOut.str();
    EXPECT_NE(heldLines[0].find(" stalled after "), std::string::npos) << heldLines[0];
    EXPECT_NE(heldLines[0].find("(the character is stuck, at ("), std::string::npos) << heldLines[0];
}

TEST_F(SimRun, ADefeatIsReplayedOnTheSameStage) {
    // The last stage is far beyond a fresh character with the starting gun.
    Outcome r = Sim({"--stages", "2", "--from", "50", "--report", Path("report.json")});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("stage 50 lost after ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("stage 50 lost after ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("simulated 2 stages: 0 won, 2 lost, ", 0), 0u) << lines[2];
    std::ifstream file(Path("report.json"));
    nlohmann::json report = nlohmann::json::parse(file);
    EXPECT_EQ(report["stages"][1]["result"], "lost");
    EXPECT_GE(report["stages"][1]["hitsTaken"].get<int>(), 1);
}

TEST_F(SimRun, ASaveThatCannotBeWrittenFailsTheRunAfterPlayingItThrough) {
    const std::string save = Path("save.db");
    ASSERT_EQ(Sim({"--stages", "1", "--save", save}).code, 0);
    AsPlainUser plain(dir_);
    fs::permissions(save, fs::perms::owner_read);
    Outcome r = Sim({"--stages", "1", "--save", save});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.rfind("stage 2 won in ", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the last progress is not in the file"), std::string::npos) << r.err;
}

TEST_F(SimRun, ASaveThatMayNotBeReadStopsTheRunBeforeItPlays) {
    const std::string save = Path("save.db");
    ASSERT_EQ(Sim({"--stages", "1", "--save", save}).code, 0);
    AsPlainUser plain(dir_);
    fs::permissions(save, fs::perms::none);
    Outcome r = Sim({"--stages", "1", "--save", save});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST_F(SimRun, TheHudTellsThePlayerWhenProgressCannotBeSaved) {
    const std::string save = Path("save.db");
    ASSERT_EQ(Sim({"--stages", "1", "--save", save}).code, 0);
    AsPlainUser plain(dir_);
    fs::permissions(save, fs::perms::owner_read);
    {
        Harness harness(Harness::Options{1, std::string("2026-01-01T12:00:00")});
        ASSERT_TRUE(PlayerPrefs::Open(save));
        Bot bot(harness);
        ASSERT_TRUE(bot.Enter());
        ASSERT_TRUE(UIManager::ins && UIManager::ins->notiText);
        const StageOutcome stage = bot.PlayStage();
        EXPECT_EQ(stage.result, StageOutcome::Result::Won) << stage.why;
        EXPECT_GT(PlayerPrefs::Store().FailedSaves(), 1);
        EXPECT_EQ(UIManager::ins->notiText->text, "Progress could not be saved");
    }
    PlayerPrefs::Close();
}

// The game is killed by SIGKILL at twenty points of its play, each time on the save
// the last kill left. The child reports what it is about to commit and when a
// commit is done; the file must then hold exactly the last state reported done, or
// the one it was committing when it died.
TEST_F(SimRun, AGameKilledWhilePlayingLosesNothingItHadSaved) {
    const std::string save = Path("save.db");
    using Snapshot = nlohmann::json;
    auto snapshotOf = [](const PrefStore& store) {
        Snapshot s = Snapshot::object();
        for (const auto& key : store.Keys()) {
            const PrefValue v = *store.Get(key);
            if (auto* i = std::get_if<int32_t>(&v))
                s[key] = {"int", *i};
            else if (auto* f = std::get_if<float>(&v)) {
                uint32_t bits = 0;
                std::memcpy(&bits, f, sizeof bits);
                s[key] = {"float", bits};
            } else
                s[key] = {"string", std::get<std::string>(v)};
        }
        return s;
    };
    constexpr int kKills = 20;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const int savesBeforeKill = 3 + 7 * kill;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetQuiet(true);
            Harness harness(Harness::Options{static_cast<uint64_t>(kill + 1), std::string("2026-01-01T12:00:00")});
            if (!PlayerPrefs::Open(save)) _exit(3);
            PrefStore& store = PlayerPrefs::Store();
            store.SetListener([&store, &snapshotOf, fd = fds[1]](PrefStore::SaveEvent event) {
                std::string line;
                if (event == PrefStore::SaveEvent::Writing) line = snapshotOf(store).dump() + "\n";
                if (event == PrefStore::SaveEvent::Written) line = "ok\n";
                if (event == PrefStore::SaveEvent::Failed) line = "failed\n";
                for (size_t sent = 0; sent < line.size();) {
                    const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
                    if (n <= 0) _exit(4);
                    sent += static_cast<size_t>(n);
                }
            });
            Bot bot(harness);
            if (!bot.Enter()) _exit(5);
            for (int stage = 0; stage < 60; ++stage) bot.PlayStage();
            _exit(6); // never reached in time: the parent kills first
        }
        close(fds[1]);
        Snapshot confirmed, committing;
        bool inFlight = false, killed = false, failed = false;
        int oks = 0;
        std::string buffer;
        char chunk[65536];
        for (;;) {
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
                const std::string line = buffer.substr(0, end);
                if (line == "ok") {
                    confirmed = committing;
                    inFlight = false;
                    ++oks;
                } else if (line == "failed") {
                    failed = true;
                } else {
                    committing = Snapshot::parse(line);
                    inFlight = true;
                }
            }
            // The game goes on playing while the signal is on its way.
            if (!killed && oks >= savesBeforeKill) {
                ASSERT_EQ(::kill(pid, SIGKILL), 0);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(killed) << "the child ended before its kill, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_FALSE(failed);

        auto opened = PrefStore::Open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.movedAsideTo.empty());
        const Snapshot onDisk = snapshotOf(*opened.store);
        const bool asConfirmed = onDisk == confirmed;
        const bool asInFlight = inFlight && onDisk == committing;
        EXPECT_TRUE(asConfirmed || asInFlight)
            << "saves confirmed: " << oks << "\non disk:   " << onDisk.dump() << "\nconfirmed: " << confirmed.dump();
        ASSERT_GE(confirmed.size(), 1u);
    }
}

// --- The bot between stages -----------------------------------------------------

int IntField(const char* name) {
    auto v = Inspect::ReadField(name);
    return v ? v->get<int>() : -1;
}

TEST(BotPlays, RepairsTheBrokenDoorFirstAndBuildsTheNextRoomWithTheWinnings) {
    Harness harness(Harness::Options{3, std::string("2026-01-01T12:00:00")});
    Bot bot(harness);
    ASSERT_TRUE(bot.Enter());
    // The first room's bottom door starts broken; only a repair makes it stand.
    ASSERT_EQ(IntField("TowerManager.brokenDoors"), 1);
    ASSERT_EQ(IntField("TowerManager.builtRooms"), 1);

    StageOutcome first = bot.PlayStage();
    EXPECT_EQ(first.result, StageOutcome::Result::Won) << first.why;
    // Repairs happen before a stage's press of play, so so far only that door was repaired.
    EXPECT_EQ(PlayerPrefs::GetFloat(Variable::RepairBarricadeAchievement, 0.0f), 1.0f);

    // Stage 1 pays more than the 100 coins the wall to the second room asks.
    StageOutcome second = bot.PlayStage();
    EXPECT_EQ(second.result, StageOutcome::Result::Won) << second.why;
    EXPECT_EQ(second.stage, 2);
    EXPECT_EQ(IntField("TowerManager.builtRooms"), 2);
    EXPECT_GT(bot.gameSeconds(), first.seconds + second.seconds);
}

// The character takes its fatal hit in the very frame the last enemy of the
// stage falls (as when a turret or the ally finishes it): the game counts the
// stage as cleared and moves on, so the bot must report it won, not lost.
TEST(BotPlays, AStageWhoseLastEnemyFallsWithTheCharacterCountsAsWon) {
    Harness harness(Harness::Options{3, std::string("2026-01-01T12:00:00")});
    Bot bot(harness);
    ASSERT_TRUE(bot.Enter());
    auto& hooks = ScenarioHooks::Get();
    ASSERT_TRUE(hooks.killAllEnemies);
    const auto killAll = hooks.killAllEnemies;
    bool fell = false;
    hooks.killAllEnemies = [&] {
        int inPlay = 0;
        for (EnemyComponent* e : EnemyRegistry::Live())
            if (e->gameObject()->activeInHierarchy() && !e->isDie) ++inPlay;
        // Every enemy the stage still counts is in play: this kill ends it.
        if (!fell && inPlay > 0 && EnemySpawnManager::ins && EnemySpawnManager::ins->AmountEnemy == inPlay) {
            ASSERT_TRUE(Inspect::Call("PlayerManager.TakeFatalHit"));
            fell = true;
        }
        killAll();
    };
    harness.SetAutoKill(true);
    StageOutcome first = bot.PlayStage();
    hooks.killAllEnemies = killAll;
    harness.SetAutoKill(false);
    ASSERT_TRUE(fell) << "the last enemies never came into play";
    EXPECT_EQ(first.stage, 1);
    EXPECT_EQ(first.result, StageOutcome::Result::Won) << first.why;
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 0), 2);
    EXPECT_EQ(bot.PlayStage().stage, 2);
}

} // namespace
} // namespace fw
