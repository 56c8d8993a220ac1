/*
 * Builds the survival and arena HUDs in code and hands each element to the manager that drives it.
 * Both builders go the same way: canvas, manager on an object of its own, top bar, the mode's live
 * readouts, summary, settings and helicopter overlay. The shared helpers write straight into the
 * manager's fields through reference parameters. Panels are registered with UIControls together
 * with the buttons that confirm or close them. In the layout, anchor y 0 is the top edge, 1 the
 * bottom, and positions grow downward.
 */
#include "game/modes/ModeHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIControls.h"
#include "game/modes/Arena.h"
#include "game/modes/SurvivalUI.h"
#include "game/ui/HudKit.h"
#include "game/ui/indicators/ButtonEffect.h"

#include <string>

namespace fw {
namespace {

using namespace hud;

constexpr int kHudSortOrder = 10;
// The upgrade icons by type: damage, fire rate, health, speed.
const glm::vec4 kUpgradeIcons[4] = {
    {0.9f, 0.3f, 0.2f, 1.0f}, {0.95f, 0.75f, 0.2f, 1.0f}, {0.3f, 0.85f, 0.4f, 1.0f}, {0.3f, 0.6f, 0.95f, 1.0f}};

Canvas* MakeCanvas(Scene& scene) {
    auto* canvas = scene.CreateObject("UI")->AddComponent<Canvas>();
    canvas->sortOrder = kHudSortOrder;
    canvas->root().name = "UI";
    return canvas;
}

// The wallet and the settings button along the top.
void BuildTop(UIElement* root, ShadowText*& coins, ShadowText*& gems, ModeSettings& settings) {
    UIElement* top = root->AddChild<UIElement>("topPanel");
    // Anchored from the left edge to the right, so the width of 0 in sizeDelta means no difference
    // from the parent's width, and 130 is the height.
    top->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    top->pivot = {0.5f, 0.0f};
    top->anchoredPosition = {0.0f, 40.0f};
    top->sizeDelta = {0.0f, 130.0f};
    coins = Counter(top, "coinBar", "coinIcon", "coin", "CoinCountText", {40.0f, 10.0f}, 330.0f);
    gems = Counter(top, "gemBar", "gemIcon", "gem", "gemCountText", {390.0f, 10.0f}, 280.0f);
    // Anchored at the right edge, so the x of -40 moves the button inward.
    settings.btnSetting =
        Btn(top, "btnSetting", {1.0f, 0.0f}, {-40.0f, 10.0f}, {110.0f, 110.0f}, kOffColor, "");
    Icon(settings.btnSetting, "iconSetting", 76.0f);
    UIControls::SetMenuButton(settings.btnSetting);
}

// Only builds the panel and fills the fields of `s`; the buttons do nothing until
// ModeSettings::Wire binds them.
void BuildSettings(Scene& scene, GameObject* owner, UIElement* root, ModeSettings& s) {
    Image* panel = Overlay(root, "settingPanel");
    s.settingPanel = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 820.0f}, kPanelColor);
    TextAt(box, "Title", "Settings", 72.0f, {0.5f, 0.0f}, {0.0f, 40.0f}, {760.0f, 110.0f});
    // Toggle also fills the on and off markers, which ModeSettings later switches to match the
    // stored setting.
    s.btnSound = Toggle(box, "btnSound", "Sound", 190.0f, s.soundOn, s.soundOff);
    s.btnMusic = Toggle(box, "btnMusic", "Music", 340.0f, s.musicOn, s.musicOff);
    s.btnVibrate = Toggle(box, "btnVibrate", "Vibration", 490.0f, s.vibrateOn, s.vibrateOff);
    s.btnCloseSetting =
        Btn(box, "btnCloseSetting", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 130.0f}, kSideColor, "Close", 56.0f);
    // ModeSettings::Show puts the panel at zero scale and counts on its pop-in to grow it, so the
    // effect has to point at the panel itself, not at the box inside.
    scene.CreateObject("settingPanelEffect", owner)->AddComponent<ButtonEffect>()->element = panel;
    // The second argument is the button that confirms and the third the one that closes; here
    // there is only a way to close.
    UIControls::RegisterPanel(panel, nullptr, s.btnCloseSetting);
}

// The summary: three counted rows, the reward multiplier's place and the way out.
Image* BuildSummary(UIElement* root, const std::string& title, Text*& kills, Text*& coins, Text*& gems,
                    UIElement*& spinReward) {
    Image* panel = Overlay(root, "completePanel");
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 1200.0f}, kPanelColor);
    TextAt(box, "Title", title, 72.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {800.0f, 110.0f});
    // Puts the caption at the left edge and the value at the right, and returns the value text,
    // the one that changes later.
    auto row = [&](const char* caption, const char* name, float y) {
        TextAt(box, std::string(name) + "Label", caption, 48.0f, {0.0f, 0.0f}, {80.0f, y}, {360.0f, 90.0f})->alignment =
            TextAlign::MiddleLeft;
        Text* value = TextAt(box, name, "0", 56.0f, {1.0f, 0.0f}, {-80.0f, y}, {360.0f, 90.0f});
        value->alignment = TextAlign::MiddleRight;
        return value;
    };
    // Rows are 110 apart and 90 high, which leaves gaps of 20. The last ends at 510, the reward
    // area runs from 540 to 940, and the caller's button, 160 high and 60 above the bottom of the
    // 1200 box, starts at 980.
    kills = row("Kills", "killAmountEarned", 200.0f);
    coins = row("Coins", "coinAmountEarned", 310.0f);
    gems = row("Gems", "gemAmountEarned", 420.0f);
    // The reward multiplier fills this once it is built.
    spinReward = Group(box, "spinReward", {0.5f, 0.0f}, {0.0f, 540.0f}, {800.0f, 400.0f}, false);
    // The box is returned so that the caller can add its own button; the overlay around it is the
    // box's parent.
    return box;
}

// Has no button: once shown, it stays up until the scene changes.
UIElement* BuildHelicopter(UIElement* root) {
    Image* helicopter = Overlay(root, "helicopter", kSkyColor);
    Label(helicopter, "Text", "Flying back to base...", 60.0f);
    return helicopter;
}

} // namespace

// Builds the survival HUD, whose own parts are the wave title with its progress bar and the panel
// with three upgrade choices.
UISurvivalManager* BuildSurvivalHud(Scene& scene) {
    Canvas* canvas = MakeCanvas(scene);
    UIElement* root = &canvas->root();
    GameObject* managerObject = scene.CreateObject("UISurvivalManager");
    auto* ui = managerObject->AddComponent<UISurvivalManager>();

    BuildTop(root, ui->CoinCountText, ui->gemCountText, ui->settings);
    ui->waveText = TextAt(root, "waveText", "WAVE 1", 96.0f, {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 120.0f});
    Image* back = Box(root, "progressBarBack", {0.5f, 0.0f}, {0.0f, 330.0f}, {240.0f, 36.0f}, kBarColor);
    // The fill starts at the full size of its back, 240 by 36, from the left edge.
    Image* fill = Box(back, "progressBar", {0.0f, 0.0f}, {0.0f, 0.0f}, {240.0f, 36.0f}, kBossColor);
    fill->raycastTarget = false;
    ui->progressBar = fill;
    // The marker sits at x 240, the right end of the full bar, and y 18, half its height; the
    // centre pivot set below puts its middle on that point.
    Image* marker = Box(back, "progressIcon", {0.0f, 0.0f}, {240.0f, 18.0f}, {44.0f, 44.0f}, glm::vec4(1.0f));
    marker->pivot = {0.5f, 0.5f};
    // Decorations don't take touches, so they can't block what lies under them.
    marker->raycastTarget = false;
    ui->progressIcon = marker;

    Image* panel = Overlay(root, "upgradePanel");
    ui->upgradePanel = panel;
    // The choice is the player's: no key picks one, and none closes the panel without one.
    UIControls::RegisterPanel(panel, nullptr, nullptr);
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1100.0f}, kPanelColor);
    TextAt(box, "Title", "Choose an upgrade", 64.0f, {0.5f, 0.0f}, {0.0f, 40.0f}, {880.0f, 100.0f});
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        // The choices start at 180, 480 and 780. Each is 260 high, which leaves gaps of 40, and
        // the last ends at 1040 inside the 1100 box.
        float y = 180.0f + 300.0f * static_cast<float>(i);
        // Each choice is a component on its own object, separate from the button it drives, which
        // is linked through its fields.
        auto* choice = scene.CreateObject("ButtonUpgrade" + n, managerObject)->AddComponent<ButtonUpgrade>();
        choice->index = i;
        // The big step costs a video.
        choice->isButtonAds = i == 0 ? 1 : 0;
        Button* button = Btn(box, "btnUpgrade" + n, {0.5f, 0.0f}, {0.0f, y}, {860.0f, 260.0f},
                             i == 0 ? kAdsColor : kSideColor, "");
        choice->button = button;
        // Starts with the first icon colour; the component gets all four in listIcon.
        choice->icon = Box(button, "iconUpgrade" + n, {0.0f, 0.5f}, {30.0f, 0.0f}, {180.0f, 180.0f}, kUpgradeIcons[0]);
        // The icon lies on the button, so it must let touches through to it.
        choice->icon->raycastTarget = false;
        choice->listIcon.assign(std::begin(kUpgradeIcons), std::end(kUpgradeIcons));
        choice->txtNameUpgrade =
            TextAt(button, "txtNameUpgrade" + n, "", 56.0f, {0.0f, 0.0f}, {240.0f, 20.0f}, {420.0f, 110.0f});
        choice->txtNameUpgrade->alignment = TextAlign::MiddleLeft;
        choice->txtLevelUpgrade =
            TextAt(button, "txtLevelUpgrade" + n, "", 44.0f, {0.0f, 1.0f}, {240.0f, -20.0f}, {420.0f, 90.0f});
        choice->txtLevelUpgrade->alignment = TextAlign::MiddleLeft;
        choice->txtStatUpgrade =
            TextAt(button, "txtStatUpgrade" + n, "", 72.0f, {1.0f, 0.5f}, {-40.0f, 0.0f}, {160.0f, 120.0f});
        if (i == 0)
            IconAt(TextAt(button, "videoUpgrade", "VIDEO", 32.0f, {1.0f, 0.0f}, {-20.0f, 10.0f}, {160.0f, 50.0f}),
                   "iconVideo", 44.0f, {0.0f, 0.5f}, {-30.0f, 0.0f});
        // Added in index order, so choice i is also entry i of the list.
        ui->listButtonUpgrade.push_back(choice);
    }

    Image* summary = BuildSummary(root, "Survival over", ui->killAmountEarnedText, ui->coinAmountEarnedText,
                                  ui->gemAmountEarnedText, ui->spinReward);
    // BuildSummary returns the inner box, and its parent is the whole overlay. Showing the box
    // alone would leave the overlay hidden.
    ui->completePanel = summary->parent();
    ui->btnReturn =
        Btn(summary, "btnReturn", {0.5f, 1.0f}, {0.0f, -60.0f}, {480.0f, 160.0f}, kPlayColor, "RETURN", 56.0f);
    UIControls::RegisterPanel(ui->completePanel, ui->btnReturn, nullptr);
    BuildSettings(scene, managerObject, root, ui->settings);
    ui->helicopter = BuildHelicopter(root);
    // Registered with neither button, so no key confirms or closes it during the way back.
    UIControls::RegisterPanel(ui->helicopter, nullptr, nullptr);
    return ui;
}

// Builds the arena HUD, whose own part is a row of four live counters. UIArenaManager first uses
// its fields in Start, as Awake only registers callbacks, so they can be filled after
// AddComponent.
UIArenaManager* BuildArenaHud(Scene& scene) {
    Canvas* canvas = MakeCanvas(scene);
    UIElement* root = &canvas->root();
    GameObject* managerObject = scene.CreateObject("UIArenaManager");
    auto* ui = managerObject->AddComponent<UIArenaManager>();

    BuildTop(root, ui->CoinCountText, ui->gemCountText, ui->settings);
    UIElement* live = Group(root, "livePanel", {0.5f, 0.0f}, {0.0f, 190.0f}, {960.0f, 130.0f});
    // A cell is a caption 50 high with a value 80 high below it, together the panel's 130. The
    // caption is a text of its own because updates such as UpdateWaveText replace the whole value
    // text.
    auto cell = [&](const char* caption, const char* name, float x) {
        TextAt(live, std::string(name) + "Label", caption, 36.0f, {0.5f, 0.0f}, {x, 0.0f}, {220.0f, 50.0f});
        return TextAt(live, name, "0", 60.0f, {0.5f, 0.0f}, {x, 50.0f}, {220.0f, 80.0f});
    };
    // Cell centres are 240 apart and cells 220 wide, so gaps are 20. The outer cells reach 360 +
    // 110 = 470 from the middle, within the panel's half width of 480.
    ui->waveText = cell("Wave", "waveText", -360.0f);
    ui->killText = cell("Kills", "killText", -120.0f);
    ui->coinEarnedText = cell("Coins", "coinEarnedText", 120.0f);
    ui->gemEarnedText = cell("Gems", "gemEarnedText", 360.0f);

    Image* summary = BuildSummary(root, "Arena over", ui->killAmountEarnedText, ui->coinAmountEarnedText,
                                  ui->gemAmountEarnedText, ui->spinReward);
    ui->completePanel = summary->parent();
    // ReturnModeNormal is bound to this button in UIArenaManager::Start, not here.
    ui->btnContinue =
        Btn(summary, "btnContinue", {0.5f, 1.0f}, {0.0f, -60.0f}, {480.0f, 160.0f}, kPlayColor, "CONTINUE", 56.0f);
    // The summary can be confirmed with CONTINUE but not closed, so the run's end leads only
    // onward.
    UIControls::RegisterPanel(ui->completePanel, ui->btnContinue, nullptr);
    BuildSettings(scene, managerObject, root, ui->settings);
    ui->helicopter = BuildHelicopter(root);
    UIControls::RegisterPanel(ui->helicopter, nullptr, nullptr);
    return ui;
}

} // namespace fw
