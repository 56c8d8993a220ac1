/*
 * The sim command's survival and arena modes are driven in process, with both output streams
 * caught as strings. One test shows that option mixes the modes don't accept end as usage errors
 * with nothing on standard output. The other plays a short seeded run twice and compares the text.
 */
#include "app/ModeSim.h"
#include "app/Sim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace fw::app;

namespace {

struct Ran {
    int status;
    std::string out, err;
};

Ran Sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = SimCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Everything but the timing, which is the machine's.
std::string WithoutTiming(std::string s) {
    // The cut starts at the last match, so the game seconds printed before it stay in the
    // comparison. Text without the marker is compared whole.
    auto at = s.rfind(" s of game time in ");
    return at == std::string::npos ? s : s.substr(0, at);
}

TEST(ModeSim, ModeOptionsThatDoNotGoTogetherAreUsageErrors) {
    // Two of these options are valid only with another mode, and 31 waves or an unknown mode are
    // refused even on their own.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--mode", "survival", "--stages", "3"},
                                                                 {"--mode", "arena", "--from", "15"},
                                                                 {"--mode", "arena", "--waves", "3"},
                                                                 {"--mode", "survival", "--waves", "31"},
                                                                 {"--mode", "maze"}}) {
        Ran r = Sim(args);
        EXPECT_EQ(r.status, 2) << args[2];
        EXPECT_NE(r.err.find("usage: fortwave sim --mode"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(ModeSim, ASurvivalRunCappedAtTwoWavesPrintsTheirLinesAndTheRunTheSameForTheSameSeed) {
    Ran a = Sim({"--mode", "survival", "--waves", "2", "--seed", "4"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out.rfind("survival wave 1 cleared in ", 0), 0u) << a.out;
    // The leading line break proves that the second wave starts a line of its own.
    EXPECT_NE(a.out.find("\nsurvival wave 2 cleared in "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(", upgrade "), std::string::npos);
    // These totals are exact for seed 4, so a change to enemies, rewards or the order of random
    // draws can alter them.
    EXPECT_NE(a.out.find("\nsurvival run: 2 waves cleared, 25 kills, +228 coins, +0 gems, "), std::string::npos)
        << a.out;
    // The second run shares the process with the first, so state left over from the first would
    // show up as a difference.
    Ran b = Sim({"--mode", "survival", "--waves", "2", "--seed", "4"});
    EXPECT_EQ(WithoutTiming(a.out), WithoutTiming(b.out));
}

} // namespace
