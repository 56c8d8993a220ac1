/*
 * Checks the static generator behind Random through its public calls. All state lives in one
 * shared place, so each test first sets it with InitState or SetState and then draws; that makes a
 * run repeatable and independent of test order. Some tests compare exact sequences, others draw
 * thousands of values and check the set or the extremes they reach.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

using namespace fw;

namespace {

// Mixes integer and float draws so that a replay covers each kind of conversion from raw bits. A
// double holds both int and float exactly, so comparing the vectors compares the drawn values
// without rounding.
std::vector<double> Draws(uint64_t seed) {
    Random::InitState(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::RangeInclusive(-5, 5));
        out.push_back(Random::Range(-2.0f, 3.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(Random, SameSeedReplaysTheSameSequenceAndAnotherSeedDoesNot) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

// The generator is xoshiro256**; its published reference output from the state
// {1, 2, 3, 4} pins the bits every platform must produce.
TEST(Random, GeneratorMatchesTheReferenceSequence) {
    // The first output is (2 * 5 rotated left by 7) * 9 = 1280 * 9 = 11520. That step leaves the
    // second state word at 0, which gives the 0 that follows.
    Random::SetState({1, 2, 3, 4});
    EXPECT_EQ(Random::NextBits(), 11520u);
    EXPECT_EQ(Random::NextBits(), 0u);
    EXPECT_EQ(Random::NextBits(), 1509978240u);
}

TEST(Random, SavedStateReplaysFromThatPoint) {
    Random::InitState(7);
    Random::NextBits();
    Random::State saved = Random::GetState();
    uint64_t a = Random::NextBits(), b = Random::NextBits();
    Random::SetState(saved);
    EXPECT_EQ(Random::NextBits(), a);
    EXPECT_EQ(Random::NextBits(), b);
}

struct IntRange {
    bool inclusive;
    int a, b;
    std::set<int> expected;
};

TEST(Random, IntRangesGiveEveryValueOfTheirRangeAndNothingElse) {
    const IntRange cases[] = {
        {false, 0, 3, {0, 1, 2}},     // the maximum is never returned
        {false, -2, 1, {-2, -1, 0}},
        {false, 5, 5, {5}},           // an empty range gives its minimum
        {false, 3, 0, {1, 2, 3}},     // reversed bounds: (max, min]
        {true, 1, 3, {1, 2, 3}},      // both ends
        {true, 3, 1, {1, 2, 3}},
        {true, -1, -1, {-1}},
    };
    Random::InitState(1);
    for (const IntRange& c : cases) {
        std::set<int> seen;
        // With at most three expected values, 2000 draws practically cannot miss one, and the
        // fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i)
            seen.insert(c.inclusive ? Random::RangeInclusive(c.a, c.b) : Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.expected) << (c.inclusive ? "RangeInclusive(" : "Range(") << c.a << ", " << c.b << ")";
    }
}

TEST(Random, TheWholeIntRangeSpreadsOverBothSigns) {
    Random::InitState(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The distance between these bounds is 4294967295, which does not fit in an int; a width
        // computed in int would overflow. Odd turns take the inclusive form, even ones the
        // exclusive form.
        int v = i % 2 ? Random::RangeInclusive(INT32_MIN, INT32_MAX) : Random::Range(INT32_MIN, INT32_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayWithinTheirBoundsAndSpreadOverThem) {
    Random::InitState(9);
    // Starting at the opposite ends lets the first draw replace both extremes.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = Random::Range(-3.0f, -1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, -1.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

} // namespace
