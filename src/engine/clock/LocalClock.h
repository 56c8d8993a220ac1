#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// A wall-clock reading in the player's time zone. The game's daily rules (reward
// calendar, daily missions, retention) are about the day the player sees, so all
// arithmetic here is on local civil time, never on UTC.
struct CivilDateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;   // 0-23
    int minute = 0; // 0-59
    int second = 0; // 0-59
    int dayOfYear = 1; // 1-366
    int dayOfWeek = 4; // 0 Sunday .. 6 Saturday

    // The same date at 00:00:00.
    CivilDateTime Date() const;
    // "2026-12-22T10:00:00"
    std::string ToIso() const;

    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

class LocalClock {
public:
    static CivilDateTime Now();
    // The machine's local time, never the fake: safe from any thread, for
    // whoever must answer with the real time (the time server).
    static CivilDateTime SystemNow();
    // Today at local midnight.
    static CivilDateTime Today();

    // Pins the clock to a wall time; it then moves only through Advance.
    static void SetFake(const CivilDateTime& when);
    // ISO "YYYY-MM-DDTHH:MM:SS" (a space instead of T, no seconds, or a bare date are
    // accepted too). Returns false and leaves the clock alone when the text is no date.
    static bool SetFake(std::string_view iso);
    // Moves a fake clock forward (or back, for negative seconds); does nothing on the
    // real clock, so the frame loop may call it unconditionally.
    static void Advance(double seconds);
    static void UseReal();
    static bool IsFake();

    // Local wall time counted as if it were UTC: seconds since 1970-01-01T00:00:00.
    // Fields of `when` other than year..second are ignored; out-of-range fields carry
    // over (minute 60 is the next hour).
    static int64_t ToCivilSeconds(const CivilDateTime& when);
    static CivilDateTime FromCivilSeconds(int64_t civilSeconds);

    // 100-nanosecond ticks since 1601-01-01T00:00:00 of a local civil date-time.
    static int64_t FileTimeTicks(const CivilDateTime& when);
    // The civil date-time of a tick count; ticks below a whole second are dropped.
    static CivilDateTime FromFileTimeTicks(int64_t ticks);

    // Whole calendar days from the date of `from` to the date of `to` (times of day
    // are ignored); negative when `to` is the earlier date.
    static int DaysBetween(const CivilDateTime& from, const CivilDateTime& to);

    static std::optional<CivilDateTime> ParseIso(std::string_view iso);
};

} // namespace fw
