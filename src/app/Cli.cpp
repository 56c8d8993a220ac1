/*
 * Turns a command line into one call of a command handler and hands back that handler's exit
 * status. RunCli chooses by the first word, and an empty line or one that starts with an option
 * goes to PlayCommand. The handlers defined here first pull named options out of their own copy of
 * the arguments, so what remains must be the positional words they expect, or Usage refuses it.
 * Play runs without a window here: either a timed busy stage on a Harness, or a fixed number of
 * frames in a registered scene on an opened save.
 */
#include "app/Cli.h"

#include "app/ArgParse.h"

#include "app/AnalyticsCommand.h"
#include "app/BusyStage.h"
#include "app/Balance.h"
#include "app/Harness.h"
#include "app/NotificationsCommand.h"
#include "app/SaveCommand.h"
#include "app/ServeCommand.h"
#include "app/ScenarioRunner.h"
#include "app/Sim.h"
#include "app/TimeServerCommand.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "game/GameSetup.h"
#include "game/data/TableCheck.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

namespace fw::app {

namespace {

// Nothing parses this text, so an option added to a handler has to be added here by hand as well.
const char* kUsage = R"(usage:
  fortwave [play] [--save PATH] [--assets DIR] [--window WxH] [--fullscreen] [--screenshot FILE --after SECONDS]
                  [--stats] [--bench-frames N] [--seed S]
  fortwave sim --stages N | --until STAGE [--max-attempts N] [--policy P] [--from STAGE] [--seed S] [--save PATH]
               [--report FILE]
  fortwave balance --seeds K [--first-seed S] [--until STAGE] [--policy P] [--jobs J] [--max-attempts N] [--out DIR]
  fortwave scenario FILE|DIR
  fortwave tables check [--assets DIR]
  fortwave save dump | get KEY | set KEY int|float|string VALUE | reset [--yes]   [--save PATH]
  fortwave timeserver --port N [--at YYYY-MM-DDTHH:MM:SS]
  fortwave analytics tail | notifications list                                   [--save PATH]
  fortwave serve [--port N] [--host ADDR] [--dir build-web]
)";

// Returning the status lets a handler refuse its input in one statement. Bad usage gives 2, while
// a stage or save that cannot be had gives 1.
int Usage(std::ostream& err, const std::string& problem) {
    err << "fortwave: " << problem << "\n" << kUsage;
    return 2;
}

// Pulls "--name VALUE" out of args; a flag without its value is a usage error.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::optional<std::string>& value,
                std::string& problem) {
    // Takes the first match only: a repeated option stays in args, where the caller's check for
    // leftovers refuses it. The word after the name is the value whatever it looks like.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) {
            problem = name + " wants a value";
            return false;
        }
        // Copied before the erase, which removes both the name and this element.
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    // An absent option is no error; the caller sees it by `value` staying unset.
    return true;
}

int TablesCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> assets;
    std::string problem;
    if (!TakeOption(args, "--assets", assets, problem)) return Usage(err, problem);
    // Checked after the option is gone, so "--assets DIR" may stand before or after "check".
    if (args.size() != 1 || args[0] != "check") return Usage(err, "tables: the command is 'tables check'");
    if (assets) AssetStore::SetRoot(*assets);
    Log::SetQuiet(true);
    return CheckTables(out);
}

int ScenarioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return Usage(err, "scenario wants one FILE or DIR");
    Log::SetQuiet(true);
    return RunScenarioPath(args[0], out, err);
}

// Without a display the frame benchmark still plays the busy stage, and times
// the update alone, so a balancing machine without a screen gets a figure too.
int HeadlessBenchFrames(const std::string& value, std::ostream& out, std::ostream& err) {
    int frames = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), frames);
    // The whole text has to be a number: "12x" stops the parse at the x, short of the end, and is
    // refused, as are an empty value and one too large for an int.
    if (r.ec != std::errc() || r.ptr != value.data() + value.size() || frames < 1 || frames > 1000000)
        return Usage(err, "--bench-frames wants a number of frames from 1 to 1000000, not '" + value + "'");
    Log::SetQuiet(true);
    Harness harness;
    // Nothing is drawn here, so what exists only to be drawn is not worked out either.
    Engine::drawOnlyWork = false;
    BusyStage busy;
    std::string problem;
    if (!busy.Start(harness, BusyStage::kEnemies, problem)) {
        err << "fortwave: " << problem << "\n";
        return 1;
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Refilled before the clock starts, so firing the shots is not part of the measured frame.
        busy.TopUp(BusyStage::kShots);
        auto begin = std::chrono::steady_clock::now();
        harness.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    char text[400];
    // Counted once, after the last frame, and used as the divisor below: a mean of 3 ms with 150
    // alive prints 3 * 1000 / 150 = 20 per enemy. With none alive the figure is 0 instead of a
    // division by zero.
    const int alive = busy.EnemiesAlive();
    std::snprintf(text, sizeof text,
                  "fortwave: %d frames of a busy stage (%d enemies, %d shots in flight), headless: no drawing\n"
                  "  frame CPU, update alone: mean %.2f ms, 99th percentile %.2f ms\n"
                  "  per live enemy with its shots: %.2f \xC2\xB5s\n",
                  frames, alive, BusyStage::kShots, MeanOf(ms), Percentile99Of(ms),
                  alive > 0 ? MeanOf(ms) * 1000.0 / alive : 0.0);
    out << text;
    return 0;
}

int PlayCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> save, assets, window, screenshot, after, benchFrames, seedText;
    std::string problem;
    // The chain stops at the first option that lacks its value, with `problem` naming it. The
    // window and screenshot options are taken too, so that they do not count as leftovers, though
    // no window opens here.
    if (!TakeOption(args, "--save", save, problem) || !TakeOption(args, "--assets", assets, problem) ||
        !TakeOption(args, "--window", window, problem) || !TakeOption(args, "--screenshot", screenshot, problem) ||
        !TakeOption(args, "--after", after, problem) || !TakeOption(args, "--bench-frames", benchFrames, problem) ||
        !TakeOption(args, "--seed", seedText, problem))
        return Usage(err, problem);
    std::optional<uint64_t> seed;
    // An empty `seed` can mean not given or not a number; `seedText` tells the two apart, and only
    // the second is an error.
    if (seedText && !(seed = ParsePlaySeed(*seedText)))
        return Usage(err, "--seed wants a whole number of 0 or more, not '" + *seedText + "'");
    std::erase(args, std::string("--fullscreen"));
    std::erase(args, std::string("--stats"));
    if (!args.empty()) return Usage(err, "play: unexpected '" + args[0] + "'");
    if (assets) AssetStore::SetRoot(*assets);
    InstallGame();
    // Returns before the save is opened and the random source seeded, because the benchmark's
    // Harness brings its own in-memory save and fixed seed.
    if (benchFrames) return HeadlessBenchFrames(*benchFrames, out, err);
    std::string stop;
    // A failed open ends the run only when it gives a reason in `stop`; without one, play goes on
    // with a warning.
    if (!PlayerPrefs::Open(ResolveSavePath(save), stop)) {
        if (!stop.empty()) {
            err << "fortwave: " << stop << "\n";
            return 1;
        }
        err << "fortwave: playing on a throwaway save\n";
    }
    // The reason there is no window (no display, no GL 3.3 context) was printed before we got here.
    out << "fortwave: running the headless loop instead of the window\n";
    // Has to come before the scene loads, so that draws made while loading also follow the seed.
    SeedPlay(seed);
    std::string first;
    // "Boot" is preferred when both are registered. With neither, `first` stays empty and the
    // frames run in whatever scene is active.
    for (const char* name : {"Boot", "GamePlay"})
        if (SceneManager::IsRegistered(name)) {
            first = name;
            break;
        }
    if (!first.empty()) SceneManager::LoadScene(first);
    constexpr int kFrames = 600;
    Engine::RunFrames(kFrames);
    out << "fortwave: ran " << kFrames << " frames in scene '" << SceneManager::GetActiveScene().name() << "'\n";
    // The scenes and the kept objects go now, while the routines and the object table they
    // unregister from still exist; left to the static destructors at exit, they would outlive them.
    Engine::ResetForTests();
    // Closed after the reset, so the save is still open while the scenes' objects are torn down.
    PlayerPrefs::Close();
    return 0;
}

} // namespace

std::optional<uint64_t> ParsePlaySeed(const std::string& text) { return ParseNumber<uint64_t>(text); }

uint64_t SeedPlay(std::optional<uint64_t> seed) {
    if (!seed) {
        std::random_device system;
        // Each call yields 32 bits: the first fills the upper half and the second the lower. The
        // cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
        seed = (static_cast<uint64_t>(system()) << 32) ^ system();
    }
    Random::InitState(*seed);
    Log::Info("random seed " + std::to_string(*seed) + " (fortwave play --seed " + std::to_string(*seed) +
              " replays it)");
    return *seed;
}

int RunCli(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    if (args.empty()) return PlayCommand(args, out, err);
    std::string command = args[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    // Must follow the help test, because "--help" also starts with dashes. The full args are
    // passed, as there is no command word to strip.
    if (command.rfind("--", 0) == 0) return PlayCommand(args, out, err);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "play") return PlayCommand(rest, out, err);
    if (command == "scenario") return ScenarioCommand(rest, out, err);
    if (command == "tables") return TablesCommand(rest, out, err);
    if (command == "save") return RunSaveCommand(rest, out, err);
    if (command == "sim") return SimCommand(rest, out, err);
    if (command == "balance") return BalanceCommand(rest, out, err);
    if (command == "timeserver") return RunTimeServerCommand(rest, out, err);
    if (command == "analytics") return RunAnalyticsCommand(rest, out, err);
    if (command == "notifications") return RunNotificationsCommand(rest, out, err);
#ifndef __EMSCRIPTEN__
    // Left out of browser builds, where "serve" falls through to the unknown-command error.
    if (command == "serve") return RunServeCommand(rest, out, err);
#endif
    return Usage(err, "unknown command '" + command + "'");
}

} // namespace fw::app
