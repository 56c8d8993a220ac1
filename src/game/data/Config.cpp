/*
 * Keeps stage progress and play activity in the preferences and passes changes on to analytics.
 * CheckRetent measures days since the first run and also counts the days it reports, while
 * CheckNewDay keeps a separate count of active days. Both compare against a stored value first, so
 * repeated calls on one day count once.
 */
#include "game/data/Config.h"

#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/services/AnalyticsSink.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace fw {
namespace {

constexpr const char* kLevelReach = "level_reach";
constexpr const char* kDaysPlaying = "days_playing";

void ReportError(const std::string& text) {
    Log::Error(text);
    Analytics::Sink().LogError(text);
}

// Whole-number text, with spaces around and a sign allowed; anything else is not a
// date.
std::optional<int64_t> ParseInt64(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so the plus is removed by hand: " +42 "
    // gives 42.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12a" yields 12 but stops at the a. A number too large
    // for 64 bits is refused through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Stores the level without comparing, so a lower one replaces a higher one; the caller decides
// whether it is a best.
void Config::SetLevelBest(int level) {
    PlayerPrefs::SetInt(Variable::LevelBest, level);
    PlayerPrefs::Save();
}

int Config::GetLevelBest() { return PlayerPrefs::GetInt(Variable::LevelBest, 0); }

// The argument picks the counter and is not the new count: two calls with 3 leave level 3 at 2 and
// other levels untouched.
void Config::SetLevelFailCount(int level) {
    const std::string key = Variable::LevelFailCount + std::to_string(level);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
    PlayerPrefs::Save();
}

int Config::GetLevelFailCount(int level) {
    return PlayerPrefs::GetInt(Variable::LevelFailCount + std::to_string(level), 0);
}

void Config::SetCurrLevelComplete(int level) {
    // Reported and carried on from: the stored value is never below 0, so a bad
    // stage number cannot replace it below.
    if (level <= 0) ReportError("SetCurrentLevel fail : " + std::to_string(level));
    // The stored level only rises: with 5 stored, passing 4 or 5 saves and reports nothing.
    if (GetCurrLevelComplete() < level) {
        PlayerPrefs::SetInt(Variable::CurrLevelComplete, level);
        PlayerPrefs::Save();
        Analytics::Sink().SetUserProperty(kLevelReach, std::to_string(currLevel + 1));
    }
}

int Config::GetCurrLevelComplete() { return PlayerPrefs::GetInt(Variable::CurrLevelComplete, 0); }

int Config::CheckRetent() {
    const CivilDateTime today = LocalClock::Today();
    // A missing entry reads as "-1", which parses to a negative number and so marks the first run,
    // apart from text that cannot be parsed.
    const std::string stored = PlayerPrefs::GetString(Variable::TimeFirstOpenGame, "-1");
    int retent = 0;
    if (const auto firstOpen = ParseInt64(stored); !firstOpen) {
        // Left as found: it may be readable by a later version, and it is the only
        // record of the first run.
        ReportError("error parse fire");
    } else if (*firstOpen < 0) {
        PlayerPrefs::SetString(Variable::TimeFirstOpenGame, std::to_string(LocalClock::FileTimeTicks(today)));
        PlayerPrefs::Save();
        Analytics::Sink().SetUserProperty(kLevelReach, "1");
    } else {
        retent = LocalClock::DaysBetween(LocalClock::FromFileTimeTicks(*firstOpen), today);
    }

    // The default of -1 lets day 0 through on the first run. Returning next on day 3 reports
    // retention 3 but a play count of 2, since skipped days are not counted.
    if (PlayerPrefs::GetInt(Variable::CacheRetentGame, -1) < retent) {
        PlayerPrefs::SetInt(Variable::CacheRetentGame, retent);
        PlayerPrefs::Save();
        Analytics::Sink().LogUserPropertyRetent(retent);
        const int count = PlayerPrefs::GetInt(Variable::CountDayPlayGame, 0) + 1;
        PlayerPrefs::SetInt(Variable::CountDayPlayGame, count);
        PlayerPrefs::Save();
        Analytics::Sink().LogUserPropertyCountPlayGame(count);
    }
    return retent;
}

bool Config::CheckNewDay() {
    const int day = LocalClock::Now().dayOfYear;
    const int previous = PlayerPrefs::GetInt(Variable::DayCheckActive, -1);
    // Any difference is a new day, so going from 365 to 1 at the turn of the year counts.
    if (day == previous) return false;
    PlayerPrefs::SetInt(Variable::DayCheckActive, day);
    const int count = PlayerPrefs::GetInt(Variable::CountDayActive, 0) + 1;
    PlayerPrefs::SetInt(Variable::CountDayActive, count);
    PlayerPrefs::Save();
    Analytics::Sink().SetUserProperty(kDaysPlaying, std::to_string(count));
    // The very first day is counted above, yet it is no change of day.
    return previous != -1;
}

} // namespace fw
