/*
 * These tests tie a play session to its random seed. A session is run to its end, then the seed it
 * logged is compared with the state its draws left in the global random source. Passing a logged
 * seed back in must lead to that same state, and seeds that don't parse are refused.
 */
#include "app/Cli.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One headless play session on a throwaway save: the seed it logged and where its
// draws left the random source.
struct Session {
    // Stays empty when no seed line was logged or its number didn't parse.
    std::optional<uint64_t> loggedSeed;
    fw::Random::State after{};
};

Session Play(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"play", "--save", ":memory:"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The capture must exist before the command runs, or the seed line would be missed.
    fw::LogCapture log;
    std::ostringstream out, err;
    EXPECT_EQ(fw::app::RunCli(args, out, err), 0) << err.str();
    Session session;
    session.after = fw::Random::GetState();
    constexpr std::string_view kLine = "random seed ";
    // The number runs from the prefix to the next space: in "random seed 42 x" the space is at 14
    // and the prefix is 12 long, so two characters are taken. With no further space, the rest of
    // the line is taken.
    for (const auto& [level, text] : log.lines)
        if (text.rfind(kLine, 0) == 0)
            session.loggedSeed = fw::app::ParsePlaySeed(text.substr(kLine.size(), text.find(' ', kLine.size()) - kLine.size()));
    return session;
}

} // namespace

TEST(PlayCommand, EachLaunchDrawsFromItsOwnLoggedSeedAndTheSeedReplaysIt) {
    const Session first = Play({}), second = Play({});
    // Both seeds must be present before they are dereferenced below.
    ASSERT_TRUE(first.loggedSeed && second.loggedSeed);
    EXPECT_NE(*first.loggedSeed, *second.loggedSeed);
    EXPECT_NE(first.after, second.after) << "two launches draw alike";
    const Session replay = Play({"--seed", std::to_string(*first.loggedSeed)});
    EXPECT_EQ(replay.loggedSeed, first.loggedSeed);
    EXPECT_EQ(replay.after, first.after);
}

TEST(PlayCommand, ASeedIsAWholeNumber) {
    // The last entry is 2 to the power of 64, one more than the largest seed, which is accepted
    // below.
    for (const char* bad : {"", "-1", "seven", "12x", "18446744073709551616"}) {
        std::ostringstream out, err;
        EXPECT_EQ(fw::app::RunCli({"play", "--seed", bad}, out, err), 2) << bad;
        EXPECT_NE(err.str().find("--seed wants a whole number"), std::string::npos) << bad << ": " << err.str();
    }
    EXPECT_EQ(fw::app::ParsePlaySeed("18446744073709551615"), UINT64_MAX);
}
