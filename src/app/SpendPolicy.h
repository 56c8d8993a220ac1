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
    bool video = false; // its video badge shows: a rewarded video would pay for it
};

// The kinds the balanced policy keeps in step before anything else.
bool IsCoreOffer(const std::string& what);

// Which offer to buy next with `wallet` coins while the next coin wall still
// lacks `reserve`; nullopt to stop buying. Balanced: a core kind (damage,
// health, fire rate) below the others is bought first with the whole wallet,
// and nothing else until it is; with the core kinds level, the first of them
// in that order that leaves the reserve; then an extra kind below the core
// level that leaves the reserve, the lowest level and the cheapest first.
// Greedy: the cheapest affordable offer. None: nothing. Videos: as balanced,
// and when that buys nothing, the offer with a video badge that balanced
// would want first (the lowest level, core kinds before extras). A capped
// kind is never bought and leaves the core step.
std::optional<size_t> ChooseOffer(SpendPolicy policy, const std::vector<Offer>& offers, float wallet, float reserve);

// One slot of the shop's weapon or skin tab, as it shows.
struct ShopItem {
    bool weapon = true; // the weapon tab; false: the skin tab
    int slot = 0;
    float price = 0.0f; // the gem price on the slot; for an owned slot, what it cost
    bool owned = false; // bought (or free) already
    bool held = false;  // the one in the character's hands, or worn
    bool forSale = false; // its gem price shows: gems buy it
};

// Which slot to buy next with `gems`; nullopt to stop. A step up is a slot for
// sale dearer than what its tab holds now (the shop prices its weapons and
// skins by worth). Balanced: the tab with fewer steps bought goes first
// (weapons on a tie) and saves its gems for its cheapest step up; the other
// tab only when the first has no step left. Greedy: the cheapest slot for
// sale in either tab. None: nothing. Videos: as balanced.
std::optional<size_t> ChooseShopItem(SpendPolicy policy, const std::vector<ShopItem>& items, float gems);

} // namespace fw
