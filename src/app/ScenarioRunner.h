#pragma once

#include "engine/prefs/PrefStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// What a scenario file says, checked and ready to play.
struct ScenarioSelector {
    enum class Kind { Pref, Ui, Obj, Count, Field, Event, Scene, TimeScale } kind;
    std::string text; // as written, for messages
    std::string name;
    std::string property;
};

struct ScenarioExpectation {
    ScenarioSelector selector;
    nlohmann::json value;
};

struct ScenarioStep {
    int number = 0;
    std::string kind;
    nlohmann::json arg;
    std::vector<ScenarioExpectation> expectations;
    double timeout = 60.0;
    // `set` of "setting:timeServer": what the network time answers from the next request on.
    std::optional<std::string> timeServer;
};

struct Scenario {
    uint64_t seed = 1;
    std::optional<std::string> clock;
    std::vector<std::pair<std::string, PrefValue>> prefs;
    std::optional<std::string> ads;
    std::optional<std::string> timeServer;
    std::vector<ScenarioStep> steps;
};

// A scenario read from its text, or the reason it cannot be used ("step 3:
// 'run' wants seconds from 0 to 86400"; the file's name is the caller's to add).
struct ScenarioParse {
    std::optional<Scenario> scenario;
    std::string error;
};

// Reads and checks a scenario without playing it or touching any game state,
// whatever the text: the limits below hold before any value is built, so a
// hostile file costs a bounded amount of time, memory and stack.
ScenarioParse ParseScenarioText(std::string_view text);

namespace scenario_limits {
inline constexpr size_t kMaxFileBytes = 4u << 20;
inline constexpr int kMaxDepth = 64;
inline constexpr double kMaxSeconds = 86400.0;       // a day of game time: run, timeout
inline constexpr int64_t kMaxFrames = 1000000;
inline constexpr double kMaxClockSeconds = 3.2e9;    // about a hundred years either way
inline constexpr double kMaxCoordinate = 100000.0;   // teleport points, metres from the origin
} // namespace scenario_limits

// Plays scenario files headless and checks what they expect. Exit status: 0
// when everything held, 1 when an expectation failed, 2 when a file could not
// be read or used.
int RunScenarioFile(const std::string& path, std::ostream& out, std::ostream& err);
// A file, or every *.json of a folder in name order with a summary line.
int RunScenarioPath(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace fw
