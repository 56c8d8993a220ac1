/*
 * Plays one whole run of the survival or arena mode without a screen and prints a line per wave
 * and a summary. Parse turns the arguments into Options, and ModeSimCommand then prepares the
 * store, loads GamePlay and presses the same buttons a player would. From there a loop feeds
 * ModeBot's steering to the harness frame by frame and watches the game's panels and counters to
 * tell when a wave ends. The lambdas share gameSeconds, the list of closed waves and the marks
 * taken at the start of the current wave, so every figure of a wave is a difference from those
 * marks.
 */
#include "app/ModeSim.h"

#include "app/ArgParse.h"
#include "app/Harness.h"
#include "app/ModeBot.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIElement.h"
#include "game/data/Variable.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/modes/Arena.h"
#include "game/modes/ModeRules.h"
#include "game/modes/Survival.h"
#include "game/modes/SurvivalUI.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/testing/ScenarioHooks.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

namespace fw::app {
namespace {

const char* kUsage =
    "usage: fortwave sim --mode survival|arena [--waves N] [--seed S] [--save PATH] [--report FILE]\n";
// The clock of a run without --save is pinned to this moment, so its cool-down check does not
// depend on the day it is run.
constexpr const char* kFreshStoreDate = "2026-01-01T12:00:00";
// Serves as both the default and the upper limit of --waves. The message in Parse spells out 30 by
// hand, so the two must change together.
constexpr int kMaxWaves = 30;
// Game time, not real time, that may pass without a kill or a closed wave before the run is given
// up.
constexpr double kStallSeconds = 120.0;

// The default of survival never decides a run, since Parse refuses a command without --mode. The
// field waves is how many waves to play, not the number of the last one, and the arena does not
// use it.
struct Options {
    bool survival = true;
    int waves = kMaxWaves;
    uint64_t seed = 1;
    std::optional<std::string> save, report;
};

// What changed during one wave, not running totals. Coins and gems can be negative if more was
// spent than earned, and upgrade stays empty in the arena or when the wave ended in a loss.
struct Wave {
    int wave = 0;
    bool cleared = false;
    double seconds = 0.0;
    int kills = 0;
    float coins = 0.0f, gems = 0.0f;
    int hits = 0;
    std::string upgrade;
};

std::string OneDecimal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Count(long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The plus is added here for zero and above, while below zero the sign is left to FormatNumber.
// The singular goes with exactly 1, so -1 takes the plural.
std::string Signed(float v, const char* one, const char* many) {
    return std::string(v < 0.0f ? "" : "+") + FormatNumber(v) + " " + (v == 1.0f ? one : many);
}

// Returns nothing and fills problem at the first mistake. An option given twice keeps its last
// value.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& problem) {
    Options o;
    bool haveMode = false, haveWaves = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--stages" || name == "--from") {
            problem = name + " does not go with --mode";
            return std::nullopt;
        }
        if (name != "--mode" && name != "--waves" && name != "--seed" && name != "--save" && name != "--report") {
            problem = "sim: unexpected '" + name + "'";
            return std::nullopt;
        }
        // Each accepted name takes the next word as its value, whatever that word looks like: in
        // `--save --seed` the path is "--seed".
        if (i + 1 >= args.size()) {
            problem = name + " wants a value";
            return std::nullopt;
        }
        std::string value = args[++i];
        if (name == "--mode") {
            if (value != "survival" && value != "arena") {
                problem = "--mode wants survival or arena, not '" + value + "'";
                return std::nullopt;
            }
            o.survival = value == "survival";
            haveMode = true;
        } else if (name == "--waves") {
            if (!ParseNumber(value, o.waves) || o.waves < 1 || o.waves > kMaxWaves) {
                problem = "--waves wants a whole number from 1 to 30, not '" + value + "'";
                return std::nullopt;
            }
            haveWaves = true;
        } else if (name == "--seed") {
            if (!ParseNumber(value, o.seed)) {
                problem = "--seed wants a whole number of 0 or more, not '" + value + "'";
                return std::nullopt;
            }
        } else {
            (name == "--save" ? o.save : o.report) = value;
        }
    }
    // These two checks wait for the end of the loop because the options may come in any order.
    // haveWaves is needed since o.waves holds 30 even when the option was not given.
    if (!haveMode) {
        problem = "sim wants --mode";
        return std::nullopt;
    }
    if (haveWaves && !o.survival) {
        problem = "--waves is for survival only";
        return std::nullopt;
    }
    return o;
}

// Counts a missing hook, an absent property and a value that is not a boolean all as not active,
// so callers can ask about a panel the current scene does not have.
bool UIActive(const std::string& name) {
    auto& read = ScenarioHooks::Get().uiProperty;
    auto v = read ? read(name, "active") : std::nullopt;
    return v && v->is_boolean() && v->get<bool>();
}

float Wallet(const char* key) { return PlayerPrefs::GetFloat(key, 0.0f); }

// Used for the console and for the "line" field of the report, so both carry the same text.
std::string WaveLine(bool survival, const Wave& w) {
    std::string line = std::string(survival ? "survival" : "arena") + " wave " + std::to_string(w.wave) + " " +
                       (w.cleared ? "cleared in " : "lost after ") + OneDecimal(w.seconds) +
                       " s: " + Count(w.kills, "kill", "kills") + ", " + Signed(w.coins, "coin", "coins") + ", " +
                       Signed(w.gems, "gem", "gems") + ", " + Count(w.hits, "hit taken", "hits taken");
    if (!w.upgrade.empty()) line += ", upgrade " + w.upgrade;
    return line;
}

} // namespace

// Returns 2 for wrong arguments, 1 when the run or the report fails and 0 otherwise.
int ModeSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string problem;
    auto o = Parse(args, problem);
    if (!o) {
        err << "fortwave: " << problem << "\n" << kUsage;
        return 2;
    }
    Log::SetQuiet(true);
    const char* mode = o->survival ? "survival" : "arena";
    Harness::Options ho;
    ho.seed = o->seed;
    if (!o->save) ho.clockIso = kFreshStoreDate;
    Harness harness(ho);
    if (o->save && !PlayerPrefs::Open(ResolveSavePath(o->save))) {
        err << "fortwave: sim: the save " << *o->save << " cannot be opened\n";
        return 1;
    }
    int status = 0;
    std::vector<Wave> waves;
    double gameSeconds = 0.0;
    // std::clock measures processor time, so time the process spends waiting does not lower the
    // reported speed.
    const double cpuStart = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    float coinsBefore = 0.0f, gemsBefore = 0.0f;
    // The run is a lambda so that each failure can return early and still pass through the code
    // below that closes the save.
    auto run = [&]() -> int {
        if (!o->save) {
            // A fresh store plays as a player who has just reached the arena: stage 15 of world 2.
            PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, 15);
            PlayerPrefs::SetInt(Variable::ThemeCurrent, 2);
            for (const char* tut : {Variable::TutMove, Variable::TutRepairDoor, Variable::TutPlayBtn,
                                    Variable::TutBuildBase, Variable::TutToUpgradeShop, Variable::TutInventory,
                                    Variable::TutUnlockGun, Variable::TutFixALl, Variable::TutAddAI,
                                    Variable::TutBuildCastle, Variable::TutMission})
                PlayerPrefs::SetInt(tut, 1);
            PlayerPrefs::Save();
        }
        // A store without the key counts as stage 1, which opens neither mode. The 15 written for
        // a fresh store meets both limits, 9 for survival and 15 for the arena.
        int stage = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
        int needed = o->survival ? 9 : 15;
        if (stage < needed) {
            err << "fortwave: sim: " << mode << " opens at stage " << needed << "; the save is at stage " << stage
                << "\n";
            return 1;
        }
        const char* key = o->survival ? Variable::TimeCountdownModeSurvival : Variable::TimeCountdownModeArena;
        double left = modes::CooldownLeft(PlayerPrefs::GetFloat(key, 0.0f), modes::SecondsOfYear(LocalClock::Now()));
        if (left > 0.0) {
            err << "fortwave: sim: the " << mode << " cool-down has " << modes::FormatCountdown(left) << " to run\n";
            return 1;
        }
        if (!harness.Load("GamePlay")) {
            err << "fortwave: sim: the scene GamePlay did not start\n";
            return 1;
        }
        // Taken after GamePlay has loaded, so whatever the loading itself adds to the wallet stays
        // out of the run's totals.
        coinsBefore = Wallet(Variable::CointCountPlaypref);
        gemsBefore = Wallet(Variable::GemCountPlaypref);
        // Held by reference, so a hook replaced later is the one called. The null check at the
        // first press stands for the later ones too.
        auto& press = ScenarioHooks::Get().pressButton;
        // A change of mode goes through the loading scene, as the player sees it; a direct load would hide
        // a broken hand-over.
        auto handOver = [&](const std::string& to) {
            // Set once the loading scene has been seen on the way. The name is sampled before each
            // frame, and reaching the target with this still false fails the run.
            bool loading = false;
            for (int i = 0; i < 1200 && SceneManager::GetActiveScene().name() != to; ++i) {
                loading = loading || SceneManager::GetActiveScene().name() == "LoadingScene";
                harness.Frame();
                gameSeconds += Harness::kFrame;
            }
            if (SceneManager::GetActiveScene().name() != to) {
                err << "fortwave: sim: the scene " << to << " did not start\n";
                return false;
            }
            if (!loading) {
                err << "fortwave: sim: the scene " << to << " opened without the loading scene\n";
                return false;
            }
            return true;
        };
        const char* scene = o->survival ? "ModeSurvivor" : "ModeArena";
        // gameSeconds is kept by hand beside the harness, so a RunSeconds added to the run needs
        // the same amount added here.
        harness.RunSeconds(0.5);
        gameSeconds += 0.5;
        if (!press || !press(o->survival ? "btnPlaySurvival" : "btnPlayArena")) {
            err << "fortwave: sim: the " << mode << " button is not on the screen\n";
            return 1;
        }
        // The first press opens the panel that holds the start button; one frame runs before that
        // button is looked for.
        harness.Frame();
        if (!press(o->survival ? "btnPlayModeSurvival" : "btnPlayModeArena")) {
            err << "fortwave: sim: the " << mode << " panel did not open\n";
            return 1;
        }
        if (!handOver(scene)) return 1;
        // Reads 0 while the mode's manager does not exist.
        auto waveNow = [&] {
            return o->survival ? (SpawnSurvivorManger::ins ? SpawnSurvivorManger::ins->waveCurrent : 0)
                               : (SpawnEnemyArenaManager::ins ? SpawnEnemyArenaManager::ins->waveCurrent : 0);
        };
        auto kills = [&] {
            return o->survival ? (UISurvivalManager::ins ? UISurvivalManager::ins->killAmountEarned : 0.0f)
                               : (UIArenaManager::ins ? UIArenaManager::ins->killAmountEarned : 0.0f);
        };
        Wave w;
        w.wave = waveNow();
        double waveStart = gameSeconds, lastKill = gameSeconds;
        float killsAt = kills(), coinsAt = Wallet(Variable::CointCountPlaypref), gemsAt = Wallet(Variable::GemCountPlaypref);
        // Hits are counted where the character's health takes them, so a heal in the same frame hides none.
        auto hitsNow = [] { return PlayerManager::ins ? PlayerManager::ins->hitsTaken : 0; };
        int hitsAt = hitsNow();
        // One bot serves the whole run, because it carries its last direction and its circling
        // sense from frame to frame.
        ModeBot bot;
        // Ends the current wave and begins the next. The differences must be taken before the
        // marks move, and the caller must set w.wave and w.upgrade beforehand if they need
        // changing, because w is replaced here.
        auto close = [&](bool cleared) {
            w.cleared = cleared;
            w.seconds = gameSeconds - waveStart;
            w.kills = static_cast<int>(kills() - killsAt);
            w.coins = Wallet(Variable::CointCountPlaypref) - coinsAt;
            w.gems = Wallet(Variable::GemCountPlaypref) - gemsAt;
            w.hits = hitsNow() - hitsAt;
            waves.push_back(w);
            // Flushed so that each line shows as its wave ends, even if the run fails later.
            out << WaveLine(o->survival, w) << '\n' << std::flush;
            w = Wave{};
            w.wave = waveNow();
            waveStart = gameSeconds;
            killsAt = kills();
            coinsAt = Wallet(Variable::CointCountPlaypref);
            gemsAt = Wallet(Variable::GemCountPlaypref);
            hitsAt = hitsNow();
        };
        while (true) {
            harness.HoldJoystick(bot.Steer());
            harness.Frame();
            gameSeconds += Harness::kFrame;
            // During a wave w.kills doubles as the count last seen. With killsAt 12 and w.kills 3,
            // a total of 16 exceeds 15, so w.kills becomes 4 and the stall timer starts again.
            if (kills() > killsAt + static_cast<float>(w.kills)) {
                w.kills = static_cast<int>(kills() - killsAt);
                lastKill = gameSeconds;
            }
            bool over = UIActive("completePanel");
            // In survival the upgrade panel marks a cleared wave. This branch leaves by break or
            // continue, so a summary panel showing in the same frame is dealt with on a later pass
            // or after the loop.
            if (o->survival && UIActive("upgradePanel") && UISurvivalManager::ins && UISurvivalManager::ins->canUpgrade) {
                // The first choice that needs no video.
                for (ButtonUpgrade* b : UISurvivalManager::ins->listButtonUpgrade)
                    if (b->isButtonAds != 1) {
                        // Noted before the press and before close, which writes it into the wave's
                        // line. The half second below also counts towards this wave.
                        w.upgrade = std::string(modes::UpgradeName(b->typeUpgrade)) + " +" + std::to_string(b->stat);
                        harness.RunSeconds(0.5);
                        gameSeconds += 0.5;
                        press(b->button ? b->button->name : "");
                        break;
                    }
                // The current wave is not in the list yet, hence the 1. With --waves 3 and two
                // waves closed, 2 + 1 reaches 3 and this is the last.
                bool last = static_cast<int>(waves.size()) + 1 >= o->waves;
                close(true);
                lastKill = gameSeconds;
                if (last) break;
                continue;
            }
            // The arena shows the end of a wave by its counter moving on. When it goes from 4 to
            // 5, wave 4 is closed as cleared and close then reads 5 for the next one.
            if (!o->survival && waveNow() != w.wave) {
                int next = waveNow();
                w.wave = next - 1;
                close(true);
                lastKill = gameSeconds;
            }
            // The summary panel ends either mode. For survival it means the last wave was lost; in
            // the arena the wave counts as cleared if the player is still alive.
            if (over) {
                bool won = !o->survival && GameArenaManager::ins && !(PlayerManager::ins && PlayerManager::ins->isDie);
                close(won);
                break;
            }
            if (gameSeconds - lastKill > kStallSeconds) {
                err << "fortwave: sim: no kill for " << kStallSeconds << " s in " << mode << " wave " << w.wave
                    << "; stalled\n";
                return 1;
            }
        }
        // Lets go of the stick, so the bot's last direction does not keep driving the player
        // during the summary.
        harness.HoldJoystick(glm::vec2(0.0f));
        // A survival run stopped by --waves has no summary to leave and ends inside the mode
        // scene. The arena loop ends normally only through the summary, so it takes this path
        // without asking.
        if (!o->survival || UIActive("completePanel")) {
            harness.RunSeconds(6.0);
            gameSeconds += 6.0;
            if (!press(o->survival ? "btnReturn" : "btnContinue")) {
                err << "fortwave: sim: the " << mode << " summary has no way back\n";
                return 1;
            }
            if (!handOver("GamePlay")) return 1;
        }
        return 0;
    };
    status = run();
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC - cpuStart;
    int cleared = 0;
    long killTotal = 0;
    for (const Wave& w : waves) cleared += w.cleared, killTotal += w.kills;
    // Measured over the whole run, so coins paid on the summary screen appear here though no wave
    // line holds them. Must be read before the save is closed.
    float coins = Wallet(Variable::CointCountPlaypref) - coinsBefore, gems = Wallet(Variable::GemCountPlaypref) - gemsBefore;
    double speed = cpu > 0.0 ? gameSeconds / cpu : 0.0;
    // From 10 up the factor is a whole number, below that it keeps one decimal: 12.4 gives 12 and
    // 4.26 gives 4.3.
    std::string times = speed >= 10.0 ? std::to_string(std::lround(speed)) : OneDecimal(speed);
    // The bytes C3 97 are the multiplication sign in UTF-8. The space after them also ends the hex
    // escape, which would swallow a following hex digit.
    std::string summary = std::string(mode) + " run: " + Count(cleared, "wave", "waves") + " cleared, " +
                          Count(killTotal, "kill", "kills") + ", " + Signed(coins, "coin", "coins") + ", " +
                          Signed(gems, "gem", "gems") + ", " + OneDecimal(gameSeconds) + " s of game time in " +
                          OneDecimal(cpu) + " s (" + times + "\xC3\x97 real time)";
    // Reached after a failed run as well. Such a run keeps the wave lines already printed but gets
    // no summary and no report.
    if (o->save) PlayerPrefs::Close();
    if (status == 0) out << summary << '\n';
    if (o->report && status == 0) {
        nlohmann::json list = nlohmann::json::array();
        for (const Wave& w : waves)
            list.push_back({{"wave", w.wave}, {"cleared", w.cleared}, {"seconds", w.seconds}, {"kills", w.kills},
                            {"coins", w.coins}, {"gems", w.gems}, {"hitsTaken", w.hits}, {"upgrade", w.upgrade},
                            {"line", WaveLine(o->survival, w)}});
        nlohmann::json report = {{"mode", mode},         {"waves", std::move(list)}, {"cleared", cleared},
                                 {"kills", killTotal},   {"coins", coins},           {"gems", gems},
                                 {"gameSeconds", gameSeconds}, {"cpuSeconds", cpu},  {"speed", speed},
                                 {"summary", summary}};
        // A file that could not be opened leaves the stream in a failed state, so the one check
        // after writing catches that too.
        std::ofstream file(*o->report);
        file << report.dump(2) << '\n';
        if (!file) {
            err << "fortwave: sim: cannot write the report " << *o->report << "\n";
            return 1;
        }
    }
    return status;
}

} // namespace fw::app
