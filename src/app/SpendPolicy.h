#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// How the bot spends its coins at the upgrade stands (coin walls and door
// repairs come first under every policy).
enum class SpendPolicy {
    // A written priority: health, damage and fire rate kept in step, the
    // rest only up to their level, and the next room saved for.
    Balanced,
    // The cheapest useful purchase first, saving for nothing.
    Greedy,
    // Coin walls and repairs only: the lower bound that shows what spending is worth.
    None,
    // Balanced, and every video offer taken as well.
    Videos,
};

std::optional<SpendPolicy> ParseSpendPolicy(std::string_view name);
const char* SpendPolicyName(SpendPolicy policy);

// One level a stand's panel offers now, as its column shows it.
struct Offer {
    std::string what; // the name in the stage line: "damage", "fire rate", "health", ...
    int level = 1;    // the level owned now
    float price = 0.0f;
    bool top = false; // the world's cap is reached: nothing to buy
};

// The kinds the balanced policy keeps in step before anything else.
bool IsCoreOffer(const std::string& what);

// Which offer to buy next with `wallet` coins while the next coin wall still
// lacks `reserve`; nullopt to stop buying. Balanced: the core kind with the
// lowest level first (ties in the order damage, health, fire rate), and a core
// kind behind the others may spend the whole wallet to catch up; anything
// else must leave the reserve, and an extra kind is bought only up to the
// lowest core level. Greedy: the cheapest affordable offer. None: nothing.
std::optional<size_t> ChooseOffer(SpendPolicy policy, const std::vector<Offer>& offers, float wallet, float reserve);

} // namespace fw
