#include "app/SpendPolicy.h"

#include <algorithm>
#include <array>
#include <limits>

namespace fw {
namespace {

constexpr std::array<std::string_view, 3> kCore = {"damage", "health", "fire rate"};

int CoreRank(const std::string& what) {
    for (size_t i = 0; i < kCore.size(); ++i)
        if (kCore[i] == what) return static_cast<int>(i);
    return -1;
}

bool Buyable(const Offer& o, float wallet) { return !o.top && o.price > 0.0f && o.price <= wallet; }

std::optional<size_t> Cheapest(const std::vector<Offer>& offers, float wallet) {
    std::optional<size_t> best;
    for (size_t i = 0; i < offers.size(); ++i)
        if (Buyable(offers[i], wallet) && (!best || offers[i].price < offers[*best].price)) best = i;
    return best;
}

std::optional<size_t> Balanced(const std::vector<Offer>& offers, float wallet, float reserve) {
    // Levels of the core kinds still below their cap; a capped kind is out of the step.
    int lowest = std::numeric_limits<int>::max(), highest = 0;
    bool anyCore = false;
    for (const Offer& o : offers) {
        if (!IsCoreOffer(o.what) || o.top) continue;
        anyCore = true;
        lowest = std::min(lowest, o.level);
        highest = std::max(highest, o.level);
    }
    if (anyCore) {
        std::optional<size_t> pick;
        for (size_t i = 0; i < offers.size(); ++i) {
            const Offer& o = offers[i];
            if (!IsCoreOffer(o.what) || o.top || o.level != lowest) continue;
            if (!pick || CoreRank(o.what) < CoreRank(offers[*pick].what)) pick = i;
        }
        if (pick) {
            const Offer& o = offers[*pick];
            bool catchingUp = o.level < highest;
            if (Buyable(o, wallet) && (catchingUp || wallet - o.price >= reserve)) return pick;
            // The kind that is behind comes first: nothing else until it is bought.
            return std::nullopt;
        }
    }
    const int ceiling = anyCore ? lowest : std::numeric_limits<int>::max();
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
    case SpendPolicy::Videos:
        break;
    }
    return Balanced(offers, wallet, reserve);
}

} // namespace fw
