#include "app/Bot.h"
#include "app/Harness.h"
#include "engine/log/Log.h"
#include "game/base/TowerManager.h"
#include "game/testing/ScenarioHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw {
namespace {

// The panels a ground spot opens. One left open at the press would mean the character still
// stands on its spot, whose panel hides the play button in a player's hands.
const char* const kSpotPanels[] = {"UpgradePanel",     "UpgradeAIPanel",  "UpgradePowerPanel", "UpgradeTrapPanel",
                                   "upgradeTowerPanel", "buildCastlePanel", "buildTrapPanel",    "UnlockGunPanel"};

// From a fresh save, through the tutorial's walk onto the upgrade stand and the rooms it buys,
// the bot is off every spot whenever it presses play, and wins.
TEST(BotSpots, TheBotStepsOffEverySpotBeforeItPressesPlay) {
    Log::SetQuiet(true);
    Harness harness;
    Bot bot(harness);
    ASSERT_TRUE(bot.Enter());
    auto& hooks = ScenarioHooks::Get();
    auto press = hooks.pressButton;
    ASSERT_TRUE(press && hooks.uiProperty);
    std::vector<std::string> onSpot;
    int presses = 0;
    hooks.pressButton = [&](const std::string& name) {
        if (name == "btnPlay" || name == "btnLevelBonus" || name == "btnSurvival") {
            ++presses;
            for (const char* panel : kSpotPanels) {
                auto shown = hooks.uiProperty(panel, "active");
                if (shown && shown->is_boolean() && shown->get<bool>()) onSpot.push_back(panel);
            }
            if (TowerManager::ins && (TowerManager::ins->castleDefence || TowerManager::ins->trapBase))
                onSpot.push_back("a turret or trap spot");
        }
        return press(name);
    };
    for (int stage = 1; stage <= 6; ++stage) {
        StageOutcome outcome = bot.PlayStage();
        EXPECT_EQ(outcome.result, StageOutcome::Result::Won) << "stage " << stage << ": " << outcome.why;
    }
    hooks.pressButton = press;
    Log::SetQuiet(false);
    EXPECT_GE(presses, 6);
    EXPECT_EQ(onSpot, std::vector<std::string>{});
}

} // namespace
} // namespace fw
