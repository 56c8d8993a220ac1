/*
 * Checks which upgrade and which shop item a spending policy buys next, and that policy names can
 * be read back. Two parameterised tests each run one table: a row holds a policy, a list to choose
 * from, the money at hand and the expected purchase. The chooser answers with an optional index
 * into that list, so the tests look the item up before comparing, and an empty answer means
 * nothing is bought. Each row is a single decision from a state written out in full, so rows share
 * no state and can be added or moved freely.
 */
#include "app/SpendPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fw {
namespace {

// Shortens the table rows. The arguments follow the field order of Offer, and the two flags
// default to an offer that is neither capped nor obtainable by video.
Offer O(std::string what, int level, float price, bool top = false, bool video = false) {
    return {std::move(what), level, price, top, video};
}

// One decision about upgrades. The offers list is the complete state the policy sees, so a row has
// to give the level and price of every kind that matters to its outcome.
struct Choice {
    // A free sentence for failure messages. It has spaces and commas, which GoogleTest does not
    // allow in a test name, so the suite names its cases by index instead: case0, case1 and so on.
    const char* name;
    SpendPolicy policy;
    std::vector<Offer> offers;
    float wallet;
    // Coins held back for the next room. With 300 in the wallet and 250 reserved only 50 are free,
    // too few for damage at 80, so balanced stops. A core kind that is behind may use them: health
    // at 100 is bought from 150 coins although 400 are reserved.
    float reserve;
    std::optional<std::string> expected; // the kind bought next; nullopt: stop buying
};

class SpendChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(SpendChoice, BuysThisNext) {
    const Choice& c = GetParam();
    auto pick = ChooseOffer(c.policy, c.offers, c.wallet, c.reserve);
    if (!c.expected) {
        // The text after the check is evaluated only when the check fails, that is when pick holds
        // an index, so reading *pick here never touches an empty optional.
        EXPECT_FALSE(pick.has_value()) << c.name << ": picked " << c.offers[*pick].what;
        return;
    }
    // ASSERT rather than EXPECT, because the next line reads *pick and must not run on an empty
    // answer.
    ASSERT_TRUE(pick.has_value()) << c.name;
    EXPECT_EQ(c.offers[*pick].what, *c.expected) << c.name;
}

// Everything stands at level 1, so only kind and price decide. The cheapest offer is spikes at 50
// while balanced wants damage at 80, which lets the same list tell the policies apart.
const std::vector<Offer> kWorldOneStart = {O("damage", 1, 80), O("fire rate", 1, 120), O("health", 1, 100),
                                           O("speed", 1, 60), O("spikes", 1, 50), O("barricade", 1, 70)};

// Balanced compares levels before prices. With 100 coins, fire rate at level 1 costs 120, so
// nothing is bought although speed at 60 is affordable. With 120 coins and the open core kinds at
// level 2 for 174 and 150, spikes at level 1 are bought for 50. Videos come into play when coins
// buy nothing: with 50 coins the video for speed at level 1 beats those for damage and fire rate
// at level 2, and at equal levels damage goes before speed.
INSTANTIATE_TEST_SUITE_P(
    Policies, SpendChoice,
    ::testing::Values(
        Choice{"balanced starts with damage", SpendPolicy::Balanced, kWorldOneStart, 300, 0, "damage"},
        Choice{"balanced saves for the next room", SpendPolicy::Balanced, kWorldOneStart, 300, 250, std::nullopt},
        Choice{"balanced buys the core kind that is behind, in the order damage, health, fire rate",
               SpendPolicy::Balanced,
               {O("damage", 2, 102), O("fire rate", 1, 120), O("health", 1, 100)}, 150, 0, "health"},
        Choice{"a kind behind may spend the room's savings to catch up", SpendPolicy::Balanced,
               {O("damage", 2, 102), O("fire rate", 2, 174), O("health", 1, 100)}, 150, 400, "health"},
        Choice{"the kind behind comes first even when it is dearer than an extra", SpendPolicy::Balanced,
               {O("damage", 2, 102), O("fire rate", 1, 120), O("health", 2, 150), O("speed", 1, 60)}, 100, 0,
               std::nullopt},
        Choice{"extras only up to the lowest core level", SpendPolicy::Balanced,
               {O("damage", 2, 102, true), O("fire rate", 2, 174), O("health", 2, 150), O("speed", 2, 70),
                O("spikes", 1, 50)},
               120, 0, "spikes"},
        Choice{"a capped core kind leaves the step", SpendPolicy::Balanced,
               {O("damage", 5, 0, true), O("fire rate", 3, 0, true), O("health", 3, 200), O("speed", 1, 60)}, 300,
               0, "health"},
        Choice{"with every core kind capped, the cheapest lowest extra", SpendPolicy::Balanced,
               {O("damage", 5, 0, true), O("fire rate", 3, 0, true), O("health", 5, 0, true), O("speed", 2, 90),
                O("barricade", 1, 70)},
               300, 0, "barricade"},
        Choice{"videos spends as balanced", SpendPolicy::Videos, kWorldOneStart, 300, 0, "damage"},
        Choice{"videos takes a video for the lowest core kind when coins buy nothing", SpendPolicy::Videos,
               {O("damage", 2, 102, false, true), O("fire rate", 2, 174, false, true), O("health", 1, 100, true),
                O("speed", 1, 60, false, true)},
               50, 0, "speed"},
        Choice{"videos prefers the core kind at the same level", SpendPolicy::Videos,
               {O("damage", 2, 102, false, true), O("fire rate", 2, 174, false, true), O("speed", 2, 60, false, true)},
               50, 0, "damage"},
        Choice{"balanced never takes a video", SpendPolicy::Balanced,
               {O("damage", 2, 102, false, true), O("speed", 1, 60, false, true)}, 50, 0, std::nullopt},
        Choice{"greedy takes the cheapest", SpendPolicy::Greedy, kWorldOneStart, 300, 250, "spikes"},
        Choice{"greedy skips what it cannot pay and what is capped", SpendPolicy::Greedy,
               {O("damage", 5, 0, true), O("fire rate", 1, 120), O("spikes", 9, 900)}, 130, 0, "fire rate"},
        Choice{"greedy with too little buys nothing", SpendPolicy::Greedy, kWorldOneStart, 40, 0, std::nullopt},
        Choice{"none buys nothing", SpendPolicy::None, kWorldOneStart, 100000, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<Choice>& info) { return "case" + std::to_string(info.index); });

// --- The shop's weapons and skins, bought with gems ---------------------------

ShopItem W(int slot, float price, bool owned = false, bool held = false) {
    // The first field marks the weapon tab. The last is the opposite of owned, so a row cannot
    // contradict itself there.
    return {true, slot, price, owned, held, !owned};
}
ShopItem S(int slot, float price, bool owned = false, bool held = false) {
    return {false, slot, price, owned, held, !owned};
}

struct ShopChoice {
    const char* name;
    SpendPolicy policy;
    std::vector<ShopItem> items;
    float gems;
    // Slot numbers repeat between the tabs, both of which have a slot 0, so the tab flag is needed
    // to name an item.
    std::optional<std::pair<bool, int>> expected; // weapon tab?, slot; nullopt: buy nothing
};

class ShopPick : public ::testing::TestWithParam<ShopChoice> {};

TEST_P(ShopPick, BuysThisSlotNext) {
    const ShopChoice& c = GetParam();
    // The answer is a position in items, not a slot number: in the fresh shop weapon slot 5 sits
    // at position 1.
    auto pick = ChooseShopItem(c.policy, c.items, c.gems);
    if (!c.expected) {
        EXPECT_FALSE(pick.has_value()) << c.name << ": picked slot " << c.items[*pick].slot;
        return;
    }
    ASSERT_TRUE(pick.has_value()) << c.name;
    EXPECT_EQ(c.items[*pick].weapon, c.expected->first) << c.name;
    EXPECT_EQ(c.items[*pick].slot, c.expected->second) << c.name;
}

// A fresh save's shop: the free rifle held, the free skin worn, the rest for sale.
const std::vector<ShopItem> kFreshShop = {W(0, 0, true, true), W(5, 80), W(6, 120), W(8, 150),
                                          S(0, 0, true, true), S(1, 30), S(2, 40)};

// Balanced saves for a weapon first: with 50 gems it passes over the skin at 30 because the next
// weapon costs 80. Once a paid weapon is owned and no paid skin is, the skin at 30 goes before the
// weapon at 120, even with 130 gems. A weapon must cost more than the held one to count as a step:
// holding the one at 150, slot 5 at 80 is skipped and slot 9 at 160 is bought.
INSTANTIATE_TEST_SUITE_P(
    Policies, ShopPick,
    ::testing::Values(
        ShopChoice{"balanced buys the first weapon step up", SpendPolicy::Balanced, kFreshShop, 100,
                   std::pair{true, 5}},
        ShopChoice{"balanced saves for the weapon rather than buy a skin", SpendPolicy::Balanced, kFreshShop, 50,
                   std::nullopt},
        ShopChoice{"with a weapon bought, the skin tab is behind and goes first", SpendPolicy::Balanced,
                   {W(0, 0, true), W(5, 80, true, true), W(6, 120), S(0, 0, true, true), S(1, 30), S(2, 40)}, 130,
                   std::pair{false, 1}},
        ShopChoice{"a step up is dearer than what is held: cheaper slots are passed over", SpendPolicy::Balanced,
                   {W(0, 0, true), W(5, 80), W(8, 150, true, true), W(9, 160), S(0, 0, true, true), S(1, 30, true)},
                   200, std::pair{true, 9}},
        ShopChoice{"with no weapon step left, the skins", SpendPolicy::Balanced,
                   {W(0, 0, true), W(5, 80, true, true), S(0, 0, true, true), S(2, 40)}, 50, std::pair{false, 2}},
        ShopChoice{"videos buys as balanced", SpendPolicy::Videos, kFreshShop, 100, std::pair{true, 5}},
        ShopChoice{"greedy buys the cheapest slot of either tab", SpendPolicy::Greedy, kFreshShop, 100,
                   std::pair{false, 1}},
        ShopChoice{"greedy with too few gems buys nothing", SpendPolicy::Greedy, kFreshShop, 20, std::nullopt},
        ShopChoice{"none buys nothing", SpendPolicy::None, kFreshShop, 1000, std::nullopt}),
    [](const ::testing::TestParamInfo<ShopChoice>& info) { return "case" + std::to_string(info.index); });

// Name and parser have to agree in both directions for the four policies listed; a new policy must
// be added to this list to be covered.
TEST(SpendPolicyNames, EveryPolicyByItsNameAndNoOther) {
    for (SpendPolicy p : {SpendPolicy::Balanced, SpendPolicy::Greedy, SpendPolicy::None, SpendPolicy::Videos})
        EXPECT_EQ(ParseSpendPolicy(SpendPolicyName(p)), p);
    // Matching is exact: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "Balanced", "cheap", "balanced "}) EXPECT_FALSE(ParseSpendPolicy(bad)) << bad;
}

} // namespace
} // namespace fw
