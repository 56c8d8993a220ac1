/*
 * Builds the widgets of three panels in code and hands their pointers to components that live on
 * separate scene objects. BuildProgress creates one "Progress" object as the parent of those
 * objects and skips a panel the UIManager does not have. The stage bar's object is created with
 * the default active state, while the multiplier and the random offer are created inactive and
 * paired with their panel in a PanelLink, which keeps the two active together. Panels and widgets
 * therefore only display; the logic sits in the components they are wired to.
 */
#include "game/ui/progress/ProgressBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "game/ui/HudKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/progress/CompleteTheme.h"
#include "game/ui/progress/ProgressUIManager.h"
#include "game/ui/shop/TryGun.h"

#include <string>

namespace fw {
namespace {

// "x2" to "x5".
std::string Label(int multiplier) {
    // The count-and-character constructor makes the one-letter string "x", so Label(3) returns
    // "x3".
    std::string text(1, 'x');
    text += std::to_string(multiplier);
    return text;
}


// Red, green, blue and alpha from 0 to 1. The first, second and third tint the boxes stacked in a
// dot, the last one the boss mark.
const glm::vec4 kUnplayed{0.35f, 0.35f, 0.4f, 1.0f};
const glm::vec4 kCurrent{1.0f, 0.85f, 0.2f, 1.0f};
const glm::vec4 kPlayed{0.25f, 0.75f, 0.3f, 1.0f};
const glm::vec4 kBoss{0.85f, 0.18f, 0.15f, 1.0f};


using hud::Put;
using hud::kAdsColor;
using hud::kCloseColor;
using hud::kPanelColor;

// The bar's pieces are markings: the pointer passes through them.
Image* Box(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
           const glm::vec4& color, bool active = true) {
    return hud::Box(parent, name, anchor, pos, size, color, active, false);
}


Button* Btn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const glm::vec4& color, const std::string& caption, float fontSize, bool active = true) {
    // The caption is a child Text stretched over the button, so it keeps to the button's size
    // without a size of its own.
    auto* button = Put<Button>(parent, name, anchor, pos, size, active);
    button->SetColor(color);
    auto* label = button->AddChild<Text>("Text");
    label->Stretch();
    label->text = caption;
    label->fontSize = fontSize;
    label->shadow = true;
    return button;
}

// Needs ui.progressPanel to be non-null; BuildProgress checks it before the call. The components
// hang under the bar's object, the widgets under the panel.
void BuildBar(Scene& scene, UIManager& ui, GameObject* owner) {
    UIElement* bar = ui.progressPanel;
    GameObject* object = scene.CreateObject("ProgressUIManager", owner);
    auto* progress = object->AddComponent<ProgressUIManager>();
    // One icon per world and one past the last; the window draws them as the world's shapes.
    for (int w = 1; w <= 4; ++w)
        progress->listIconTheme.push_back("theme" + std::to_string(w));
    progress->StateCurrentText = hud::TextAt(bar, "StateCurrentText", "LEVEL 1", 40.0f, {0.5f, 0.0f}, {0.0f, -50.0f},
                                       {400.0f, 50.0f});
    progress->themeCurrent = Box(bar, "themeCurrent", {0.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}, glm::vec4(1.0f));
    progress->nextTheme = Box(bar, "nextTheme", {1.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}, glm::vec4(1.0f));
    // Ten dots, because CheckStageCurrent maps a stage to a position from 0 to 9. They sit 56
    // apart and are 44 wide, which leaves a gap of 12: dot 0 is at 110, dot 9 at 614. The order of
    // listStage is the stage order, and its last entry is the one that gets the boss mark.
    for (int i = 0; i < 10; ++i) {
        std::string n = std::to_string(i);
        UIElement* dot = Put<UIElement>(bar, "Stage" + n, {0.0f, 0.5f}, {110.0f + 56.0f * i, 0.0f}, {44.0f, 44.0f});
        auto* stage = scene.CreateObject("StageUIManager" + n, object)->AddComponent<StageUIManager>();
        // The three boxes share one centre, and StateCurrent later shows one of them at a time.
        // Until then the unplayed box alone is active.
        stage->levelUnplay = Box(dot, "levelUnplay", {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f}, kUnplayed);
        stage->levelCurrent = Box(dot, "levelCurrent", {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f}, kCurrent, false);
        stage->levelPlayed = Box(dot, "levelPlayed", {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f}, kPlayed, false);
        // The three marks share one position, so two shown together would cover each other. All
        // start hidden.
        stage->Boss = Box(dot, "Boss", {0.5f, 1.0f}, {0.0f, -48.0f}, {40.0f, 30.0f}, kBoss, false);
        stage->ArenaMode = Box(dot, "ArenaMode", {0.5f, 1.0f}, {0.0f, -48.0f}, {40.0f, 30.0f}, kAdsColor, false);
        stage->SurvivorMode = Box(dot, "SurvivorMode", {0.5f, 1.0f}, {0.0f, -48.0f}, {40.0f, 30.0f}, kAdsColor, false);
        progress->listStage.push_back(stage);
    }
}

} // namespace

// spinReward must not be null: it is used as the parent without a check. The object starts
// inactive and goes into the link last, when every widget pointer is already set.
void BuildCompleteTheme(Scene& scene, UIElement* spinReward, GameObject* owner, PanelLink& link) {
    Box(spinReward, "spinBack", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 760.0f}, kPanelColor);
    GameObject* object = scene.CreateObject("CompleteTheme", owner, false);
    auto* spin = object->AddComponent<CompleteTheme>();
    spin->panel = spinReward;
    // A hidden black layer of 30 percent opacity, as large as the backing box.
    spin->bg = Box(spinReward, "bg", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 760.0f}, {0.0f, 0.0f, 0.0f, 0.3f}, false);
    hud::TextAt(spinReward, "spinTitle", "Multiply your reward!", 52.0f, {0.5f, 0.0f}, {0.0f, 30.0f}, {800.0f, 80.0f});
    // The dial has no size, so its children measure their offsets from a single point, the centre
    // of the arc.
    UIElement* dial = Put<UIElement>(spinReward, "dial", {0.5f, 0.0f}, {0.0f, 400.0f}, {0.0f, 0.0f});
    const int bands[] = {2, 3, 4, 5, 4, 3, 2};
    for (int i = 0; i < 7; ++i) {
        // The labels stand 20 degrees apart from -60 to 60 on a circle of radius 300, with y
        // growing downward. Band 0 at -60 degrees lands near (-260, -150), left and above the
        // centre; band 3 at 0 degrees lands at (0, -300), straight up, and carries the x5.
        float a = glm::radians(-60.0f + 20.0f * static_cast<float>(i));
        hud::TextAt(dial, "band" + std::to_string(i), Label(bands[i]), 40.0f, {0.5f, 0.5f},
              {std::sin(a) * 300.0f, -std::cos(a) * 300.0f}, {90.0f, 60.0f});
    }
    spin->imgArrow = Box(dial, "imgArrow", {0.5f, 0.5f}, {0.0f, -260.0f}, {40.0f, 40.0f}, kAdsColor);
    // The first text agrees with the multiplier of 2 that CompleteTheme starts with.
    spin->txtValueReward = hud::TextAt(spinReward, "txtValueReward", "x2", 72.0f, {0.5f, 0.0f}, {0.0f, 430.0f},
                                 {300.0f, 100.0f});
    spin->slide = Box(spinReward, "slide", {0.5f, 0.0f}, {0.0f, 540.0f}, {600.0f, 16.0f}, kAdsColor);
    spin->btnClaim = Btn(spinReward, "btnClaim", {0.5f, 1.0f}, {0.0f, -90.0f}, {460.0f, 120.0f}, kAdsColor,
                         "Claim (video)", 48.0f);
    hud::VideoMark(spin->btnClaim);
    // Starts hidden, but is registered with the panel below all the same.
    spin->btnNoThanks = Btn(spinReward, "btnNoThanks", {0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 70.0f}, kCloseColor,
                            "No thanks", 34.0f, false);
    UIControls::RegisterPanel(spinReward, spin->btnClaim, spin->btnNoThanks);
    link.links.emplace_back(spinReward, object);
}

// Each panel is tested on its own, so a HUD that lacks one still gets the others.
void BuildProgress(Scene& scene, UIManager& ui) {
    GameObject* owner = scene.CreateObject("Progress");
    auto* link = owner->AddComponent<PanelLink>();
    if (ui.progressPanel)
        BuildBar(scene, ui, owner);
    if (ui.spinReward)
        BuildCompleteTheme(scene, ui.spinReward, owner, *link);
    if (ui.rewardRandom) {
        UIElement* panel = ui.rewardRandom;
        Box(panel, "rewardRandomBack", {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 180.0f}, kPanelColor);
        GameObject* object = scene.CreateObject("RandomReward", owner, false);
        auto* offer = object->AddComponent<RandomReward>();
        offer->panel = panel;
        Image* coin = Box(panel, "rewardCoinIcon", {0.0f, 0.0f}, {14.0f, 14.0f}, {60.0f, 60.0f}, glm::vec4(1.0f));
        coin->sprite = "coin";
        offer->textPrice = hud::TextAt(panel, "rewardRandomText", "", 44.0f, {1.0f, 0.0f}, {-14.0f, 14.0f}, {170.0f, 60.0f});
        offer->btn = Btn(panel, "btnRewardRandom", {0.5f, 1.0f}, {0.0f, -12.0f}, {230.0f, 80.0f}, kAdsColor,
                         "Get (video)", 32.0f);
        hud::VideoMark(offer->btn);
        // The offer's object was created inactive; this pair is what brings it up with its panel.
        link->links.emplace_back(panel, object);
    }
}

} // namespace fw
