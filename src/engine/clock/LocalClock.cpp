/*
 * Provides wall-clock date and time, either from the system or from a pinned clock that moves only
 * when told to. Dates and times are converted to a count of civil seconds from 1970-01-01 and
 * back, and normalising, day differences and file-time ticks all rest on that count. The count
 * carries no time zone; local time enters only in SystemNow. The pinned state is shared by the
 * whole process and has no lock, so callers on several threads must arrange their own order.
 */
#include "engine/clock/LocalClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace fw {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeEpochOffset = 11644473600;
constexpr int64_t kTicksPerSecond = 10'000'000;

// Integer division in C++ rounds towards zero, which would put times before 1970 on the wrong day.
// For -1 / 400 the quotient 0 is lowered to -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Proleptic Gregorian day count from 1970-01-01; exact for any year, with no
// dependence on the C library's time zone or time_t range.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // The day within the March-based year: 1 March gives 0 and 1 April gives 155 / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 itself, era is 4, yoe 369, doy 306 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; the two must keep the same March-based year and the same offset.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399, not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March here, so 10 and 11 are January and February, and the next line moves those
    // into the following year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

struct FakeState {
    bool active = false;
    int64_t whole = 0;    // civil seconds
    double fraction = 0;  // [0, 1): keeps per-frame advances of 1/60 s from being lost
};

FakeState& Fake() {
    static FakeState state;
    return state;
}

// Accepts digits alone, with no sign or space, and writes out only on success.
bool ParseDigits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

} // namespace

CivilDateTime CivilDateTime::Date() const {
    CivilDateTime d = *this;
    d.hour = d.minute = d.second = 0;
    return d;
}

std::string CivilDateTime::ToIso() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

int64_t LocalClock::ToCivilSeconds(const CivilDateTime& when) {
    // Months outside 1 to 12 carry into the year: month 13 of 2023 gives 24288 months, which is
    // January 2024, and month 0 of 2024 gives December 2023. Days and times carry by plain
    // addition, so day 0 is the last day of the month before.
    const int64_t months = static_cast<int64_t>(when.year) * 12 + (when.month - 1);
    const int64_t year = FloorDiv(months, 12);
    const int month = static_cast<int>(months - year * 12) + 1;
    const int64_t days = DaysFromCivil(year, month, 1) + (when.day - 1);
    return days * kSecondsPerDay + static_cast<int64_t>(when.hour) * 3600 + static_cast<int64_t>(when.minute) * 60 +
           when.second;
}

CivilDateTime LocalClock::FromCivilSeconds(int64_t civilSeconds) {
    const int64_t days = FloorDiv(civilSeconds, kSecondsPerDay);
    // The floored day count keeps this within 0 to 86399: second -1 is day -1 with 86399 left, or
    // 1969-12-31 23:59:59.
    const int64_t secs = civilSeconds - days * kSecondsPerDay;
    int64_t y = 0;
    CivilDateTime c;
    CivilFromDays(days, y, c.month, c.day);
    c.year = static_cast<int>(y);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    // Counted from 1, so 1 January is day 1.
    c.dayOfYear = static_cast<int>(days - DaysFromCivil(y, 1, 1)) + 1;
    // 1970-01-01 was a Thursday.
    c.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return c;
}

CivilDateTime LocalClock::Now() {
    const FakeState& fake = Fake();
    if (fake.active) return FromCivilSeconds(fake.whole);
    return SystemNow();
}

CivilDateTime LocalClock::SystemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    CivilDateTime c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    // A leap second reads as the last second of its minute.
    c.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    // The round trip fills in dayOfYear and dayOfWeek, which were not copied from tm.
    return FromCivilSeconds(ToCivilSeconds(c));
}

CivilDateTime LocalClock::Today() { return Now().Date(); }

// A pinned clock stays within the years its ISO text can show (0001 to 9999),
// so no advance, however large, takes the sums below past 64 bits.
constexpr int64_t kFakeFirst = -62135596800; // 0001-01-01T00:00:00
constexpr int64_t kFakeLast = 253402300799;  // 9999-12-31T23:59:59

void LocalClock::SetFake(const CivilDateTime& when) {
    FakeState& fake = Fake();
    fake.active = true;
    // Each field is clamped first: ToCivilSeconds carries them over, and a year of
    // INT_MAX times twelve months is past what the day count can multiply.
    CivilDateTime bounded = when;
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    // The year limits reach one past the pinned range at each end, so year 0 with month 13 can
    // still carry into year 1. The final clamp below then settles the result.
    bounded.year = clamp(when.year, 0, 10000);
    bounded.month = clamp(when.month, -1000, 1000);
    bounded.day = clamp(when.day, -100000, 100000);
    bounded.hour = clamp(when.hour, -100000, 100000);
    bounded.minute = clamp(when.minute, -1000000, 1000000);
    bounded.second = clamp(when.second, -100000000, 100000000);
    const int64_t s = ToCivilSeconds(bounded);
    fake.whole = s < kFakeFirst ? kFakeFirst : s > kFakeLast ? kFakeLast : s;
    fake.fraction = 0;
}

bool LocalClock::SetFake(std::string_view iso) {
    const auto when = ParseIso(iso);
    // Unreadable text leaves the clock as it was, pinned or real.
    if (!when) return false;
    SetFake(*when);
    return true;
}

void LocalClock::Advance(double seconds) {
    FakeState& fake = Fake();
    // A real clock cannot be advanced, and NaN or infinity would spoil the stored fraction.
    if (!fake.active || !std::isfinite(seconds)) return;
    // Worked out in doubles and clamped before the cast: a double past 2^63 has
    // no int64 value at all.
    const double total = static_cast<double>(fake.whole) + fake.fraction + seconds;
    if (total >= static_cast<double>(kFakeLast)) {
        fake.whole = kFakeLast;
        fake.fraction = 0;
        return;
    }
    if (total <= static_cast<double>(kFakeFirst)) {
        fake.whole = kFakeFirst;
        fake.fraction = 0;
        return;
    }
    // Starts from the fraction alone, so small steps are not rounded against the large second
    // count. Going back works too: 0.25 - 0.5 = -0.25 floors to -1, which takes one second off and
    // leaves 0.75.
    const double step = fake.fraction + seconds;
    const double whole = std::floor(step);
    fake.whole += static_cast<int64_t>(whole);
    fake.fraction = step - whole;
}

void LocalClock::UseReal() { Fake() = FakeState{}; }

bool LocalClock::IsFake() { return Fake().active; }

int64_t LocalClock::FileTimeTicks(const CivilDateTime& when) {
    return (ToCivilSeconds(when) + kFileTimeEpochOffset) * kTicksPerSecond;
}

CivilDateTime LocalClock::FromFileTimeTicks(int64_t ticks) {
    // Flooring drops any part of a second towards the past, so ticks before the epoch also land on
    // the second that contains them.
    return FromCivilSeconds(FloorDiv(ticks, kTicksPerSecond) - kFileTimeEpochOffset);
}

int LocalClock::DaysBetween(const CivilDateTime& from, const CivilDateTime& to) {
    // Counts midnights crossed, not 24-hour spans: 23:59 to 00:01 the next day is 1, and the
    // reverse is -1.
    const int64_t a = FloorDiv(ToCivilSeconds(from), kSecondsPerDay);
    const int64_t b = FloorDiv(ToCivilSeconds(to), kSecondsPerDay);
    return static_cast<int>(b - a);
}

std::optional<CivilDateTime> LocalClock::ParseIso(std::string_view iso) {
    CivilDateTime c;
    // The length is tested first, so the fixed positions can be read. Accepted lengths are 10 for
    // a date, 16 with minutes and 19 with seconds.
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    if (!ParseDigits(iso, 0, 4, c.year) || !ParseDigits(iso, 5, 2, c.month) || !ParseDigits(iso, 8, 2, c.day))
        return std::nullopt;
    if (iso.size() > 10) {
        if ((iso[10] != 'T' && iso[10] != ' ') || iso.size() < 16 || iso[13] != ':') return std::nullopt;
        if (!ParseDigits(iso, 11, 2, c.hour) || !ParseDigits(iso, 14, 2, c.minute)) return std::nullopt;
        if (iso.size() > 16) {
            if (iso.size() != 19 || iso[16] != ':' || !ParseDigits(iso, 17, 2, c.second)) return std::nullopt;
        }
    }
    // The month is checked before DaysInMonth uses it. Dates that do not exist, such as
    // 2023-02-29, are refused here, because ToCivilSeconds would quietly carry them into March.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month) || c.hour > 23 ||
        c.minute > 59 || c.second > 59)
        return std::nullopt;
    return FromCivilSeconds(LocalClock::ToCivilSeconds(c));
}

} // namespace fw
