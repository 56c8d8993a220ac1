/*
 * Plays stages with a Bot inside a Harness and reports them as text lines, a summary and, on
 * request, JSON. SimCommand hands a --mode run to ModeSimCommand; otherwise ParseSimOptions fills
 * a SimOptions and RunSim plays it. RunSim gathers each StageOutcome in one SimReport, from which
 * FormatSummary and ReportJson work out their totals. The harness must exist before the save is
 * opened, and the save's write failures are read before it is closed.
 */
#include "app/Sim.h"

#include "app/ArgParse.h"

#include "app/Harness.h"
#include "app/ModeSim.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/testing/ScenarioHooks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace fw::app {
namespace {

const char* kSimUsage = "usage: fortwave sim --stages N | --until STAGE [--max-attempts N] [--policy balanced|greedy|none|videos]\n"
                        "                    [--from STAGE] [--seed S] [--save PATH] [--report FILE]\n";

// Upper bound for --until and --from. Their messages spell out 50 themselves, so the three change
// together.
constexpr int kLastStage = 50;
// A fresh store plays on a pinned date so that a seed replays the same on any
// day; a real save plays on the real clock, as the game would.
constexpr const char* kFreshStoreDate = "2026-01-01T12:00:00";

std::string OneDecimal(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* ResultWord(StageOutcome::Result r) {
    switch (r) {
    case StageOutcome::Result::Won:
        return "won";
    case StageOutcome::Result::Lost:
        return "lost";
    case StageOutcome::Result::Stalled:
        break;
    }
    return "stalled";
}

// Stage 10 is still world 1, 11 to 30 are world 2, and from 31 on it is world 3.
int WorldOfStage(int stage) { return stage <= 10 ? 1 : stage <= 30 ? 2 : 3; }

// Processor time of the process, not time on the wall: waiting for the disk does not count.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

} // namespace

// `problem` must be empty on entry, because once() takes any text in it as a failure.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& problem) {
    SimOptions o;
    bool haveStages = false, haveFrom = false, haveSeed = false, haveUntil = false, haveAttempts = false,
         havePolicy = false;
    for (size_t i = 0; i < args.size(); ++i) {
        static const std::set<std::string> kNames = {"--stages", "--from",         "--seed",  "--save",
                                                     "--report", "--until", "--max-attempts", "--policy"};
        auto option = ReadOption(args, i, [](const std::string& n) { return kNames.count(n) > 0; }, "sim", problem);
        if (!option) return std::nullopt;
        const std::string name = option->name;
        // The branches below dereference the value without a test, relying on ReadOption to supply
        // one for each name it accepts.
        const std::optional<std::string> value = option->value;
        // Returns false on the second sighting of an option, so a repeat is an error instead of
        // the last one winning.
        auto once = [&](bool& seen) {
            if (seen) problem = name + " given twice";
            seen = true;
            return problem.empty();
        };
        if (name == "--stages") {
            if (!once(haveStages)) return std::nullopt;
            if (!ParseNumber(*value, o.stages) || o.stages < 1) {
                problem = "--stages wants a whole number of at least 1, not '" + *value + "'";
                return std::nullopt;
            }
        } else if (name == "--until") {
            if (!once(haveUntil)) return std::nullopt;
            // Parsed into a local first, so o.until stays unset until the number has passed the
            // range test.
            int until = 0;
            if (!ParseNumber(*value, until) || until < 1 || until > kLastStage) {
                problem = "--until wants a stage from 1 to 50, not '" + *value + "'";
                return std::nullopt;
            }
            o.until = until;
        } else if (name == "--max-attempts") {
            if (!once(haveAttempts)) return std::nullopt;
            if (!ParseNumber(*value, o.maxAttempts) || o.maxAttempts < 1) {
                problem = "--max-attempts wants a whole number of at least 1, not '" + *value + "'";
                return std::nullopt;
            }
        } else if (name == "--policy") {
            if (!once(havePolicy)) return std::nullopt;
            auto policy = ParseSpendPolicy(*value);
            if (!policy) {
                problem = "--policy wants balanced, greedy, none or videos, not '" + *value + "'";
                return std::nullopt;
            }
            o.policy = *policy;
        } else if (name == "--from") {
            if (!once(haveFrom)) return std::nullopt;
            int from = 0;
            if (!ParseNumber(*value, from) || from < 1 || from > kLastStage) {
                problem = "--from wants a stage from 1 to 50, not '" + *value + "'";
                return std::nullopt;
            }
            o.from = from;
        } else if (name == "--seed") {
            if (!once(haveSeed)) return std::nullopt;
            if (!ParseNumber(*value, o.seed)) {
                problem = "--seed wants a whole number of 0 or more, not '" + *value + "'";
                return std::nullopt;
            }
        } else {
            // Of the names in kNames only --save and --report are left here. The slot itself shows
            // whether the option was seen, which is why these two need no flag; an empty path is
            // refused so that a filled slot has a name in it.
            auto& slot = name == "--save" ? o.save : o.report;
            if (slot) {
                problem = name + " given twice";
                return std::nullopt;
            }
            if (value->empty()) {
                problem = name + " wants a path";
                return std::nullopt;
            }
            slot = *value;
        }
    }
    // Equal flags mean both options or neither, and haveStages tells which of the two messages
    // fits.
    if (haveStages == haveUntil) {
        problem = haveStages ? "sim wants --stages N or --until STAGE, not both" : "sim wants --stages N or --until STAGE";
        return std::nullopt;
    }
    // Tested after the loop, so --max-attempts may stand before or after --until.
    if (haveAttempts && !haveUntil) {
        problem = "--max-attempts goes with --until";
        return std::nullopt;
    }
    return o;
}

int SimReport::won() const {
    int n = 0;
    for (const auto& s : stages) n += s.result == StageOutcome::Result::Won ? 1 : 0;
    return n;
}

// Whatever was not won counts as lost, stalled stages too, so won() + lost() equals the number of
// stages.
int SimReport::lost() const {
    int n = 0;
    for (const auto& s : stages) n += s.result == StageOutcome::Result::Won ? 0 : 1;
    return n;
}

// A very short run may show no CPU time at all; it gets speed 0 instead of a division by zero.
double SimReport::speed() const { return cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0; }

std::string FormatStageLine(const StageOutcome& s) {
    // A win reads "won in 94.3 s" and the others "lost after 94.3 s". The plus is added by hand
    // for 0 and more; a negative sum leaves its sign to FormatNumber. Exactly 1 takes the singular
    // "coin".
    std::string line = "stage " + std::to_string(s.stage) + " " + ResultWord(s.result) +
                       (s.result == StageOutcome::Result::Won ? " in " : " after ") + OneDecimal(s.seconds) +
                       " s: " + Count(s.kills, "kill", "kills") + ", " + (s.coins < 0.0f ? "" : "+") +
                       FormatNumber(s.coins) + (s.coins == 1.0f ? " coin" : " coins") + ", " +
                       Count(s.hitsTaken, "hit taken", "hits taken") + ", " +
                       Count(s.doorsBroken, "door broken", "doors broken");
    if (!s.bought.empty()) {
        line += "; bought: ";
        for (size_t i = 0; i < s.bought.size(); ++i)
            line += (i ? ", " : "") + s.bought[i].first + " " + std::to_string(s.bought[i].second);
    }
    // An empty wallet prints as 0; a wallet that was not read is left out.
    if (s.wallet) line += "; wallet " + FormatNumber(*s.wallet);
    if (!s.why.empty()) line += " (" + s.why + ")";
    return line;
}

std::string FormatSummary(const SimReport& r) {
    double speed = r.speed();
    // Whole numbers from 10 up, one decimal below: 427.4 gives "427" and 3.14 gives "3.1".
    std::string times = speed >= 10.0 ? std::to_string(std::lround(speed)) : OneDecimal(speed);
    // The two escapes are the UTF-8 bytes of the multiplication sign. The space after them
    // matters: a hex escape runs on through any hex digits that follow it.
    return "simulated " + Count(static_cast<int>(r.stages.size()), "stage", "stages") + ": " +
           std::to_string(r.won()) + " won, " + std::to_string(r.lost()) + " lost, " + OneDecimal(r.gameSeconds) +
           " s of game time in " + OneDecimal(r.cpuSeconds) + " s (" + times + "\xC3\x97 real time)";
}

nlohmann::json ReportJson(const SimReport& r) {
    nlohmann::json stages = nlohmann::json::array();
    for (const auto& s : r.stages) {
        // "why" and "wallet" appear only when there is something to tell, while "bought" and
        // "levels" are always there. A reader of the report has to test for the first two.
        nlohmann::json one = {{"stage", s.stage},          {"result", ResultWord(s.result)},
                              {"seconds", s.seconds},      {"kills", s.kills},
                              {"coins", s.coins},          {"hitsTaken", s.hitsTaken},
                              {"doorsBroken", s.doorsBroken}, {"line", FormatStageLine(s)}};
        if (!s.why.empty()) one["why"] = s.why;
        // Made as an object from the start, so a stage without purchases gives {} and not null.
        // Should a name occur twice in s.bought, the later count replaces the earlier one here,
        // while the text line shows both.
        nlohmann::json bought = nlohmann::json::object();
        for (const auto& [what, n] : s.bought) bought[what] = n;
        one["bought"] = std::move(bought);
        if (s.wallet) one["wallet"] = *s.wallet;
        one["coinsSpent"] = s.coinsSpent;
        one["gems"] = s.gems;
        one["gemsSpent"] = s.gemsSpent;
        nlohmann::json levels = nlohmann::json::object();
        for (const auto& [what, level] : s.levels) levels[what] = level;
        one["levels"] = std::move(levels);
        stages.push_back(std::move(one));
    }
    return {{"stages", std::move(stages)},
            {"simulated", r.stages.size()},
            {"won", r.won()},
            {"lost", r.lost()},
            {"gameSeconds", r.gameSeconds},
            {"cpuSeconds", r.cpuSeconds},
            {"speed", r.speed()},
            {"playedBy", r.playedBy},
            {"summary", FormatSummary(r)}};
}

// `status` only goes from 0 to 1. After a stall or a failed start the summary and the report are
// still written; only a save that cannot be opened returns before them.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    Log::SetQuiet(true);
    SimReport report;
    int status = 0;
    {
        // The harness and the bot live in this block and are gone before the save is checked and
        // closed below.
        Harness::Options ho;
        ho.seed = options.seed;
        if (!options.save) ho.clockIso = kFreshStoreDate;
        Harness harness(ho);
        // Nothing is drawn: posing figures and the like would only cost time.
        Engine::drawOnlyWork = false;
        std::string stop;
        // Without --save nothing is opened. Open may fail without giving a text, and then the
        // message names the save instead.
        if (options.save && !PlayerPrefs::Open(ResolveSavePath(options.save), stop)) {
            err << "fortwave: sim: " << (stop.empty() ? "the save " + *options.save + " cannot be opened" : stop)
                << "\n";
            return 1;
        }
        // Stage and world are written together so that they agree: --from 25 stores stage 25 and
        // world 2. Both are in place before bot.Enter() starts the scene.
        if (options.from) {
            PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, *options.from);
            PlayerPrefs::SetInt(Variable::ThemeCurrent, WorldOfStage(*options.from));
            PlayerPrefs::Save();
        }
        // Taken after the harness is built and the save is opened, so cpuSeconds leaves out that
        // setup but includes entering the scene.
        const double cpuStart = CpuSeconds();
        // Only the videos policy watches rewarded videos, each one earning its reward.
        if (options.policy == SpendPolicy::Videos) ScenarioHooks::Get().adsMode = "reward";
        Bot bot(harness, options.policy);
        bot.SetStallLimits(options.noKillLimit, options.stuckLimit);
        // No return here: status 1 keeps the loop below from running, and the report comes out
        // with no stages.
        if (!bot.Enter()) {
            err << "fortwave: sim: the scene GamePlay did not start\n";
            status = 1;
        }
        report.playedBy =
            bot.playMethod() == Bot::PlayMethod::PlayButton ? "btnPlay" : "EnemySpawnManager.StartStage";
        // 0 means no stage played yet, so the first one starts its count at 1.
        int attempts = 0, lastStage = 0;
        // --stages counts plays, not different stages: a stage lost twice and then won uses up
        // three. --until looks at the last play alone and also ends on a win beyond the target, so
        // with --until 7 a save already at stage 12 stops after its first win.
        auto more = [&] {
            if (!options.until) return static_cast<int>(report.stages.size()) < options.stages;
            if (report.stages.empty()) return true;
            const StageOutcome& last = report.stages.back();
            return !(last.result == StageOutcome::Result::Won && last.stage >= *options.until);
        };
        while (status == 0 && more()) {
            StageOutcome stage = bot.PlayStage();
            // Counts plays of the same stage in a row: stages 4, 4, 5 give 1, 2, 1.
            attempts = stage.stage == lastStage ? attempts + 1 : 1;
            lastStage = stage.stage;
            report.stages.push_back(stage);
            out << FormatStageLine(stage) << '\n' << std::flush;
            // A stage that could not be played through leaves nothing sensible to play next.
            if (stage.result == StageOutcome::Result::Stalled || !stage.why.empty()) status = 1;
            // The status test keeps a stalled stage from being reported as out of attempts too.
            // With a limit of 3 the third loss in a row ends the run, while a win on the third try
            // does not.
            if (status == 0 && options.until && stage.result != StageOutcome::Result::Won &&
                attempts >= options.maxAttempts) {
                err << "fortwave: sim: stage " << stage.stage << " was not won in " << attempts << " attempts\n";
                status = 1;
            }
        }
        report.gameSeconds = bot.gameSeconds();
        report.cpuSeconds = CpuSeconds() - cpuStart;
    }
    if (options.save) {
        // The game plays on over a save it cannot write; a run that checks the game
        // must not pass over it.
        const PrefStore& store = PlayerPrefs::Store();
        // Failures are counted over the whole run, so one failed write gives status 1 even when a
        // later one succeeded; SaveFailing() tells the two cases apart.
        if (store.FailedSaves() > 0) {
            err << "fortwave: sim: " << store.FailedSaves() << " save(s) of " << store.Path()
                << " could not be written (" << store.LastError() << ")"
                << (store.SaveFailing() ? "; the last progress is not in the file\n"
                                        : "; a later save wrote everything\n");
            status = 1;
        }
        // `store` refers to what PlayerPrefs holds, so it is read before this call.
        PlayerPrefs::Close();
    }
    out << FormatSummary(report) << '\n';
    if (options.report) {
        std::ofstream file(*options.report);
        file << ReportJson(report).dump(2) << '\n';
        // A file that did not open makes the writes fail as well, so this one test covers both.
        if (!file) {
            err << "fortwave: sim: cannot write the report " << *options.report << "\n";
            return 1;
        }
    }
    return status;
}

int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for anywhere among the words and before parsing, because ParseSimOptions does not
    // know --mode. "--mode" and "--mode=x" match, "--model" does not.
    for (const std::string& a : args)
        if (a == "--mode" || a.rfind("--mode=", 0) == 0) return ModeSimCommand(args, out, err);
    std::string problem;
    auto options = ParseSimOptions(args, problem);
    if (!options) {
        err << "fortwave: " << problem << "\n" << kSimUsage;
        return 2;
    }
    return RunSim(*options, out, err);
}

} // namespace fw::app
