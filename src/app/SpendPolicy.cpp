/*
 * Picks the next thing to buy, an upgrade for coins or a shop slot for gems, and returns its index
 * in the list it was given. ChooseOffer and ChooseShopItem keep no state and change nothing, so
 * one answer stands for one purchase and the caller must ask again with fresh lists. Each sends
 * its policy to a small search over the list; the balanced searches may answer nullopt while
 * something is affordable, because they are saving.
 */
#include "app/SpendPolicy.h"

#include <algorithm>
#include <array>
#include <limits>

namespace fw {
namespace {

// The order is the priority between kinds at the same level. The names are compared exactly with
// Offer::what.
constexpr std::array<std::string_view, 3> kCore = {"damage", "health", "fire rate"};

int CoreRank(const std::string& what) {
    for (size_t i = 0; i < kCore.size(); ++i)
        if (kCore[i] == what) return static_cast<int>(i);
    return -1;
}

// A price of 0 or less is not for sale, whatever the wallet holds.
bool Buyable(const Offer& o, float wallet) { return !o.top && o.price > 0.0f && o.price <= wallet; }

std::optional<size_t> Cheapest(const std::vector<Offer>& offers, float wallet) {
    std::optional<size_t> best;
    // The strict comparison keeps the first of several offers at the same price.
    for (size_t i = 0; i < offers.size(); ++i)
        if (Buyable(offers[i], wallet) && (!best || offers[i].price < offers[*best].price)) best = i;
    return best;
}

std::optional<size_t> Balanced(const std::vector<Offer>& offers, float wallet, float reserve) {
    // Levels of the core kinds still below their cap; a capped kind is out of the step.
    int lowest = std::numeric_limits<int>::max(), highest = 0;
    // Damage 3, health 2 and fire rate 3 give lowest 2 and highest 3, so health is behind. With no
    // core kind left to raise, lowest stays at the maximum and highest at 0, which the test for a
    // kind behind does not match.
    for (const Offer& o : offers) {
        if (!IsCoreOffer(o.what) || o.top) continue;
        lowest = std::min(lowest, o.level);
        highest = std::max(highest, o.level);
    }
    std::vector<size_t> level;
    for (size_t i = 0; i < offers.size(); ++i)
        if (IsCoreOffer(offers[i].what) && !offers[i].top && offers[i].level == lowest) level.push_back(i);
    // The list holds indices into `offers`, put in the order of kCore because the panel may list
    // them in another.
    std::sort(level.begin(), level.end(),
              [&](size_t a, size_t b) { return CoreRank(offers[a].what) < CoreRank(offers[b].what); });
    if (!level.empty() && lowest < highest) {
        // A kind behind the others comes first, with the whole wallet; until
        // it is bought, nothing else is.
        const Offer& o = offers[level.front()];
        // The reserve is not looked at here. If health is behind at price 50 and the wallet holds
        // 40, the answer is to wait, even with damage on offer for 30.
        return Buyable(o, wallet) ? std::optional<size_t>(level.front()) : std::nullopt;
    }
    // With 100 coins and a reserve of 40, a price of 70 would leave 30 and is passed over for the
    // next core kind; a price of 60 leaves 40 and is taken.
    for (size_t i : level)
        if (Buyable(offers[i], wallet) && wallet - offers[i].price >= reserve) return i;
    // Extras stay below the core kinds, the lowest level and then the cheapest first.
    const int ceiling = level.empty() ? std::numeric_limits<int>::max() : lowest;
    std::optional<size_t> best;
    for (size_t i = 0; i < offers.size(); ++i) {
        const Offer& o = offers[i];
        if (IsCoreOffer(o.what) || o.level >= ceiling || !Buyable(o, wallet) || wallet - o.price < reserve) continue;
        if (!best || o.level < offers[*best].level ||
            (o.level == offers[*best].level && o.price < offers[*best].price))
            best = i;
    }
    return best;
}

// The cheapest slot for sale in a tab that is dearer than what the tab holds.
std::optional<size_t> StepUp(const std::vector<ShopItem>& items, bool weapon) {
    // Stays 0 when the tab holds nothing, and then any slot with a price counts as a step up.
    float holding = 0.0f;
    for (const ShopItem& it : items)
        if (it.weapon == weapon && it.held) holding = it.price;
    std::optional<size_t> best;
    for (size_t i = 0; i < items.size(); ++i) {
        const ShopItem& it = items[i];
        if (it.weapon != weapon || !it.forSale || it.owned || it.price <= holding) continue;
        if (!best || it.price < items[*best].price) best = i;
    }
    return best;
}

// Free slots are left out, so only what cost gems counts as a step.
int Bought(const std::vector<ShopItem>& items, bool weapon) {
    int n = 0;
    for (const ShopItem& it : items)
        if (it.weapon == weapon && it.owned && it.price > 0.0f) ++n;
    return n;
}

} // namespace

std::optional<SpendPolicy> ParseSpendPolicy(std::string_view name) {
    if (name == "balanced") return SpendPolicy::Balanced;
    if (name == "greedy") return SpendPolicy::Greedy;
    if (name == "none") return SpendPolicy::None;
    if (name == "videos") return SpendPolicy::Videos;
    return std::nullopt;
}

const char* SpendPolicyName(SpendPolicy policy) {
    switch (policy) {
    case SpendPolicy::Balanced:
        return "balanced";
    case SpendPolicy::Greedy:
        return "greedy";
    case SpendPolicy::None:
        return "none";
    case SpendPolicy::Videos:
        break;
    }
    return "videos";
}

bool IsCoreOffer(const std::string& what) { return CoreRank(what) >= 0; }

std::optional<size_t> ChooseOffer(SpendPolicy policy, const std::vector<Offer>& offers, float wallet, float reserve) {
    switch (policy) {
    case SpendPolicy::None:
        return std::nullopt;
    case SpendPolicy::Greedy:
        return Cheapest(offers, wallet);
    case SpendPolicy::Balanced:
        break;
    case SpendPolicy::Videos: {
        if (auto pick = Balanced(offers, wallet, reserve)) return pick;
        std::optional<size_t> best;
        // Pairs compare by level first: an extra at level 1 goes before damage at level 2. The 9
        // only has to be above the core ranks 0 to 2, so that extras follow them at the same
        // level.
        auto key = [&](const Offer& o) { return std::make_pair(o.level, IsCoreOffer(o.what) ? CoreRank(o.what) : 9); };
        for (size_t i = 0; i < offers.size(); ++i)
            if (offers[i].video && !offers[i].top && (!best || key(offers[i]) < key(offers[*best]))) best = i;
        return best;
    }
    }
    return Balanced(offers, wallet, reserve);
}

std::optional<size_t> ChooseShopItem(SpendPolicy policy, const std::vector<ShopItem>& items, float gems) {
    // Turns a pick that is too dear into nullopt, which means saving for it and not trying a
    // cheaper one.
    auto affordable = [&](std::optional<size_t> i) { return i && items[*i].price <= gems ? i : std::nullopt; };
    switch (policy) {
    case SpendPolicy::None:
        return std::nullopt;
    case SpendPolicy::Greedy: {
        std::optional<size_t> best;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].forSale && !items[i].owned && items[i].price <= gems &&
                (!best || items[i].price < items[*best].price))
                best = i;
        return best;
    }
    case SpendPolicy::Balanced:
    case SpendPolicy::Videos:
        break;
    }
    const bool weaponFirst = Bought(items, true) <= Bought(items, false);
    std::optional<size_t> first = StepUp(items, weaponFirst);
    // A step that exists but costs too much ends the search: with 20 gems and a step at 30,
    // nothing is bought even if the other tab has one at 10.
    if (first) return affordable(first);
    return affordable(StepUp(items, !weaponFirst));
}

} // namespace fw
