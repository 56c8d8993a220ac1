/*
 * The balance command is tested from the outside in: its argument parsing, the folding of
 * hand-made attempts into a report, and then whole runs that start a program for each seed. One
 * whole run uses a shell script in place of the game, so that a crash can be staged at will. The
 * other uses the real binary and compares two reports. The whole runs keep their files in the
 * fixture's temporary folder and read the results back from balance.json.
 */
#include "app/Balance.h"
#include "app/Cli.h"
#include "TempFolderTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace fw::app {
namespace {

// Binary mode keeps the bytes as they are for the byte-for-byte comparison. A file that can't be
// opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using BalanceRun = fw::TempFolderTest;

TEST(BalanceArgs, BadArgumentsExitTwoWithTheUsage) {
    // The list covers a missing seed count, values just outside their range, an unknown policy, a
    // repeated option, a negative first seed, an empty output path and an unknown flag. The
    // default of 50 for --until is also its upper limit, so 51 is refused.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--seeds", "0"},
        {"--seeds", "2", "--jobs", "0"},
        {"--seeds", "2", "--until", "51"},
        {"--seeds", "2", "--until", "0"},
        {"--seeds", "2", "--policy", "thrifty"},
        {"--seeds", "2", "--seeds", "3"},
        {"--seeds", "2", "--first-seed", "-1"},
        {"--seeds", "2", "--out="},
        {"--seeds", "2", "--fast"},
    };
    for (const auto& args : bad) {
        std::vector<std::string> full = args;
        // RunCli expects the subcommand's name first, while ParseBalanceOptions below takes the
        // options without it.
        full.insert(full.begin(), "balance");
        std::ostringstream out, err;
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(RunCli(full, out, err), 2) << shown;
        EXPECT_NE(err.str().find("usage: fortwave balance --seeds K"), std::string::npos) << shown << err.str();
    }
    std::string problem;
    // Both spellings, --name=value and --name value, are mixed in one call. Leaving out --until
    // shows its default of 50.
    auto o = ParseBalanceOptions({"--seeds=20", "--first-seed", "7", "--policy", "none", "--jobs", "3"}, problem);
    ASSERT_TRUE(o) << problem;
    EXPECT_EQ(o->seeds, 20);
    EXPECT_EQ(o->firstSeed, 7u);
    EXPECT_EQ(o->until, 50);
    EXPECT_EQ(o->policy, SpendPolicy::None);
    EXPECT_EQ(o->jobs, 3);
}

// Builds one attempt as the game's report would hold it. Doors, gems and the health level are
// fixed, so a difference between attempts comes from the arguments alone.
nlohmann::json Attempt(int stage, const char* result, double seconds, int hits, double coins, double spent,
                       double wallet, int damage) {
    return {{"stage", stage},    {"result", result},     {"seconds", seconds}, {"hitsTaken", hits},
            {"doorsBroken", 1},  {"coins", coins},       {"coinsSpent", spent}, {"gems", 2.0},
            {"gemsSpent", 0.0},  {"wallet", wallet},     {"levels", {{"damage", damage}, {"health", 1.0}}}};
}

// Attempts fold into one row per stage: the count, the winning attempt's
// length and hits, the sums earned and spent; the CSV says the same as the JSON.
TEST(BalanceReportTest, AttemptsFoldPerStageAndTheCsvAgreesWithTheJson) {
    BalanceOptions o;
    o.seeds = 2;
    o.until = 2;
    // Seed 1 wins stage 1 at once and needs two attempts for stage 2, which gives the fold
    // something to add up.
    SeedRun one{1, "finished", "", {}};
    one.report = {{"stages",
                   {Attempt(1, "won", 35.5, 1, 124, 0, 124, 1), Attempt(2, "lost", 20, 2, 30, 100, 54, 2),
                    Attempt(2, "won", 41.25, 1, 150, 0, 204, 2)}}};
    // A crashed seed has a null report, and must still appear among the runs with its detail and
    // an empty stage list.
    SeedRun two{2, "crashed", "killed by signal 11 (Segmentation fault)", nullptr};
    nlohmann::json report = BalanceReport(o, {one, two});

    const auto& stages = report["runs"][0]["stages"];
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[1]["attempts"], 2);
    EXPECT_EQ(stages[1]["won"], true);
    // Length and hits come from the winning attempt alone, so stage 2 shows 41.25 seconds and not
    // 20 + 41.25 = 61.25.
    EXPECT_DOUBLE_EQ(stages[1]["seconds"].get<double>(), 41.25);
    EXPECT_EQ(stages[1]["hitsTaken"], 1);
    // Money is summed over both attempts, the lost one too: 30 + 150 = 180 earned and 100 + 0 =
    // 100 spent.
    EXPECT_DOUBLE_EQ(stages[1]["coinsEarned"].get<double>(), 180.0);
    EXPECT_DOUBLE_EQ(stages[1]["coinsSpent"].get<double>(), 100.0);
    // Damage stood at 1 in stage 1 and at 2 in stage 2 while health stayed at 1, which makes one
    // level bought.
    EXPECT_DOUBLE_EQ(stages[1]["levelsBought"].get<double>(), 1.0);
    EXPECT_EQ(report["runs"][1]["detail"], "killed by signal 11 (Segmentation fault)");
    EXPECT_TRUE(report["runs"][1]["stages"].empty());
    // A crashed seed misses the target that every seed wins every stage.
    EXPECT_EQ(report["targets"][0]["result"], "missed");
    EXPECT_NE(report["targets"][0]["detail"].get<std::string>().find("1 seed(s) crashed"), std::string::npos);

    std::istringstream csv(BalanceCsv(report));
    std::string header, row;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("seed,status,stage,attempts,won,seconds,hits_taken,", 0), 0u);
    std::vector<std::string> rows;
    while (std::getline(csv, row)) rows.push_back(row);
    // The crashed seed adds no row, so the rows match the first run's stages one to one and can
    // share an index below.
    ASSERT_EQ(rows.size(), stages.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        std::istringstream cellStream(rows[i]);
        for (std::string c; std::getline(cellStream, c, ',');) cells.push_back(c);
        // The line is split at every comma, so this count also fails if a cell's own text holds
        // one.
        ASSERT_EQ(cells.size(), 14u) << rows[i];
        const auto& s = stages[i];
        EXPECT_EQ(std::stoi(cells[2]), s["stage"].get<int>()) << rows[i];
        EXPECT_EQ(std::stoi(cells[3]), s["attempts"].get<int>()) << rows[i];
        // The tolerances allow for rounding in the CSV: 0.005 fits two decimals, and the 0.05 used
        // for money fits one.
        EXPECT_NEAR(std::stod(cells[5]), s["seconds"].get<double>(), 0.005) << rows[i];
        EXPECT_EQ(std::stoi(cells[6]), s["hitsTaken"].get<int>()) << rows[i];
        EXPECT_NEAR(std::stod(cells[8]), s["coinsEarned"].get<double>(), 0.05) << rows[i];
        EXPECT_NEAR(std::stod(cells[9]), s["coinsSpent"].get<double>(), 0.05) << rows[i];
        EXPECT_NEAR(std::stod(cells[12]), s["wallet"].get<double>(), 0.05) << rows[i];
    }
}

// A seed whose process dies is named with how it ended; the others still finish.
TEST_F(BalanceRun, ACrashedSeedIsReportedAndTheOthersFinish) {
    fs::path fake = dir_ / "fake-sim";
    {
        // The inner block closes the stream before the script is run: its text is then flushed,
        // and a file still open for writing may be refused by the system as busy.
        std::ofstream script(fake);
        // The script picks out --report and --seed and ignores other arguments. Seed 2 kills
        // itself with SIGSEGV before writing anything; the others write one won stage. That stage
        // has no coinsSpent, gems or levels, so the report must also cope with those keys being
        // absent.
        script << "#!/bin/sh\n"
                  "report=''; seed=''\n"
                  "while [ $# -gt 0 ]; do case \"$1\" in --report) report=\"$2\";; --seed) seed=\"$2\";; esac; shift; done\n"
                  "if [ \"$seed\" = 2 ]; then kill -SEGV $$; fi\n"
                  "printf '{\"stages\":[{\"stage\":1,\"result\":\"won\",\"seconds\":40,\"hitsTaken\":1,"
                  "\"doorsBroken\":0,\"coins\":100,\"wallet\":100}]}' > \"$report\"\n";
    }
    fs::permissions(fake, fs::perms::owner_all);
    BalanceOptions o;
    o.seeds = 3;
    o.until = 1;
    // With two jobs for three seeds, runs can overlap, yet the report must still list them in seed
    // order.
    o.jobs = 2;
    o.out = (dir_ / "out").string();
    o.program = fake.string();
    std::ostringstream out, err;
    // A missed target gives 1, which keeps it apart from the 2 of a usage error.
    EXPECT_EQ(RunBalance(o, out, err), 1) << out.str();
    EXPECT_NE(err.str().find("seed 2 crashed: killed by signal 11"), std::string::npos) << err.str();
    nlohmann::json report = nlohmann::json::parse(Slurp(dir_ / "out" / "balance.json"));
    ASSERT_EQ(report["runs"].size(), 3u);
    EXPECT_EQ(report["runs"][0]["status"], "finished");
    EXPECT_EQ(report["runs"][1]["status"], "crashed");
    EXPECT_EQ(report["runs"][2]["status"], "finished");
    EXPECT_EQ(report["runs"][2]["stages"][0]["attempts"], 1);
    EXPECT_NE(out.str().find("missed every stage 1 to 1 is won in every seed (2 of 3 seeds, 1 seed(s) crashed)"),
              std::string::npos)
        << out.str();
}

// One seed over ten stages, twice: the same bytes.
TEST_F(BalanceRun, TheSameSeedGivesTheSameReportByteForByte) {
    // Each call writes to a folder of its own, so the bytes can only match if the report doesn't
    // contain its output path. The return value is left aside; only the file counts here.
    auto play = [&](const std::string& name) {
        BalanceOptions o;
        o.seeds = 1;
        o.firstSeed = 5;
        o.until = 10;
        o.out = (dir_ / name).string();
        o.program = FW_BINARY;
        std::ostringstream out, err;
        RunBalance(o, out, err);
        return Slurp(dir_ / name / "balance.json");
    };
    std::string a = play("a");
    // Without this check two empty strings, from two runs that wrote nothing, would compare equal
    // and pass.
    ASSERT_NE(a.find("\"stage\": 10"), std::string::npos) << a.substr(0, 400);
    EXPECT_EQ(a, play("b"));
}

} // namespace
} // namespace fw::app
