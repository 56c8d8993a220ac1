/*
 * Turns a date and time in text into a CivilDateTime, taking the text from a scenario's preset
 * answer or from an HTTP GET to the configured host. Fetch tries the scenario first, then the host
 * setting, and gives back a task that ends in either a time or an error message. Both sources go
 * through Parse, so a scenario can also exercise a malformed answer. Format writes the form that
 * Parse accepts.
 */
#include "game/services/TimeClient.h"

#include "game/services/HttpFetch.h"
#include "game/services/Settings.h"
#include "game/testing/ScenarioHooks.h"

#include <cstdio>

namespace fw {
namespace {

// Completes from the main queue, as an answer from the network would.
Task<CivilDateTime> Answered(std::string text) {
    TaskCompletionSource<CivilDateTime> source;
    MainQueue::Post([source, text = std::move(text)]() mutable {
        if (auto when = TimeClient::Parse(text))
            source.SetResult(*when);
        else
            source.SetError("the time service answered something that is not a time");
    });
    return source.GetTask();
}

Task<CivilDateTime> Failed(std::string why) {
    TaskCompletionSource<CivilDateTime> source;
    MainQueue::Post([source, why = std::move(why)]() mutable { source.SetError(why); });
    return source.GetTask();
}

// Checks no bounds, so the caller must have verified the text's length. Signs and spaces are
// refused, and on false `out` may hold a partial number.
bool Digits(std::string_view text, size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

Task<CivilDateTime> TimeClient::Fetch() {
    if (const auto& answer = ScenarioHooks::Get().timeServerAnswer) {
        if (*answer == "fail") return Failed("the scenario's time service does not answer");
        return Answered(*answer);
    }
    const std::string host = Settings::TimeServer();
    if (host.empty()) return Failed("no time server is set");
    TaskCompletionSource<CivilDateTime> source;
    Task<std::string> request = HttpGet(host, kPath, kTimeoutSeconds, kMaxBytes);
    // The callback keeps its own copies of the source and the request, because both locals are
    // gone if the answer arrives after Fetch has returned.
    request.OnComplete([source, request]() mutable {
        if (request.Failed()) {
            source.SetError(request.Error());
        } else if (auto when = Parse(request.Result())) {
            source.SetResult(*when);
        } else {
            source.SetError("the time service answered something that is not a time");
        }
    });
    return source.GetTask();
}

std::optional<CivilDateTime> TimeClient::Parse(std::string_view text) {
    constexpr std::string_view kForm = "00/00/0000 00:00:00";
    // The exact length is settled first, so the fixed offsets below stay inside the text.
    if (text.size() != kForm.size()) return std::nullopt;
    // A '0' in the form marks a digit's place; any other character must match as it stands.
    for (size_t i = 0; i < kForm.size(); ++i)
        if (kForm[i] != '0' && text[i] != kForm[i]) return std::nullopt;
    CivilDateTime when;
    if (!Digits(text, 0, 2, when.month) || !Digits(text, 3, 2, when.day) || !Digits(text, 6, 4, when.year) ||
        !Digits(text, 11, 2, when.hour) || !Digits(text, 14, 2, when.minute) || !Digits(text, 17, 2, when.second))
        return std::nullopt;
    // The day gets no upper limit here, since that depends on the month and year.
    if (when.month < 1 || when.month > 12 || when.day < 1 || when.hour > 23 || when.minute > 59 || when.second > 59)
        return std::nullopt;
    // The round trip fills the day of the year and of the week, and turns a day past
    // the month's end into another date, which is how "02/30" is caught.
    CivilDateTime normal = LocalClock::FromCivilSeconds(LocalClock::ToCivilSeconds(when));
    // For 02/30/2023 the round trip gives 03/02/2023, so the comparison fails.
    if (normal.day != when.day || normal.month != when.month) return std::nullopt;
    return normal;
}

std::string TimeClient::Format(const CivilDateTime& when) {
    char text[32];
    // Zero padding matters: Parse refuses "3/7/2024" but takes "03/07/2024".
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", when.month, when.day, when.year, when.hour,
                  when.minute, when.second);
    return text;
}

} // namespace fw
