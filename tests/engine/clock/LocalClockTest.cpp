/*
 * Checks a clock that either follows the local wall time or is pinned to a set time and moved by
 * hand. The chosen mode is static and shared by all tests, so TearDown() returns to the real
 * clock. Most tests parse ISO text with At(), act on the clock and compare the result as ISO text
 * again. The others check the calendar arithmetic: day of year, tick conversion and day
 * differences.
 */
#include "engine/clock/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace fw {
namespace {

class LocalClockTest : public ::testing::Test {
protected:
    void TearDown() override { LocalClock::UseReal(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Bad text
    // therefore marks the test as failed and goes on with a default date.
    static CivilDateTime At(const char* iso) {
        auto c = LocalClock::ParseIso(iso);
        EXPECT_TRUE(c) << iso;
        return c.value_or(CivilDateTime{});
    }
};

TEST_F(LocalClockTest, FakeClockGivesExactlyTheWallTimeSet) {
    ASSERT_TRUE(LocalClock::SetFake("2026-12-22T10:00:00"));
    EXPECT_TRUE(LocalClock::IsFake());
    const CivilDateTime now = LocalClock::Now();
    EXPECT_EQ(now.ToIso(), "2026-12-22T10:00:00");
    // Counted from 1 on January 1st: nine days remain after December 22nd, and 365 - 9 = 356.
    EXPECT_EQ(now.dayOfYear, 356);
    EXPECT_EQ(now.dayOfWeek, 2); // a Tuesday
    EXPECT_EQ(LocalClock::Today().ToIso(), "2026-12-22T00:00:00");
}

TEST_F(LocalClockTest, ParseIsoAcceptsDatesAndRejectsNonsense) {
    struct Case {
        const char* text;
        const char* expected; // nullptr: rejected
    };
    // The time may follow a T or a space, and seconds or the whole time may be left out. Fields
    // need their full digits and real calendar values, and trailing text such as a zone letter is
    // refused.
    const Case cases[] = {
        {"2026-12-22T10:00:00", "2026-12-22T10:00:00"},
        {"2026-12-22 23:59:59", "2026-12-22T23:59:59"},
        {"2026-12-22T07:05", "2026-12-22T07:05:00"},
        {"2026-12-22", "2026-12-22T00:00:00"},
        {"2024-02-29T12:00:00", "2024-02-29T12:00:00"},
        {"2026-02-29T12:00:00", nullptr},
        {"2026-13-01T00:00:00", nullptr},
        {"2026-12-32", nullptr},
        {"2026-12-22T24:00:00", nullptr},
        {"2026-12-22T10:60:00", nullptr},
        {"2026-12-22T10:00:0", nullptr},
        {"2026-12-22T10:00:00Z", nullptr},
        {"22/12/2026", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = LocalClock::ParseIso(c.text);
        if (c.expected) {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(parsed->ToIso(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed) << c.text;
        }
    }
    // Starts from the real clock, so IsFake() shows that the failed SetFake() did not switch
    // modes.
    LocalClock::UseReal();
    EXPECT_FALSE(LocalClock::SetFake("not a date"));
    EXPECT_FALSE(LocalClock::IsFake());
}

TEST_F(LocalClockTest, AdvanceKeepsFractionsAndCrossesDaysAndYears) {
    LocalClock::SetFake(At("2026-12-31T23:59:58"));
    // Each step is far below a second, so a clock that dropped fractions would still read 23:59:58
    // after all sixty.
    for (int frame = 0; frame < 60; ++frame) LocalClock::Advance(1.0 / 60.0);
    EXPECT_EQ(LocalClock::Now().ToIso(), "2026-12-31T23:59:59");
    LocalClock::Advance(1.0);
    const CivilDateTime newYear = LocalClock::Now();
    EXPECT_EQ(newYear.ToIso(), "2027-01-01T00:00:00");
    EXPECT_EQ(newYear.dayOfYear, 1);
    EXPECT_EQ(newYear.dayOfWeek, 5); // a Friday
    LocalClock::Advance(-86400.0);
    EXPECT_EQ(LocalClock::Now().ToIso(), "2026-12-31T00:00:00");
    // From December 31st this gives January 3rd plus half a second, which does not show yet. The
    // next half completes the second and makes it 00:00:01.
    LocalClock::Advance(3 * 86400.0 + 0.5);
    EXPECT_EQ(LocalClock::Now().ToIso(), "2027-01-03T00:00:00");
    LocalClock::Advance(0.5);
    EXPECT_EQ(LocalClock::Now().ToIso(), "2027-01-03T00:00:01");
}

TEST_F(LocalClockTest, APinnedClockPushedPastAnyDateStopsAtTheEndsOfItsYears) {
    struct Case {
        const char* what;
        CivilDateTime pinned;
        std::vector<double> advances;
        const char* expected;
    };
    CivilDateTime huge;
    huge.year = 2147483647;
    huge.month = 2147483647;
    huge.second = 2147483647;
    CivilDateTime low;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int as a
    // literal.
    low.year = -2147483647 - 1;
    const Case cases[] = {
        {"one huge step", At("2026-12-22T10:00:00"), {1e30}, "9999-12-31T23:59:59"},
        {"one huge step back", At("2026-12-22T10:00:00"), {-1e30}, "0001-01-01T00:00:00"},
        {"steps that add up past 64 bits", At("2026-12-22T10:00:00"), {9e18, 9e18}, "9999-12-31T23:59:59"},
        {"a pinned time past every field", huge, {1.0}, "9999-12-31T23:59:59"},
        {"a pinned year far before the first", low, {-1.0}, "0001-01-01T00:00:00"},
        {"back inside after the end", At("9999-12-31T23:59:00"), {1e12, -59.0}, "9999-12-31T23:59:00"},
    };
    for (const auto& c : cases) {
        LocalClock::SetFake(c.pinned);
        for (double a : c.advances) LocalClock::Advance(a);
        EXPECT_EQ(LocalClock::Now().ToIso(), c.expected) << c.what;
        // The first-run date the daily rules store from it reads back as the same day.
        EXPECT_EQ(LocalClock::FromFileTimeTicks(LocalClock::FileTimeTicks(LocalClock::Today())), LocalClock::Today())
            << c.what;
    }
}

TEST_F(LocalClockTest, LeapYearsHaveDay366) {
    EXPECT_EQ(At("2024-12-31T12:00:00").dayOfYear, 366);
    // 31 + 29 + 1 = 61 in a leap year. Years divisible by 100 have no leap day unless 400 divides
    // them too, hence 60 for 2100 and 61 for 2000.
    EXPECT_EQ(At("2024-03-01").dayOfYear, 61);
    EXPECT_EQ(At("2100-03-01").dayOfYear, 60); // not a leap year
    EXPECT_EQ(At("2000-03-01").dayOfYear, 61);
}

TEST_F(LocalClockTest, FileTimeTicksCountFrom1601) {
    EXPECT_EQ(LocalClock::FileTimeTicks(At("1601-01-01T00:00:00")), 0);
    // A tick is 100 ns, ten million to a second. From 1601 to 1970 there are 134774 days, or
    // 11644473600 s, which gives this number.
    EXPECT_EQ(LocalClock::FileTimeTicks(At("1970-01-01T00:00:00")), 116444736000000000);
    EXPECT_EQ(LocalClock::FileTimeTicks(At("2026-12-22T00:00:00")), 134423712000000000);
    EXPECT_EQ(LocalClock::FileTimeTicks(At("2026-12-22T00:00:01")) - LocalClock::FileTimeTicks(At("2026-12-22")),
              10'000'000);
    for (const char* iso : {"1601-01-01T00:00:00", "1999-12-31T23:59:59", "2026-12-22T10:15:00", "2400-02-29"})
        EXPECT_EQ(LocalClock::FromFileTimeTicks(LocalClock::FileTimeTicks(At(iso))), At(iso)) << iso;
    // Ticks below a second belong to that second.
    EXPECT_EQ(LocalClock::FromFileTimeTicks(134423712000000000 + 9'999'999).ToIso(), "2026-12-22T00:00:00");
}

TEST_F(LocalClockTest, DaysBetweenCountsCalendarDaysNotHours) {
    struct Case {
        const char* from;
        const char* to;
        int days;
    };
    // Just the dates count: two seconds across midnight are one day, while nearly fourteen hours
    // within a day are none. An earlier second date gives a negative result.
    const Case cases[] = {
        {"2026-12-22T10:00:00", "2026-12-22T23:59:59", 0},
        {"2026-12-22T23:59:59", "2026-12-23T00:00:01", 1},
        {"2026-12-22T00:00:00", "2026-12-25T08:00:00", 3},
        {"2024-02-28", "2024-03-01", 2},
        {"2026-02-28", "2026-03-01", 1},
        {"2026-12-31", "2027-01-01", 1},
        {"2026-12-22", "2026-12-20", -2},
        {"2026-01-01", "2027-01-01", 365},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalClock::DaysBetween(At(c.from), At(c.to)), c.days) << c.from << " " << c.to;
}

TEST_F(LocalClockTest, RealClockIsTheLocalWallTime) {
    // Pins a distant date first, so UseReal() has a fake time to leave behind.
    LocalClock::SetFake(At("2001-01-01"));
    LocalClock::UseReal();
    EXPECT_FALSE(LocalClock::IsFake());
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    CivilDateTime expected;
    // tm counts years from 1900 and months from 0, while CivilDateTime holds the plain numbers.
    expected.year = tm.tm_year + 1900;
    expected.month = tm.tm_mon + 1;
    expected.day = tm.tm_mday;
    expected.hour = tm.tm_hour;
    expected.minute = tm.tm_min;
    expected.second = tm.tm_sec;
    // The expected time was read before Now(), so the difference cannot be negative in normal
    // running. Up to 2 s are allowed for seconds that turn over between the two reads.
    const int64_t drift = LocalClock::ToCivilSeconds(LocalClock::Now()) - LocalClock::ToCivilSeconds(expected);
    EXPECT_GE(drift, 0);
    EXPECT_LE(drift, 2);
    // Advancing is for fake clocks only.
    LocalClock::Advance(86400.0 * 10);
    EXPECT_LE(LocalClock::ToCivilSeconds(LocalClock::Now()) - LocalClock::ToCivilSeconds(expected), 2);
}

} // namespace
} // namespace fw
