/*
 * Checks the rule functions behind the modes directly, with no scene or harness. Fixed rules are
 * compared with small tables of worked cases, most of them placed on or next to a limit. Random
 * rules are seeded first and then sampled many times, so a run repeats exactly and still covers
 * the whole range of outcomes.
 */
#include "engine/random/Random.h"
#include "game/modes/ModeRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace fw;
using namespace fw::modes;

// Through wave 7 the values stay at 0 and 1. After that each wave adds 0.3 to the speed and
// multiplies the health by 1.2, so wave 10 stands at 0.9 and 1.2 x 1.2 x 1.2 = 1.728. TableWaveOf
// caps at 7, which is why later waves still find rows.
TEST(ModeRules, SurvivalToughnessStaysThroughTheTableWavesThenGrowsEveryWaveWithoutReset) {
    struct Case {
        int wave;
        float speedAdd, healthAdd;
    };
    const Case cases[] = {{1, 0.0f, 1.0f}, {7, 0.0f, 1.0f}, {8, 0.3f, 1.2f}, {9, 0.6f, 1.44f}, {10, 0.9f, 1.728f}};
    Toughness t;
    int wave = 1;
    for (const Case& c : cases) {
        // The counter lives outside the case loop, so each wave is applied once, on top of the one
        // before. The result depends on that chain: skipping or repeating a wave past 7 would
        // shift every later value.
        for (; wave <= c.wave; ++wave) t = NextToughness(wave, t);
        EXPECT_NEAR(t.speedAdd, c.speedAdd, 1e-5f) << "wave " << c.wave;
        EXPECT_NEAR(t.healthAdd, c.healthAdd, 1e-5f) << "wave " << c.wave;
    }
    EXPECT_EQ(TableWaveOf(3), 3);
    EXPECT_EQ(TableWaveOf(8), 7);
    EXPECT_EQ(TableWaveOf(30), 7);
}

// The player stands at x 2, z 3. An enemy at x 10 is 8 to the right, beyond the limit of 7, so it
// goes to 2 - 7 = -5 and 3 + 12 = 15. The limits themselves don't trigger a move: 7 sideways, 13
// ahead and 6 behind all stay put. The height is kept from the enemy, not taken from the player.
TEST(ModeRules, KeepNearTheFirstMatchingRuleMovesTheEnemyAtItsOwnHeight) {
    const glm::vec3 player{2.0f, 0.0f, 3.0f};
    struct Case {
        glm::vec3 enemy;
        std::optional<glm::vec3> to;
    };
    const Case cases[] = {
        {{10.0f, 0.5f, 3.0f}, glm::vec3(-5.0f, 0.5f, 15.0f)},  // 8 right: 7 left, 12 ahead
        {{-6.0f, 0.0f, 3.0f}, glm::vec3(9.0f, 0.0f, 15.0f)},   // 8 left: 7 right, 12 ahead
        {{10.0f, 0.0f, 30.0f}, glm::vec3(-5.0f, 0.0f, 15.0f)}, // dx wins over dz
        {{4.0f, 0.0f, 17.0f}, glm::vec3(-2.0f, 0.0f, -4.0f)},  // 14 ahead: mirrored, 7 behind
        {{5.0f, 0.0f, -4.0f}, glm::vec3(-1.0f, 0.0f, 15.0f)},  // 7 behind: mirrored, 12 ahead
        {{9.0f, 0.0f, 16.0f}, std::nullopt},                  // dx 7, dz 13: on the edges, stays
        {{-5.0f, 0.0f, -3.0f}, std::nullopt},                 // dx -7, dz -6: stays
        {{2.0f, 0.0f, 3.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto to = KeepNearPlayer(c.enemy, player);
        // This has to be fatal: the reads of c.to below rely on both sides holding a value.
        ASSERT_EQ(to.has_value(), c.to.has_value()) << c.enemy.x << "," << c.enemy.z;
        if (to) {
            EXPECT_FLOAT_EQ(to->x, c.to->x);
            EXPECT_FLOAT_EQ(to->y, c.to->y);
            EXPECT_FLOAT_EQ(to->z, c.to->z);
        }
    }
}

// Each draw picks three of the four types, 0 to 3. A set of size three proves there is no repeat
// within a draw, and the sets per slot prove over 400 seeds that no slot is closed to a type.
TEST(ModeRules, ThreeUpgradeTypesAreAlwaysDifferentAndEveryTypeComesInEverySlot) {
    std::set<int> seen[3];
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        Random::InitState(seed);
        auto types = DrawUpgradeTypes();
        std::set<int> distinct(types.begin(), types.end());
        ASSERT_EQ(distinct.size(), 3u) << "seed " << seed;
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(types[i], 0);
            ASSERT_LT(types[i], 4);
            seen[i].insert(types[i]);
        }
    }
    for (const auto& s : seen) EXPECT_EQ(s.size(), 4u);
    EXPECT_STREQ(UpgradeName(0), "DAMAGE");
    EXPECT_STREQ(UpgradeName(1), "FIRERATE");
    EXPECT_STREQ(UpgradeName(2), "HEALTH");
    EXPECT_STREQ(UpgradeName(3), "SPEED");
}

// Directions 0 and 1 vary x by -8 to 7 and directions 2 and 3 vary z by -5 to 4, with the other
// axis held at the anchor. The upper ends are 7 and 4, not 8 and 5, so there are 16 and 10
// possible offsets.
TEST(ModeRules, SpawnPointsSpreadInWholeUnitsAlongTheirEdgeAndByHalfAUnitAtAGate) {
    const glm::vec3 anchor{1.0f, 0.0f, 20.0f};
    std::set<int> edge, side;
    Random::InitState(5);
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 far = SurvivalSpawnPoint(anchor, i % 2);
        ASSERT_EQ(far.z, anchor.z);
        edge.insert(static_cast<int>(far.x - anchor.x));
        // The cast above cuts off fractions, so a spread that wasn't in whole units would go
        // unnoticed without this check.
        ASSERT_EQ(far.x - anchor.x, std::round(far.x - anchor.x));
        glm::vec3 s = SurvivalSpawnPoint(anchor, 2 + i % 2);
        ASSERT_EQ(s.x, anchor.x);
        side.insert(static_cast<int>(s.z - anchor.z));
        glm::vec3 g = ArenaSpawnPoint(anchor);
        ASSERT_LE(std::abs(g.x - anchor.x), 0.5f);
        ASSERT_LE(std::abs(g.z - anchor.z), 0.5f);
    }
    // Lowest, highest and count together prove that every whole offset between the ends came up.
    EXPECT_EQ(*edge.begin(), -8);
    EXPECT_EQ(*edge.rbegin(), 7);
    EXPECT_EQ(edge.size(), 16u);
    EXPECT_EQ(*side.begin(), -5);
    EXPECT_EQ(*side.rbegin(), 4);
    EXPECT_EQ(side.size(), 10u);
}

TEST(ModeRules, EntryCooldownRefusesWithinFiveMinutesAndTakesUnusableOrFutureEntriesAsExpired) {
    CivilDateTime entry{2026, 1, 10, 10, 0, 0, 10, 6};
    const double at = SecondsOfYear(entry);
    // The entry is narrowed to a float because that is how preferences keep it, while the current
    // time stays a double. This early in the year the float holds the second exactly, so the
    // expected 300.0 and 1.0 come out without rounding.
    const float stored = static_cast<float>(at);
    struct Case {
        const char* what;
        float stored;
        double now;
        bool expired;
        double left;
    };
    // NaN makes every ordered comparison false, so a range check written the wrong way round would
    // let it pass as a running wait.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"never entered", 0.0f, at, true, 0.0},
        {"at once", stored, at, false, 300.0},
        {"10:04:59", stored, at + 299.0, false, 1.0},
        {"10:05:00", stored, at + 300.0, true, 0.0},
        {"an hour on", stored, at + 3600.0, true, 0.0},
        {"stored after now (clock set back)", stored, at - 60.0, true, 0.0},
        {"stored after now (new year)", stored, 86400.0 + 36000.0, true, 0.0},
        {"negative", -5.0f, at, true, 0.0},
        {"not a number", static_cast<float>(nan), at, true, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CooldownExpired(c.stored, c.now), c.expired) << c.what;
        EXPECT_DOUBLE_EQ(CooldownLeft(c.stored, c.now), c.left) << c.what;
    }
    // Late in the year the clock still counts single seconds, which a float would not.
    CivilDateTime november{2026, 11, 20, 23, 59, 59, 324, 5};
    // A float has 24 bits for whole numbers, up to 16,777,216, which the seconds of the year pass
    // in July. Beyond that neighbouring seconds can fall together, so SecondsOfYear has to stay a
    // double.
    EXPECT_DOUBLE_EQ(SecondsOfYear(november) - SecondsOfYear({2026, 11, 20, 23, 59, 58, 324, 5}), 1.0);
}

// Fractions are dropped, not rounded, so 299.9 reads 04:59. The last part of a second shows 00:00
// although the wait is not over yet.
TEST(ModeRules, CountdownTextIsWholeMinutesAndSecondsWithTwoDigitsEach) {
    EXPECT_EQ(FormatCountdown(300.0), "05:00");
    EXPECT_EQ(FormatCountdown(299.9), "04:59");
    EXPECT_EQ(FormatCountdown(61.5), "01:01");
    EXPECT_EQ(FormatCountdown(0.4), "00:00");
}
