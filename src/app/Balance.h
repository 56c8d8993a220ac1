#pragma once

#include "app/SpendPolicy.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

struct BalanceOptions {
    int seeds = 0;
    uint64_t firstSeed = 1;
    int until = 50;
    SpendPolicy policy = SpendPolicy::Balanced;
    int jobs = 2;
    std::string out = "balance";
    // Attempts per stage before a seed gives up; `none` defaults to 20, the rest to 200.
    std::optional<int> maxAttempts;
    // The program that plays one seed (`PROGRAM sim ...`); this one unless a test says otherwise.
    std::string program;
};

std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& problem);

// One seed's run as its sim process left it.
struct SeedRun {
    uint64_t seed = 0;
    // "finished" (exit 0), "gave up" (exit 1: a stage not won in its attempts,
    // or a stall) or "crashed" (any other end; `detail` says how).
    std::string status;
    std::string detail;
    nlohmann::json report; // the sim's report; null when there is none
};

// Folds the seeds' sim reports into the balance report: per seed and stage the
// attempts, the winning (or last) attempt's length, hits and broken doors, the
// coins and gems earned and spent, the wallet and the levels owned; then the
// design targets of the policy, each met or missed. Only what the game's clock
// measured goes in, so the same seeds give the same bytes.
nlohmann::json BalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs);
// One row per seed and stage, the same numbers as the JSON.
std::string BalanceCsv(const nlohmann::json& report);

// Plays the seeds, writes DIR/balance.json, .csv and .png and prints the
// summary and the targets: 0 every target met, 1 one missed.
int RunBalance(BalanceOptions options, std::ostream& out, std::ostream& err);

// `fortwave balance ...`; `args` excludes "balance". 0 every target met, 1 one
// missed (a crashed seed misses), 2 a bad command line.
int BalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw::app
