/*
 * Exercises the static UIControls calls behind keyboard and pad against the GamePlay HUD. They all
 * depend on which panel is topmost: it decides what Back and ClosePanel close, where the focus may
 * go and which button PressPrimary presses. With no panel open, the primary button is play and
 * Back opens the settings. The tests open panels through the UIManager or by activating elements,
 * then step frames or seconds so that presses and panel animations take effect before the state is
 * read.
 */
#include "HudFixture.h"

#include "engine/core/Inspect.h"
#include "engine/ui/UIControls.h"

namespace {

using fw::PlayerPrefs;
using fw::UIControls;
namespace V = fw::Variable;

// The keys and the pad on the HUD of GamePlay: each works through the buttons a player taps.
class HudControlsTest : public HudTest {
protected:
    void OpenSettingsByEsc() {
        // Back opens the settings only because no panel is up at this point; with one open, the
        // same call closes it.
        ASSERT_TRUE(UIControls::Back());
        harness->RunSeconds(0.5); // its pop-in grows it to full size
        ASSERT_TRUE(Active("settingPanel"));
    }
};

TEST_F(HudControlsTest, EnterPressesPlayBetweenStages) {
    Play();
    ASSERT_TRUE(Active("btnPlay"));
    // Under the tutorial's dimming a finger cannot reach play, and neither can a key.
    ui().tut->SetActive(true);
    // The refusal shows in the return value, and the state read a frame later confirms that no
    // press was queued.
    EXPECT_FALSE(UIControls::PressPrimary());
    harness->Frame();
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 0);
    ui().tut->SetActive(false);
    EXPECT_EQ(UIControls::PrimaryButton(), ui().btnPlay);
    ASSERT_TRUE(UIControls::PressPrimary());
    harness->Frame();
    EXPECT_EQ(fw::Inspect::ReadField("UIManager.stateCurrent"), 1) << "the stage has started";
}

TEST_F(HudControlsTest, EscOpensSettingsAndClosesThemAgain) {
    Play();
    OpenSettingsByEsc();
    EXPECT_EQ(fw::Time::timeScale, 0.0f);
    EXPECT_EQ(UIControls::TopmostPanel(), ui().settingPanel);
    EXPECT_EQ(UIControls::PrimaryButton(), nullptr) << "Enter does not press play beneath the panel";
    ASSERT_TRUE(UIControls::Back());
    harness->Frame();
    EXPECT_FALSE(Active("settingPanel"));
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_EQ(UIControls::TopmostPanel(), nullptr);
}

TEST_F(HudControlsTest, PadAPressesTheFocusedButtonOnce) {
    // Starts with music on, so that a single press has a visible result of 0 below.
    PlayerPrefs::SetInt(V::IsMusic, 1);
    Play();
    OpenSettingsByEsc();
    // Positive y means down here. With nothing focused yet, the move only picks a first button and
    // does not step past it.
    UIControls::MoveFocus({0.0f, 1.0f});
    ASSERT_NE(UIControls::Focused(), nullptr) << "the first move puts the focus on the panel";
    EXPECT_EQ(UIControls::Focused(), ui().btnSound);
    UIControls::MoveFocus({0.0f, 1.0f});
    ASSERT_EQ(UIControls::Focused(), ui().btnMusic) << "down goes to the switch below";
    int clicks = 0;
    // Added beside the button's own handler, which still runs and flips the preference.
    ui().btnMusic->onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(UIControls::PressFocused());
    harness->Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsMusic), 0) << "pressed once: a second press would have turned it back on";
    UIControls::MoveFocus({0.0f, -1.0f});
    EXPECT_EQ(UIControls::Focused(), ui().btnSound);
    UIControls::ClearFocus();
    EXPECT_EQ(UIControls::Focused(), nullptr);
}

TEST_F(HudControlsTest, PadBClosesTheTopmostPanelOnly) {
    Play();
    ui().ShowUnlockModeSurvival();
    harness->Frame();
    ASSERT_TRUE(Active("UnlockModeSurvivalPanel"));
    // Puts a focus on the mode panel, so that there is one to lose when the notice opens over it.
    UIControls::MoveFocus({0.0f, 1.0f});
    ASSERT_NE(UIControls::Focused(), nullptr);
    ui().ShowNoti("Not yet");
    harness->Frame();
    ASSERT_TRUE(Active("notiPanel"));
    EXPECT_EQ(UIControls::TopmostPanel(), ui().notiPanel) << "the notice is drawn over the mode panel";
    EXPECT_EQ(UIControls::Focused(), nullptr) << "the focus stays within the topmost panel";
    EXPECT_FALSE(UIControls::OpenMenu()) << "Start does nothing over an open panel";
    // One call closes one panel: the notice goes and the mode panel beneath becomes the topmost
    // again.
    ASSERT_TRUE(UIControls::ClosePanel());
    harness->RunSeconds(0.6); // the notice shrinks away
    EXPECT_FALSE(Active("notiPanel"));
    EXPECT_TRUE(Active("UnlockModeSurvivalPanel"));
    EXPECT_EQ(UIControls::TopmostPanel(), ui().UnlockModeSurvivalPanel);
    ASSERT_TRUE(UIControls::ClosePanel());
    harness->RunSeconds(0.6);
    EXPECT_FALSE(Active("UnlockModeSurvivalPanel"));
    // Here ClosePanel differs from Back, which would open the settings when nothing is left to
    // close.
    EXPECT_FALSE(UIControls::ClosePanel()) << "with no panel open B does nothing";
    EXPECT_FALSE(Active("settingPanel")) << "B never opens the settings";
}

TEST_F(HudControlsTest, EachPanelsPrimaryIsTheButtonThatGoesOn) {
    Play();
    struct Case {
        const char* panel;
        const char* primary; // null: Enter presses nothing over it
    };
    const Case cases[] = {
        {"replayPanel", "btnReplay"},
        {"CompleteTheme", "btnNextTheme"},
        {"noticeShop", "btnClaimNotice"},
        {"spinReward", "btnClaim"},
        {"UnlockModeArenaPanel", "btnPlayModeArena"},
        {"InventoryPanel", nullptr},
        {"HelicoperPanel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        fw::UIElement* panel = El(c.panel);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        // The button may be hidden inside its panel until the game needs it, so it is shown
        // explicitly.
        if (c.primary)
            El(c.primary)->SetActive(true);
        EXPECT_EQ(UIControls::TopmostPanel(), panel);
        fw::Button* primary = UIControls::PrimaryButton();
        // A missing button becomes the word none on both sides, so a null is compared without
        // being dereferenced and a mismatch prints readable names.
        EXPECT_EQ(primary ? primary->name : std::string("none"), c.primary ? c.primary : "none");
        // Shut before the next case, so that the next panel is the only one open and therefore the
        // topmost.
        panel->SetActive(false);
    }
    EXPECT_EQ(UIControls::PrimaryButton(), ui().btnPlay) << "with every panel shut, play again";
}

} // namespace
