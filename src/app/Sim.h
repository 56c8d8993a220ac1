#pragma once

#include "app/Bot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

struct SimOptions {
    int stages = 0;
    // Play until this stage is won (or a stage has taken `maxAttempts`); instead of `stages`.
    std::optional<int> until;
    int maxAttempts = 200;
    SpendPolicy policy = SpendPolicy::Balanced;
    // Seconds of fight without a kill that make a stall; not on the command line, tests shorten it.
    double noKillLimit = 120.0;
    // Seconds of the joystick held without the character moving that make a stall; likewise.
    double stuckLimit = 30.0;
    std::optional<int> from;
    uint64_t seed = 1;
    std::optional<std::string> save;
    std::optional<std::string> report;
};

// Parses the words after "sim"; nullopt and `problem` set for a bad command line.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& problem);

struct SimReport {
    std::vector<StageOutcome> stages;
    std::string playedBy; // what started the stages: "btnPlay" or "EnemySpawnManager.StartStage"
    double gameSeconds = 0.0;
    double cpuSeconds = 0.0;

    int won() const;
    int lost() const;
    double speed() const; // game seconds per CPU second
};

// "stage 7 won in 94.3 s: 31 kills, +412 coins, 2 hits taken, 1 door broken; bought: damage 2, health 1; wallet 80"
// (the purchases and the wallet where the bot read them)
std::string FormatStageLine(const StageOutcome& stage);
// "simulated 10 stages: 9 won, 1 lost, 812.4 s of game time in 1.9 s (427× real time)"
std::string FormatSummary(const SimReport& report);
nlohmann::json ReportJson(const SimReport& report);

// Plays the stages and prints a line for each as it ends, then the summary.
// Exit status: 0 all stages played, 1 a stage stalled (the run stops there), a
// save could not be written, or the save or report could not be used.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

// `fortwave sim ...`; `args` excludes "sim". A bad command line exits 2 with the usage.
int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw::app
