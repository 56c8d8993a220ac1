/*
 * Plays a range of seeds through the game's simulator, one child process per seed, and measures
 * how the stages went against a set of design targets. A command line becomes BalanceOptions,
 * PlaySeeds turns those into one SeedRun per seed, and BalanceReport folds the runs into a single
 * JSON value. From then on that value is the shared form: the CSV, the printed table and the plot
 * are all drawn from it, so they show the same numbers. Its keys are written in FoldStages and
 * BalanceReport and read back by name elsewhere, so writers and readers must change together.
 */
#include "app/Balance.h"

#include "app/ArgParse.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fw::app {
namespace {

namespace fs = std::filesystem;

const char* kBalanceUsage =
    "usage: fortwave balance --seeds K [--first-seed S] [--until STAGE] [--policy balanced|greedy|none|videos]\n"
    "                        [--jobs J] [--max-attempts N] [--out DIR]\n";

// Upper bound for --until and the end of the second stage-length band. The usage error in
// ParseBalanceOptions and the default in BalanceOptions spell out 50 themselves, so a change here
// has to reach them too.
constexpr int kLastStage = 50;
// The stages the design counts as boss stages, one closing every ten.
const std::set<int> kBossStages = {10, 20, 30, 40, 50};

// Rounds through printf, so 0.96 with one decimal becomes "1.0". snprintf cuts a result that would
// not fit the buffer instead of writing past it.
std::string Fixed(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes a copy because sorting would otherwise reorder the caller's values. An even count averages
// the middle pair: {1, 4, 2, 3} gives 2.5. An empty list gives 0, so a caller that must tell "no
// data" from zero has to check first, as lengthTarget does.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The one place that settles the limit. The child's command line, the report and the wording of
// the no-spending target all ask here, so they agree on the number.
int MaxAttemptsOf(const BalanceOptions& o) {
    if (o.maxAttempts) return *o.maxAttempts;
    return o.policy == SpendPolicy::None ? 20 : 200;
}

// A missing key or a value of another type reads as 0, where json's value() would throw on a type
// mismatch.
double Num(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

// One seed's stages folded from its attempts, in stage order.
nlohmann::json FoldStages(const nlohmann::json& report) {
    nlohmann::json stages = nlohmann::json::array();
    // A run without a usable report has a null one and folds to an empty list. Its seed still
    // counts in the number of runs but adds nothing to any stage's statistics.
    if (!report.is_object() || !report.contains("stages") || !report["stages"].is_array()) return stages;
    std::map<int, nlohmann::json> byStage;
    for (const auto& attempt : report["stages"]) {
        int stage = attempt.value("stage", 0);
        nlohmann::json& s = byStage[stage];
        // A stage seen for the first time has a null entry from the map. The running sums need a
        // starting value here; the other fields are overwritten by each attempt below.
        if (s.is_null())
            s = {{"stage", stage}, {"attempts", 0}, {"won", false}, {"coinsEarned", 0.0}, {"coinsSpent", 0.0},
                 {"gemsEarned", 0.0}, {"gemsSpent", 0.0}};
        s["attempts"] = s["attempts"].get<int>() + 1;
        // Plain assignment lets the last attempt in the report stand for the stage, while
        // attempts, coins and gems add up. A loss after 40 s followed by a win after 55 s leaves
        // attempts 2, won true and seconds 55.
        s["won"] = attempt.value("result", "") == "won";
        s["seconds"] = Num(attempt, "seconds");
        s["hitsTaken"] = attempt.value("hitsTaken", 0);
        s["doorsBroken"] = attempt.value("doorsBroken", 0);
        // A negative balance counts as 0, so it does not eat into what other attempts earned: -5
        // and then 20 gives 20, not 15.
        s["coinsEarned"] = s["coinsEarned"].get<double>() + std::max(0.0, Num(attempt, "coins"));
        s["coinsSpent"] = s["coinsSpent"].get<double>() + Num(attempt, "coinsSpent");
        s["gemsEarned"] = s["gemsEarned"].get<double>() + std::max(0.0, Num(attempt, "gems"));
        s["gemsSpent"] = s["gemsSpent"].get<double>() + Num(attempt, "gemsSpent");
        s["wallet"] = Num(attempt, "wallet");
        nlohmann::json levels = attempt.contains("levels") ? attempt["levels"] : nlohmann::json::object();
        double bought = 0.0;
        // Levels start at 1, so the first one is not a purchase: damage 3 and speed 1 make 2
        // bought. The sum describes the levels held at this attempt, not the purchases made during
        // it.
        for (const auto& [what, level] : levels.items())
            if (level.is_number()) bought += level.get<double>() - 1.0;
        s["levels"] = levels;
        s["levelsBought"] = bought;
    }
    // The map is keyed by stage number, so the list comes out in ascending order whatever order
    // the attempts had.
    for (auto& [stage, s] : byStage) stages.push_back(std::move(s));
    return stages;
}

// One line of the verdict: what is demanded, whether it holds, and the count or first offending
// stage that shows why.
struct Target {
    std::string name;
    bool met;
    std::string detail;
};

// Per stage, the values over the seeds that played it.
struct StageStats {
    // `seeds` counts the runs with an entry for this stage, which can be fewer than all runs when
    // some stopped earlier.
    int seeds = 0, won = 0, firstTry = 0, hitless = 0, maxAttempts = 0;
    // `seconds` holds winning seeds only and may be empty; the other three get one value per seed
    // that played the stage.
    std::vector<double> seconds, attempts, wallet, levels;
};

// Expects the runs as BalanceReport builds them. The const operator[] used here requires the key
// to exist, so a field dropped or renamed in FoldStages must be changed here as well.
std::map<int, StageStats> Gather(const nlohmann::json& runs) {
    std::map<int, StageStats> stats;
    for (const auto& run : runs)
        for (const auto& s : run["stages"]) {
            StageStats& st = stats[s["stage"].get<int>()];
            ++st.seeds;
            int attempts = s["attempts"].get<int>();
            bool won = s["won"].get<bool>();
            st.won += won ? 1 : 0;
            st.firstTry += won && attempts == 1 ? 1 : 0;
            // Looks at the last attempt's hits alone: a seed that lost twice and then won
            // untouched counts as hitless.
            st.hitless += s["hitsTaken"].get<int>() == 0 ? 1 : 0;
            st.maxAttempts = std::max(st.maxAttempts, attempts);
            st.attempts.push_back(attempts);
            // The length of a lost attempt says nothing about how long the stage takes to clear,
            // so it stays out of the median and range.
            if (won) st.seconds.push_back(s["seconds"].get<double>());
            st.wallet.push_back(s["wallet"].get<double>());
            st.levels.push_back(s["levelsBought"].get<double>());
        }
    return stats;
}

// The policy decides which targets apply: None gets the stall target alone, Greedy the completion
// target alone, and the others the completion target plus the pacing ones. Expects folded runs,
// since it reads their stages and status.
std::vector<Target> Targets(const BalanceOptions& o, const nlohmann::json& runs) {
    std::vector<Target> targets;
    const auto stats = Gather(runs);
    const int seeds = static_cast<int>(runs.size());
    int crashed = 0;
    for (const auto& run : runs) crashed += run["status"] == "crashed" ? 1 : 0;
    const std::string crashNote = crashed ? ", " + std::to_string(crashed) + " seed(s) crashed" : "";

    if (o.policy == SpendPolicy::None) {
        // The lower bound: without spending the bot must stall before stage 20.
        int stuckEarly = 0;
        for (const auto& run : runs) {
            int best = 0;
            for (const auto& s : run["stages"])
                if (s["won"].get<bool>()) best = std::max(best, s["stage"].get<int>());
            // `best` is the highest stage won, so the seed was stuck on the one after it. With 18
            // won it stalled on 19 and counts; with 19 won it had reached stage 20 and does not.
            stuckEarly += run["status"] == "gave up" && best < 19 ? 1 : 0;
        }
        targets.push_back({"without spending, every seed stalls (no win in " + std::to_string(MaxAttemptsOf(o)) +
                               " attempts) before stage 20",
                           stuckEarly == seeds && crashed == 0,
                           std::to_string(stuckEarly) + " of " + std::to_string(seeds) + " seeds" + crashNote});
        return targets;
    }

    int wonAll = 0;
    for (const auto& run : runs) {
        int won = 0;
        for (const auto& s : run["stages"]) won += s["won"].get<bool>() ? 1 : 0;
        // Needs both a clean finish and enough won stages. With --until 10, a seed that won nine,
        // or that won ten but ended as crashed, does not count.
        wonAll += run["status"] == "finished" && won >= o.until ? 1 : 0;
    }
    targets.push_back({"every stage 1 to " + std::to_string(o.until) + " is won in every seed", wonAll == seeds,
                       std::to_string(wonAll) + " of " + std::to_string(seeds) + " seeds" + crashNote});
    if (o.policy == SpendPolicy::Greedy) return targets;

    std::string firstMiss;
    // Whole-number arithmetic keeps the 90% limit exact: of 20 seeds, 18 pass (180 against 180)
    // and 17 miss (170 against 180). The comparison uses all seeds, so one that never got to the
    // stage counts against it. The map runs in stage order, so the lowest failing stage is the one
    // named.
    for (const auto& [stage, st] : stats)
        if (!kBossStages.count(stage) && st.firstTry * 10 < seeds * 9 && firstMiss.empty())
            firstMiss = "stage " + std::to_string(stage) + ": " + std::to_string(st.firstTry) + " of " +
                        std::to_string(seeds);
    targets.push_back({"every ordinary stage is won at the first attempt in at least 90% of seeds", firstMiss.empty(),
                       firstMiss.empty() ? "all" : firstMiss});

    std::string bossMiss;
    for (int boss : kBossStages) {
        if (boss > o.until) continue;
        auto it = stats.find(boss);
        // A boss stage within the requested range that no seed played is a miss in itself, since
        // there are no attempts to judge.
        if (it == stats.end()) {
            if (bossMiss.empty()) bossMiss = "stage " + std::to_string(boss) + " never reached";
            continue;
        }
        double med = Median(it->second.attempts);
        // Both limits must hold. Attempts of 1, 3 and 3 pass with a median of 3; 1, 2 and 7 fail
        // although the median is 2, because one seed needed more than 6.
        if ((med < 1.0 || med > 3.0 || it->second.maxAttempts > 6) && bossMiss.empty())
            bossMiss = "stage " + std::to_string(boss) + ": median " + Fixed(med) + ", at most " +
                       std::to_string(it->second.maxAttempts);
    }
    targets.push_back({"each boss stage needs a median of 1 to 3 attempts and at most 6 in every seed",
                       bossMiss.empty(), bossMiss.empty() ? "all" : bossMiss});

    // Judges the median winning time of each stage in a band, cut off at the requested last stage.
    // Stages without a win are skipped, but at least one must have been checked, so a band with no
    // wins at all is missed rather than met by default.
    auto lengthTarget = [&](int from, int to, double low, double high) {
        std::string miss;
        int checked = 0;
        for (int stage = from; stage <= std::min(to, o.until); ++stage) {
            auto it = stats.find(stage);
            if (it == stats.end() || it->second.seconds.empty()) continue;
            ++checked;
            double med = Median(it->second.seconds);
            if ((med < low || med > high) && miss.empty())
                miss = "stage " + std::to_string(stage) + ": median " + Fixed(med) + " s";
        }
        std::string name = "stage length " + Fixed(low, 0) + " to " + Fixed(high, 0) + " s (median) in stages " +
                           std::to_string(from) + " to " + std::to_string(to);
        // A band that starts beyond the requested range adds no target: --until 20 leaves out the
        // one from 25.
        if (from > o.until) return;
        targets.push_back({name, miss.empty() && checked > 0, miss.empty() ? std::to_string(checked) + " stages" : miss});
    };
    lengthTarget(1, 5, 30.0, 60.0);
    lengthTarget(25, kLastStage, 90.0, 180.0);

    // Here the share is taken over the seeds that played the stage, and exactly 80% still passes:
    // 8 hitless of 10 is allowed, 9 of 10 is not.
    std::string hitless;
    for (const auto& [stage, st] : stats)
        if (stage > 5 && st.hitless * 10 > st.seeds * 8 && hitless.empty())
            hitless = "stage " + std::to_string(stage) + ": " + std::to_string(st.hitless) + " of " +
                      std::to_string(st.seeds) + " seeds without a hit";
    targets.push_back({"after stage 5, no stage where the character takes no hit in more than 80% of seeds",
                       hitless.empty(), hitless.empty() ? "all" : hitless});
    return targets;
}

// Makes one shell word of a path. Inside single quotes a shell takes every character literally
// except the quote itself, which is written by closing, adding an escaped quote and reopening:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& path) {
    std::string q = "'";
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Writes the per-stage medians and ranges and a gnuplot script, then runs it.
bool Plot(const fs::path& dir, const nlohmann::json& report, std::string& problem) {
    // Returns false with `problem` filled when a step fails; the caller reports that and carries
    // on, since the other results are already on disk.
    const auto stats = Gather(report["runs"]);
    {
        std::ofstream dat(dir / "balance.dat");
        // The script below picks columns by number (3 and 4 for the range, 5 and 6 for attempts, 7
        // for the wallet, 8 for levels), so a column inserted in the middle would shift the
        // curves.
        dat << "# stage median_s min_s max_s median_attempts max_attempts median_wallet median_levels boss\n";
        for (const auto& [stage, st] : stats) {
            // A stage nobody won has no lengths, and min_element on an empty range gives an
            // iterator that must not be dereferenced.
            double lo = st.seconds.empty() ? 0.0 : *std::min_element(st.seconds.begin(), st.seconds.end());
            double hi = st.seconds.empty() ? 0.0 : *std::max_element(st.seconds.begin(), st.seconds.end());
            dat << stage << ' ' << Fixed(Median(st.seconds), 2) << ' ' << Fixed(lo, 2) << ' ' << Fixed(hi, 2) << ' '
                << Fixed(Median(st.attempts), 1) << ' ' << st.maxAttempts << ' ' << Fixed(Median(st.wallet), 1) << ' '
                << Fixed(Median(st.levels), 1) << ' ' << (kBossStages.count(stage) ? 1 : 0) << '\n';
        }
        if (!dat) {
            problem = "cannot write " + (dir / "balance.dat").string();
            return false;
        }
    }
    std::ofstream gp(dir / "balance.gp");
    gp << "set terminal pngcairo size 1400,1000 font ',10'\n"
       << "set output " << Quote((dir / "balance.png").string()) << "\n"
       << "data = " << Quote((dir / "balance.dat").string()) << "\n"
       << "set multiplot layout 2,2 title 'policy " << report["policy"].get<std::string>() << ", "
       << report["runs"].size() << " seeds'\n"
       << "set grid\nset key left top\nset xrange [0:" << report["until"].get<int>() + 1 << "]\nset xlabel 'stage'\n";
    // Arrows stay in force until unset, so setting them once before the first plot marks the boss
    // stages in all four panels.
    for (int boss : kBossStages)
        if (boss <= report["until"].get<int>())
            gp << "set arrow from " << boss << ", graph 0 to " << boss << ", graph 1 nohead dt 2 lc rgb '#cc3333'\n";
    gp << "set title 'stage length (median and range over seeds; dashed: boss stages)'\nset ylabel 's'\n"
       << "plot data using 1:3:4 with filledcurves lc rgb '#bbccee' title 'range', "
          "data using 1:2 with linespoints pt 7 ps 0.6 lc rgb '#2244aa' title 'median'\n"
       << "set title 'attempts per stage'\nset ylabel 'attempts'\n"
       << "plot data using 1:6 with impulses lw 3 lc rgb '#cc8844' title 'most', "
          "data using 1:5 with linespoints pt 7 ps 0.6 lc rgb '#884400' title 'median'\n"
       << "set title 'wallet after the stage (median)'\nset ylabel 'coins'\n"
       << "plot data using 1:7 with linespoints pt 7 ps 0.6 lc rgb '#228833' title 'wallet'\n"
       << "set title 'levels bought (median)'\nset ylabel 'levels'\n"
       << "plot data using 1:8 with linespoints pt 7 ps 0.6 lc rgb '#773399' title 'levels'\n"
       << "unset multiplot\n";
    // gnuplot is a separate process reading this file, so the buffered text has to be on disk
    // before it starts.
    gp.close();
    std::string command = "gnuplot " + Quote((dir / "balance.gp").string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        problem = "cannot start gnuplot";
        return false;
    }
    // Error output is joined to the pipe, so this collects gnuplot's complaints. Reading to the
    // end before pclose keeps gnuplot from blocking on a full pipe.
    std::string said;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) said.append(buf, n);
    int status = pclose(pipe);
    if (status != 0) {
        // popen starts a shell, which succeeds even without gnuplot; the shell then reports an
        // unknown command with exit status 127.
        problem = WIFEXITED(status) && WEXITSTATUS(status) == 127
                      ? "gnuplot is not installed (scripts/setup installs gnuplot-nox)"
                      : "gnuplot failed: " + said;
        return false;
    }
    return true;
}

// Takes the raw status from waitpid, not an exit code; the macros have to unpack it first.
std::string Describe(int status) {
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "ended with status " + std::to_string(status);
}

// Plays every seed in its own process, at most `jobs` at a time.
std::vector<SeedRun> PlaySeeds(const BalanceOptions& o, const fs::path& seedDir) {
    // Sized up front so that each result lands at its seed's index. The order of the runs then
    // depends on the seeds and not on which child ended first.
    std::vector<SeedRun> runs(static_cast<size_t>(o.seeds));
    // Live children by process id, with the index of their run. Its size is what the job limit is
    // compared with.
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto start = [&](size_t i) {
        uint64_t seed = o.firstSeed + i;
        runs[i].seed = seed;
        std::string base = (seedDir / ("seed-" + std::to_string(seed))).string();
        std::vector<std::string> args = {o.program, "sim", "--until", std::to_string(o.until),
                                         "--max-attempts", std::to_string(MaxAttemptsOf(o)), "--policy",
                                         SpendPolicyName(o.policy), "--seed", std::to_string(seed),
                                         "--report", base + ".json"};
        // A report left from an earlier run would otherwise be taken for this one's if the child
        // died before writing its own.
        fs::remove(base + ".json");
        pid_t pid = fork();
        if (pid == 0) {
            // Output and errors of the child share one text file per seed. If it cannot be opened,
            // the child keeps the parent's streams and plays on.
            int fd = open((base + ".txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            std::vector<char*> argv;
            // The pointers refer to the strings in `args`, which must stay unchanged until execv;
            // the list must end with a null pointer.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the parent, which could otherwise print pending output twice. The parent
            // files status 127 under "crashed".
            _exit(127);
        }
        if (pid < 0) {
            // No child exists, so the run is settled here and not entered in `running`; the
            // remaining seeds still get their turn.
            runs[i].status = "crashed";
            runs[i].detail = "could not start: " + std::string(std::strerror(errno));
            return;
        }
        running[pid] = i;
    };
    // Fills the free slots, then waits for one child to end before filling again. With three seeds
    // and two jobs, the third starts when either of the first two ends. `jobs` must be at least 1,
    // which ParseBalanceOptions enforces: with 0 nothing would start and the loop would not end.
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < o.jobs) start(next++);
        // Happens when the last starts all failed: there is no child to wait for, and the loop
        // condition ends the loop.
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        SeedRun& run = runs[it->second];
        running.erase(it);
        std::string base = (seedDir / ("seed-" + std::to_string(run.seed))).string();
        std::ifstream file(base + ".json");
        // The final false turns off exceptions: a cut-off or malformed report comes back as a
        // discarded value, which the next line maps to null like a missing one.
        if (file) run.report = nlohmann::json::parse(file, nullptr, false);
        if (run.report.is_discarded()) run.report = nullptr;
        bool exited = WIFEXITED(status);
        int code = exited ? WEXITSTATUS(status) : -1;
        // The exit code alone is not enough: a child that exits with 0 but leaves no readable
        // report is "crashed" with the detail "exit status 0".
        if (exited && (code == 0 || code == 1) && !run.report.is_null()) {
            run.status = code == 0 ? "finished" : "gave up";
        } else {
            run.status = "crashed";
            run.detail = Describe(status);
        }
    }
    return runs;
}

} // namespace

std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& problem) {
    BalanceOptions o;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        static const std::set<std::string> kNames = {"--seeds", "--first-seed", "--until",       "--policy",
                                                     "--jobs",  "--out",        "--max-attempts"};
        auto option =
            ReadOption(args, i, [](const std::string& n) { return kNames.count(n) > 0; }, "balance", problem);
        if (!option) return std::nullopt;
        const std::string name = option->name;
        const std::optional<std::string> value = option->value;
        // insert reports false for a name already in the set, so a repeated option is an error and
        // not a silent override.
        if (!seen.insert(name).second) {
            problem = name + " given twice";
            return std::nullopt;
        }
        // The number is parsed into the slot before its range is checked, so a refused value may
        // remain there. Each caller then returns without the options, so it goes no further.
        auto whole = [&](int& slot, int low, int high, const char* what) {
            if (ParseNumber(*value, slot) && slot >= low && slot <= high) return true;
            problem = name + " wants " + what + ", not '" + *value + "'";
            return false;
        };
        if (name == "--seeds") {
            if (!whole(o.seeds, 1, 100000, "a whole number of at least 1")) return std::nullopt;
        } else if (name == "--first-seed") {
            if (!ParseNumber(*value, o.firstSeed)) {
                problem = "--first-seed wants a whole number of 0 or more, not '" + *value + "'";
                return std::nullopt;
            }
        } else if (name == "--until") {
            if (!whole(o.until, 1, kLastStage, "a stage from 1 to 50")) return std::nullopt;
        } else if (name == "--jobs") {
            if (!whole(o.jobs, 1, 256, "a whole number of at least 1")) return std::nullopt;
        } else if (name == "--max-attempts") {
            // Parsed into a plain int first so that the optional stays unset unless the option was
            // given; MaxAttemptsOf relies on that to choose a default by policy.
            int n = 0;
            if (!whole(n, 1, 100000, "a whole number of at least 1")) return std::nullopt;
            o.maxAttempts = n;
        } else if (name == "--policy") {
            auto p = ParseSpendPolicy(*value);
            if (!p) {
                problem = "--policy wants balanced, greedy, none or videos, not '" + *value + "'";
                return std::nullopt;
            }
            o.policy = *p;
        } else {
            // Whatever has no branch of its own ends up here, which today is --out alone. A name
            // added to kNames also needs a branch above, or its value would be taken as the
            // folder.
            if (value->empty()) {
                problem = "--out wants a folder";
                return std::nullopt;
            }
            o.out = *value;
        }
    }
    // The one option without a usable default, as 0 seeds would leave nothing to play.
    if (!seen.count("--seeds")) {
        problem = "balance wants --seeds K";
        return std::nullopt;
    }
    return o;
}

nlohmann::json BalanceReport(const BalanceOptions& o, const std::vector<SeedRun>& runs) {
    nlohmann::json seeds = nlohmann::json::array();
    for (const SeedRun& r : runs) {
        nlohmann::json one = {{"seed", r.seed}, {"status", r.status}, {"stages", FoldStages(r.report)}};
        // The key is present only when there is something to explain, so a reader of the report
        // has to check for it.
        if (!r.detail.empty()) one["detail"] = r.detail;
        seeds.push_back(std::move(one));
    }
    nlohmann::json targets = nlohmann::json::array();
    // Works on the folded seeds, so it has to come after the loop above and before they are moved
    // into the result.
    for (const Target& t : Targets(o, seeds))
        targets.push_back({{"target", t.name}, {"result", t.met ? "met" : "missed"}, {"detail", t.detail}});
    return {{"policy", SpendPolicyName(o.policy)},
            {"until", o.until},
            {"firstSeed", o.firstSeed},
            {"maxAttempts", MaxAttemptsOf(o)},
            {"runs", std::move(seeds)},
            {"targets", std::move(targets)}};
}

std::string BalanceCsv(const nlohmann::json& report) {
    std::ostringstream csv;
    csv << "seed,status,stage,attempts,won,seconds,hits_taken,doors_broken,coins_earned,coins_spent,gems_earned,"
           "gems_spent,wallet,levels_bought\n";
    // A seed without any folded stage gets no row, so its crash shows in the JSON and not here.
    // Fields must follow the header's order; they are numbers and fixed status words, which need
    // no CSV quoting.
    for (const auto& run : report["runs"])
        for (const auto& s : run["stages"])
            csv << run["seed"].get<uint64_t>() << ',' << run["status"].get<std::string>() << ','
                << s["stage"].get<int>() << ',' << s["attempts"].get<int>() << ',' << (s["won"].get<bool>() ? 1 : 0)
                << ',' << Fixed(s["seconds"].get<double>(), 2) << ',' << s["hitsTaken"].get<int>() << ','
                << s["doorsBroken"].get<int>() << ',' << Fixed(s["coinsEarned"].get<double>(), 1) << ','
                << Fixed(s["coinsSpent"].get<double>(), 1) << ',' << Fixed(s["gemsEarned"].get<double>(), 1) << ','
                << Fixed(s["gemsSpent"].get<double>(), 1) << ',' << Fixed(s["wallet"].get<double>(), 1) << ','
                << Fixed(s["levelsBought"].get<double>(), 1) << '\n';
    return csv.str();
}

int BalanceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string problem;
    auto options = ParseBalanceOptions(args, problem);
    if (!options) {
        err << "fortwave: " << problem << "\n" << kBalanceUsage;
        return 2;
    }
    return RunBalance(*options, out, err);
}

int RunBalance(BalanceOptions o, std::ostream& out, std::ostream& err) {
    if (o.program.empty()) {
        std::error_code ec;
        // On Linux this link names the running executable. The children then use the same build
        // whatever the working directory, and execv gets the full path it needs because it does
        // not search PATH.
        o.program = fs::read_symlink("/proc/self/exe", ec).string();
        if (ec) {
            err << "fortwave: balance: cannot find this program to start the seeds (" << ec.message() << ")\n";
            return 1;
        }
    }
    const fs::path dir(o.out);
    std::error_code ec;
    // Creates the output folder along with its subfolder, so both the seeds' files and the report
    // have a place to go.
    fs::create_directories(dir / "seeds", ec);
    if (ec) {
        err << "fortwave: balance: cannot make " << (dir / "seeds").string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::vector<SeedRun> runs = PlaySeeds(o, dir / "seeds");
    nlohmann::json report = BalanceReport(o, runs);
    {
        std::ofstream json(dir / "balance.json");
        json << report.dump(2) << '\n';
        std::ofstream csv(dir / "balance.csv");
        csv << BalanceCsv(report);
        if (!json || !csv) {
            err << "fortwave: balance: cannot write the report in " << dir.string() << "\n";
            return 1;
        }
    }
    for (const SeedRun& r : runs)
        if (r.status == "crashed") err << "fortwave: balance: seed " << r.seed << " crashed: " << r.detail << "\n";

    char line[256];
    std::snprintf(line, sizeof line, "%5s %6s %8s %8s %9s %15s %8s %9s %7s\n", "stage", "won", "attempts", "most",
                  "length", "range", "no hit", "wallet", "levels");
    out << line;
    for (const auto& [stage, st] : Gather(report["runs"])) {
        double lo = st.seconds.empty() ? 0.0 : *std::min_element(st.seconds.begin(), st.seconds.end());
        double hi = st.seconds.empty() ? 0.0 : *std::max_element(st.seconds.begin(), st.seconds.end());
        std::string won = std::to_string(st.won) + "/" + std::to_string(st.seeds);
        std::string range = Fixed(lo) + "-" + Fixed(hi);
        // The star of a boss stage takes the place of a blank, which keeps the columns aligned.
        // The hitless share is a whole-number division, so 2 of 3 seeds print as 66%.
        std::snprintf(line, sizeof line, "%4d%s %6s %8.1f %8d %8.1fs %15s %7d%% %9.0f %7.1f\n", stage,
                      kBossStages.count(stage) ? "*" : " ", won.c_str(), Median(st.attempts), st.maxAttempts,
                      Median(st.seconds), range.c_str(), st.seeds ? st.hitless * 100 / st.seeds : 0,
                      Median(st.wallet), Median(st.levels));
        out << line;
    }
    bool allMet = true;
    out << "targets (" << SpendPolicyName(o.policy) << ", " << runs.size() << " seeds):\n";
    for (const auto& t : report["targets"]) {
        bool met = t["result"] == "met";
        allMet = allMet && met;
        out << "  " << (met ? "met    " : "missed ") << t["target"].get<std::string>() << " ("
            << t["detail"].get<std::string>() << ")\n";
    }
    std::string plotProblem;
    // A missing plot is reported but leaves the exit code alone, which depends on the targets.
    if (Plot(dir, report, plotProblem))
        out << "wrote " << (dir / "balance.json").string() << ", balance.csv and balance.png\n";
    else
        err << "fortwave: balance: no plot: " << plotProblem << "\n";
    return allMet ? 0 : 1;
}

} // namespace fw::app
