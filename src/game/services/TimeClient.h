#pragma once

#include "engine/clock/LocalClock.h"
#include "engine/core/Task.h"

#include <optional>
#include <string_view>

namespace fw {

// The network time the daily calendar trusts over the device clock: one GET of
// kPath on the host of the setting `time_server`. No host set, no answer within
// kTimeoutSeconds, an answer over kMaxBytes or one not in the form
// "MM/dd/yyyy HH:mm:ss" all fail the task, which the calendar takes as "no internet".
// A scenario's `timeServer` setting answers instead of the network.
class TimeClient {
public:
    static constexpr const char* kPath = "/api/ostravel/time.php";
    static constexpr double kTimeoutSeconds = 3.0;
    static constexpr std::size_t kMaxBytes = 4096;

    static Task<CivilDateTime> Fetch();
    // Exactly "MM/dd/yyyy HH:mm:ss" naming a real date and time; nothing else.
    static std::optional<CivilDateTime> Parse(std::string_view text);
    // The same form, for the service's side.
    static std::string Format(const CivilDateTime& when);
};

} // namespace fw
