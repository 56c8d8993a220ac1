/*
 * Lays out the whole play-scene interface in code: a canvas, a tree of hidden and shown elements,
 * and one UIManager whose fields end up pointing at the parts it has to drive. The Build functions
 * each take that manager and the canvas root, hang their elements under the root and store the
 * pointers as they go. Since later children draw over earlier ones, the order of the calls is also
 * the stacking order. Wiring that reads the stored pointers (pop-in, video buttons, key controls)
 * has to follow the builder that fills them, and the recolouring pass comes last because it walks
 * the finished tree. Positions are reference pixels with y growing downwards, so a negative y on a
 * bottom anchor lifts an element up.
 */
#include "game/ui/GamePlayHud.h"
#include "game/ui/HudKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/data/Variable.h"
#include "game/services/BtnAds.h"
#include "game/ui/HudControls.h"
#include "game/ui/UIManager.h"
#include "game/ui/indicators/ButtonEffect.h"
#include "game/ui/indicators/ShadowText.h"
#include "game/ui/progress/ProgressBuilder.h"
#include "game/ui/shop/ShopBuilder.h"

#include <string>

namespace fw {
namespace {

// Above the world-space labels and pointers of the other canvases.
constexpr int kHudSortOrder = 10;

using namespace hud;

void BuildTop(UIManager& ui, UIElement* root) {
    UIElement* top = root->AddChild<UIElement>("topPanel");
    // The anchors span the root's full width, so the zero width in sizeDelta means "as wide as the
    // screen"; only the height of 130 is fixed.
    top->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    top->pivot = {0.5f, 0.0f};
    top->anchoredPosition = {0.0f, 40.0f};
    top->sizeDelta = {0.0f, 130.0f};
    // The coin bar covers x 40 to 370 and the gem bar starts at 390, a gap of 20. Widening the
    // first means moving the second.
    ui.CoinCountText = Counter(top, "coinBar", "coinIcon", "coin", "CoinCountText", {40.0f, 10.0f}, 330.0f);
    ui.gemCountText = Counter(top, "gemBar", "gemIcon", "gem", "gemCountText", {390.0f, 10.0f}, 280.0f);
    // The empty caption makes Btn skip its label, leaving the plate free for the gear icon.
    ui.btnSetting = Btn(top, "btnSetting", {1.0f, 0.0f}, {-40.0f, 10.0f}, {110.0f, 110.0f}, kOffColor, "");
    Icon(ui.btnSetting, "iconSetting", 76.0f);

    // The stage bar and, in its place for a moment, the stage-clear caption.
    ui.progressPanel = Group(root, "progressPanel", {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 110.0f});
    // Shares the stage bar's anchor and offset, so the two would overlap if both were shown; this
    // one starts hidden. The caption inside is active itself and appears with its parent.
    ui.efxViectoryPanel = Group(root, "efxViectoryPanel", {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 140.0f}, false);
    ui.levelText = Label(ui.efxViectoryPanel, "levelText", "Level 1", 96.0f);
}

// The stage selector, a tool for trying stages: in the settings panel, under the switches.
void BuildStageSelector(UIManager& ui, UIElement* box, float y) {
    // The label covers x 70 to 370 of the 840-wide box, and the selector, 400 wide and 70 from the
    // right edge, begins exactly at 370. A longer caption has no room to grow.
    TextAt(box, "selectLevelLabel", "Play stage", kStyle.bodyText, {0.0f, 0.0f}, {70.0f, y}, {300.0f, 110.0f})
        ->alignment = TextAlign::MiddleLeft;
    // The extra 5 centres the 100-high selector on the 110-high label row.
    UIElement* select = Group(box, "selectLevelPanel", {1.0f, 0.0f}, {-70.0f, y + 5.0f}, {400.0f, 100.0f});
    // The field takes 230 of the group's 400 and the button 150 from the right, which leaves 20
    // between them.
    ui.inputSelect = Put<InputField>(select, "inputSelect", {0.0f, 0.0f}, {0.0f, 0.0f}, {230.0f, 100.0f});
    ui.inputSelect->SetColor({1.0f, 1.0f, 1.0f, 0.95f});
    ui.inputSelect->cornerRadius = kStyle.badgeRadius;
    ui.inputSelect->placeholder = "Stage";
    // Label gives every text a drop shadow meant for light letters on dark plates. Here the
    // letters are dark on a nearly white field, so the colour is replaced and the shadow turned
    // off before the field takes the text over.
    Text* field = Label(ui.inputSelect, "Text", "", 44.0f);
    field->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    field->shadow = false;
    ui.inputSelect->SetTextComponent(field);
    ui.btnSellect = Btn(select, "btnSellect", {1.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, 100.0f}, kSideColor, "Go", 44.0f);
}

// A round button: a disc with its picture, and its short label under it, inside the
// button's rect so the label takes taps too.
Button* RoundButton(UIElement* panel, const char* name, glm::vec2 anchor, glm::vec2 pos, const glm::vec4& color,
                    const char* label, const char* icon, float iconSize, bool active) {
    const float disc = kStyle.roundButtonSize;
    // The button itself is a transparent tap area, 56 taller than the disc: the 52-high caption
    // sits at its bottom, which leaves 4 between the two. With an empty caption the font size of 0
    // is never used.
    Button* b = Btn(panel, name, anchor, pos, {disc + 20.0f, disc + 56.0f}, glm::vec4(0.0f), "", 0.0f, active);
    // The name "Disc" matters: ApplyPalette recolours side-coloured plates only under this name,
    // and BuildBottom finds the plate by it.
    Image* plate = Box(b, "Disc", {0.5f, 0.0f}, {0.0f, 0.0f}, {disc, disc}, color);
    // Half the disc's size as corner radius turns the square into a circle. It has to follow Box,
    // which sets a radius of its own.
    ButtonLook(plate, disc * 0.5f);
    // The disc lies over its own button, so it must let the pointer through or taps on the picture
    // would not reach the button.
    plate->raycastTarget = false;
    Icon(plate, icon, iconSize);
    TextAt(b, "Text", label, kStyle.smallestText + 2.0f, {0.5f, 1.0f}, {0.0f, 0.0f}, {disc + 60.0f, 52.0f});
    return b;
}

// The side buttons stack along the screen edges, centred in their panel.
Button* SideButton(UIElement* panel, const char* name, float y, const glm::vec4& color, const char* label,
                   const char* icon) {
    // Side buttons start hidden, and `y` is measured from the top of their panel.
    return RoundButton(panel, name, {0.5f, 0.0f}, {0.0f, y}, color, label, icon, 88.0f, false);
}

void BuildSides(UIManager& ui, UIElement* root) {
    // Stacked along the screen's edges, below the stage bar: clear of the base in portrait.
    const float step = kStyle.roundButtonSize + 76.0f;
    // A step is 76 more than the disc while a round button is 56 taller than it, so neighbours
    // stay 20 apart. The panel is pinned by its middle, so adding a button means raising the
    // factor of 3, which also shifts the stack up by half a step.
    ui.otherLeftPanel = Group(root, "otherLeftPanel", {0.0f, 0.5f}, {12.0f, -250.0f}, {190.0f, 3.0f * step});
    // The ally disc uses the side colour and so takes the world's accent later; the two mode
    // buttons below keep their orange in every world.
    ui.btnAddAI = SideButton(ui.otherLeftPanel, "btnAddAI", 0.0f, kSideColor, "Ally", "iconAlly");
    ui.btnPlaySurvival = SideButton(ui.otherLeftPanel, "btnPlaySurvival", step, kModeColor, "Survival", "iconSurvival");
    ui.btnPlayArena = SideButton(ui.otherLeftPanel, "btnPlayArena", 2.0f * step, kModeColor, "Arena", "iconArena");

    // The same vertical centre as the left panel, but with two buttons, so its first button starts
    // half a step lower than the left one's.
    ui.otherRightPanel = Group(root, "otherRightPanel", {1.0f, 0.5f}, {-12.0f, -250.0f}, {190.0f, 2.0f * step});
    ui.btnInventory = SideButton(ui.otherRightPanel, "btnInventory", 0.0f, kSideColor, "Items", "iconItems");
    ui.btnMission = SideButton(ui.otherRightPanel, "btnMission", step, kSideColor, "Missions", "iconMission");
}

void BuildBottom(UIManager& ui, UIElement* root) {
    UIElement* bottom = Group(root, "playPanel", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 240.0f});
    const glm::vec2 playSize{440.0f, 190.0f};
    // The button is transparent and only takes the taps. What is seen is the stretched plate added
    // as its first child, under the label and the icon.
    ui.btnPlay = Btn(bottom, "btnPlay", {0.5f, 0.5f}, {0.0f, 0.0f}, playSize, glm::vec4(0.0f), "");
    ui.btnPlayImage = ui.btnPlay->AddChild<Image>("btnPlayImage");
    ui.btnPlayImage->Stretch();
    ui.btnPlayImage->SetColor(kPlayColor);
    ui.btnPlayImage->raycastTarget = false;
    Label(ui.btnPlay, "Text", "PLAY", 80.0f);
    IconAt(ui.btnPlay, "iconPlay", 84.0f, {0.5f, 0.5f}, {-165.0f, 0.0f});
    // Added last and stretched, so when shown it covers the green plate, the caption and the icon
    // together. It ignores the pointer, so a tap on it still presses btnPlay.
    Image* boss = ui.btnPlay->AddChild<Image>("btnPlayBoss");
    boss->Stretch();
    boss->SetColor(kBossColor);
    boss->raycastTarget = false;
    boss->SetActive(false);
    Label(boss, "Text", "BOSS", 80.0f);
    ui.btnPlayBoss = boss;

    // The selector's alternative play buttons, where the play button is.
    ui.btnLevelBonus =
        Btn(bottom, "btnLevelBonus", {0.5f, 0.5f}, {0.0f, 0.0f}, playSize, kModeColor, "BONUS", 70.0f, false);
    ui.btnSurvival =
        Btn(bottom, "btnSurvival", {0.5f, 0.5f}, {0.0f, 0.0f}, playSize, kModeColor, "SURVIVAL", 64.0f, false);
    // The world-complete panel's reopener, also where the play button is.
    ui.btnShowCompletePanel = Btn(bottom, "btnShowCompletePanel", {0.5f, 0.5f}, {0.0f, 0.0f}, playSize, kPlayColor,
                                  "NEXT WORLD", 56.0f, false);

    // A disc like the side buttons: the wrench above its gem price inside, "Fix all" under it.
    ui.btnFixAll = RoundButton(bottom, "btnFixAll", {1.0f, 0.5f}, {-10.0f, 0.0f}, kSideColor, "Fix all", "iconFixAll",
                               64.0f, false);
    // RoundButton returns only the button, so its parts are fetched by name: "Disc" is set there,
    // and Icon names an image after its sprite. The results are used unchecked, so a change to
    // either name has to be made here too.
    UIElement* disc = ui.btnFixAll->Find("Disc");
    // Moves the wrench 26 above the disc's centre to make room for the price, which stands 8 above
    // the disc's lower edge.
    disc->Find("iconFixAll")->anchoredPosition = {0.0f, -26.0f};
    ui.gemToFixAll = TextAt(disc, "gemToFixAll", "", 40.0f, {0.5f, 1.0f}, {0.0f, -8.0f}, {140.0f, 56.0f});
}

// The gold plate that replaces a buy button once the top level is reached.
const glm::vec4 kMaxColor{0.95f, 0.8f, 0.2f, 1.0f};
// Marks a price the player cannot pay; slightly see-through, so what it covers still shows
// faintly.
const glm::vec4 kShortColor{0.7f, 0.15f, 0.15f, 0.85f};

// A level column: level and price, the top-level marker and the video badge (both hidden
// until the panel's fill shows them), and the buy button.
UIManager::LevelColumn Column(UIElement* panel, const std::string& x, const std::string& badge,
                              const std::string& caption, float left) {
    UIManager::LevelColumn c;
    // `x` is the suffix of the element names: "Health" gives columnHealth, captionHealth,
    // textLevelHealth, btnUpgradeHealth, textPriceHealth and maxHealth.
    UIElement* col = Group(panel, "column" + x, {0.0f, 0.0f}, {left, 110.0f}, {440.0f, 390.0f});
    TextAt(col, "caption" + x, caption, 46.0f, {0.5f, 0.0f}, {0.0f, 0.0f}, {420.0f, 70.0f});
    // The suffix also decides the heart, so renaming that column would drop the icon. At 56 high
    // and 7 down, it is centred on the 70-high caption.
    if (x == "Health")
        IconAt(col, "iconHeart", 56.0f, {0.5f, 0.0f}, {-125.0f, 7.0f}, {0.95f, 0.3f, 0.35f, 1.0f});
    c.textLevel = TextAt(col, "textLevel" + x, "Level 1", 44.0f, {0.5f, 0.0f}, {0.0f, 70.0f}, {420.0f, 70.0f});
    c.btnUpgrade = Btn(col, "btnUpgrade" + x, {0.5f, 0.0f}, {0.0f, 160.0f}, {380.0f, 130.0f}, kPlayColor, "");
    c.textPrice = TextAt(c.btnUpgrade, "textPrice" + x, "", 48.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 110.0f});
    // Hangs 20 beyond the button's top right corner and ignores the pointer, so a tap on the badge
    // counts as a tap on the button.
    c.badge = Box(c.btnUpgrade, badge, {1.0f, 0.0f}, {20.0f, -20.0f}, {90.0f, 60.0f}, kAdsColor, false);
    c.badge->raycastTarget = false;
    Icon(c.badge, "iconVideo", 48.0f);
    // Same place and size as the buy button, added after it and blocking the pointer: while shown,
    // it both hides the button and keeps taps from it.
    c.max = Box(col, "max" + x, {0.5f, 0.0f}, {0.0f, 160.0f}, {380.0f, 130.0f}, kMaxColor, false);
    Label(c.max, "Text", "MAX", 56.0f);
    return c;
}

UIElement* LevelPanel(UIManager& ui, UIElement* root, const char* name, const char* title, const char* x1,
                      const char* badge1, const char* caption1, const char* x2, const char* badge2,
                      const char* caption2, UIManager::LevelColumn& c1, UIManager::LevelColumn& c2) {
    (void)ui;
    // The play panel's top edge is 350 above the screen's bottom (110 offset plus 240 height), so
    // a bottom offset of 380 leaves 30 between them.
    Image* panel = Box(root, name, {0.5f, 1.0f}, {0.0f, -380.0f}, {960.0f, 520.0f}, kPanelColor, false);
    TextAt(panel, "Title", title, 56.0f, {0.5f, 0.0f}, {0.0f, 20.0f}, {900.0f, 80.0f});
    // Columns are 440 wide: 30 to 470 and 490 to 930 in a panel of 960, so margins of 30 and a gap
    // of 20. Both are handed back through the reference parameters.
    c1 = Column(panel, x1, badge1, caption1, 30.0f);
    c2 = Column(panel, x2, badge2, caption2, 490.0f);
    return panel;
}

void BuildSpotPanels(UIManager& ui, UIElement* root) {
    ui.UpgradePanel = LevelPanel(ui, root, "UpgradePanel", "Weapon", "Damage", "adsUpgradeDamage", "Damage",
                                 "Firerate", "adsUpgradeFirerate", "Fire rate", ui.columnDamage, ui.columnFirerate);
    ui.UpgradeAIPanel =
        LevelPanel(ui, root, "UpgradeAIPanel", "Ally", "AIDamage", "adsUpgradeAIDamage", "Damage", "AIFirerate",
                   "adsUpgradeAIFirerate", "Fire rate", ui.columnAIDamage, ui.columnAIFirerate);
    ui.UpgradePowerPanel = LevelPanel(ui, root, "UpgradePowerPanel", "Power", "Health", "adsUpgradeHealth", "Health",
                                      "Speed", "adsUpgradeSpeed", "Speed", ui.columnHealth, ui.columnSpeed);
    ui.UpgradeTrapPanel =
        LevelPanel(ui, root, "UpgradeTrapPanel", "Traps", "Spike", "adsUpgradeSpoke", "Spikes", "Barricade",
                   "adsUpgradeBarricade", "Barricade", ui.columnSpike, ui.columnBarricade);

    // A turret has a single thing to upgrade, so this panel is laid out by hand with one button
    // instead of going through LevelPanel's two columns.
    Image* tower = Box(root, "upgradeTowerPanel", {0.5f, 1.0f}, {0.0f, -380.0f}, {960.0f, 360.0f}, kPanelColor, false);
    ui.upgradeTowerPanel = tower;
    TextAt(tower, "Title", "Turret", 56.0f, {0.5f, 0.0f}, {0.0f, 20.0f}, {900.0f, 80.0f});
    ui.btnUpgradeTower = Btn(tower, "btnUpgradeTower", {0.5f, 0.0f}, {0.0f, 130.0f}, {420.0f, 150.0f}, kPlayColor, "");
    ui.textUpgradeTower =
        TextAt(ui.btnUpgradeTower, "textUpgradeTower", "", 52.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 130.0f});
    Image* towerBadge =
        Box(ui.btnUpgradeTower, "adsUpgradeTower", {1.0f, 0.0f}, {20.0f, -20.0f}, {90.0f, 60.0f}, kAdsColor, false);
    towerBadge->raycastTarget = false;
    Icon(towerBadge, "iconVideo", 48.0f);
    ui.adsUpgradeTower = towerBadge;
    // Covers the upgrade button exactly, as the "max" plate does in a level column.
    Image* towerMax =
        Box(tower, "bgMaxLevelUpgradeTower", {0.5f, 0.0f}, {0.0f, 130.0f}, {420.0f, 150.0f}, kMaxColor, false);
    Label(towerMax, "Text", "MAX", 60.0f);
    ui.bgMaxLevelUpgradeTower = towerMax;
}

// A world-space panel's part: drawn only, the pointer goes through to the world buttons beneath.
template <class T> T* Drawn(T* e) {
    // Affects only the element passed, not its children, so each plate or button added to a world
    // panel needs its own call. Returning the same type lets it wrap the creating call.
    e->raycastTarget = false;
    return e;
}

// The panels drawn over the spot they build. Their buttons are for the eye: the taps go to the
// world buttons of the same place (PopUpManager).
void BuildWorldPanels(UIManager& ui, UIElement* root) {
    const glm::vec2 size{560.0f, 340.0f};
    Image* castle = Drawn(Box(root, "buildCastlePanel", {0.5f, 0.5f}, {0.0f, 0.0f}, size, kPanelColor, false));
    ui.buildCastlePanel = castle;
    TextAt(castle, "Title", "Build turret", 44.0f, {0.5f, 0.0f}, {0.0f, 14.0f}, {520.0f, 70.0f});
    ui.btnUnlockBuildCastle =
        Drawn(Btn(castle, "btnUnlockBuildCastle", {0.5f, 1.0f}, {0.0f, -30.0f}, {300.0f, 150.0f}, kPlayColor, ""));
    ui.textCoinBuildCastle = TextAt(ui.btnUnlockBuildCastle, "textCoinBuildCastle", "", 52.0f, {0.5f, 0.5f},
                                    {0.0f, 0.0f}, {280.0f, 130.0f});
    // The strip fits between title and button: the title ends at 84, the strip runs from 90 to
    // 150, and the button starts at 160 in the 340-high panel.
    ui.bgNotEnoughBuildCastle =
        Drawn(Box(castle, "bgNotEnoughBuildCastle", {0.5f, 0.0f}, {0.0f, 90.0f}, {520.0f, 60.0f}, kShortColor, false));
    Label(ui.bgNotEnoughBuildCastle, "Text", "Not enough coins", 36.0f);
    // A marking rather than a Button, standing 10 to the right of the unlock button.
    ui.btnAdsBuildCastle =
        Drawn(Box(castle, "btnAdsBuildCastle", {1.0f, 1.0f}, {-20.0f, -40.0f}, {100.0f, 80.0f}, kAdsColor, false));
    Icon(ui.btnAdsBuildCastle, "iconVideo", 60.0f);

    Image* trap = Drawn(Box(root, "buildTrapPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, size, kPanelColor, false));
    ui.buildTrapPanel = trap;
    TextAt(trap, "Title", "Build a trap", 44.0f, {0.5f, 0.0f}, {0.0f, 14.0f}, {520.0f, 70.0f});
    // The last two parameters are references to the manager's own pointers, so each call fills its
    // fields directly and only the button is returned.
    auto trapButton = [&](const char* name, const char* caption, const char* price, const char* shortName, float x,
                          Text*& priceText, UIElement*& shortBg) {
        Button* b = Drawn(Btn(trap, name, {0.5f, 1.0f}, {x, -30.0f}, {250.0f, 190.0f}, kPlayColor, ""));
        TextAt(b, "caption", caption, 34.0f, {0.5f, 0.0f}, {0.0f, 10.0f}, {240.0f, 60.0f});
        priceText = TextAt(b, price, "500", 48.0f, {0.5f, 1.0f}, {0.0f, -20.0f}, {240.0f, 80.0f});
        // Added after the price and 10 larger above and below it, so it covers the price when
        // shown.
        shortBg = Drawn(Box(b, shortName, {0.5f, 1.0f}, {0.0f, -10.0f}, {240.0f, 100.0f}, kShortColor, false));
        return b;
    };
    // Offsets of 135 either way put the 250-wide buttons at 10 to 260 from the centre: 20 between
    // them and 20 to the panel's edges.
    ui.btnBuildFlameTower = trapButton("btnBuildFlameTower", "Flame tower", "textCoinBuildFlameTower",
                                       "bgNotEnoughBuildFlame", 135.0f, ui.textCoinBuildFlameTower,
                                       ui.bgNotEnoughBuildFlame);
    ui.btnBuildTrap = trapButton("btnBuildTrap", "Spikes", "textCoinBuildTrap", "bgNotEnoughBuildTrap", -135.0f,
                                 ui.textCoinBuildTrap, ui.bgNotEnoughBuildTrap);

    Image* gun = Drawn(Box(root, "UnlockGunPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 420.0f}, kPanelColor, false));
    ui.UnlockGunPanel = gun;
    ui.unlockGunName = TextAt(gun, "unlockGunName", "", 46.0f, {0.5f, 0.0f}, {0.0f, 14.0f}, {560.0f, 70.0f});
    TextAt(gun, "damageLabel", "Damage", 34.0f, {0.0f, 0.0f}, {30.0f, 90.0f}, {260.0f, 50.0f});
    ui.textDamageGunUnlock = TextAt(gun, "textDamageGunUnlock", "", 40.0f, {0.0f, 0.0f}, {30.0f, 140.0f}, {260.0f, 50.0f});
    TextAt(gun, "fireRateLabel", "Fire rate", 34.0f, {1.0f, 0.0f}, {-30.0f, 90.0f}, {260.0f, 50.0f});
    ui.textFireRateUnlock =
        TextAt(gun, "textFireRateUnlock", "", 40.0f, {1.0f, 0.0f}, {-30.0f, 140.0f}, {260.0f, 50.0f});
    // Shifted left of centre to leave room for the video plate: the button ends 20 right of the
    // centre and the plate begins at 50.
    ui.btnUnlock = Drawn(Btn(gun, "btnUnlock", {0.5f, 1.0f}, {-120.0f, -30.0f}, {280.0f, 150.0f}, kPlayColor, ""));
    ui.unlockPrice = TextAt(ui.btnUnlock, "unlockPrice", "", 48.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 130.0f});
    IconAt(ui.btnUnlock, "iconLock", 56.0f, {0.0f, 0.0f}, {-14.0f, -14.0f});
    ui.bgNotEnoughUnlockGun =
        Drawn(Box(gun, "bgNotEnoughUnlockGun", {0.5f, 0.0f}, {0.0f, 200.0f}, {560.0f, 50.0f}, kShortColor, false));
    Label(ui.bgNotEnoughUnlockGun, "Text", "Not enough gems", 32.0f);
    ui.buttonAdsUnlockGun =
        Drawn(Box(gun, "buttonAdsUnlockGun", {0.5f, 1.0f}, {160.0f, -30.0f}, {220.0f, 150.0f}, kAdsColor, false));
    Label(ui.buttonAdsUnlockGun, "Text", "Try (video)", 36.0f);
    VideoMark(ui.buttonAdsUnlockGun);
}

// Panels whose contents come with later Parts: real, empty and inactive.
void BuildLaterPanels(UIManager& ui, UIElement* root) {
    ui.tryGunPanel = Group(root, "tryGunPanel", {0.0f, 0.5f}, {240.0f, 200.0f}, {300.0f, 320.0f}, false);
    ui.rewardRandom = Group(root, "rewardRandom", {1.0f, 0.5f}, {-240.0f, 200.0f}, {260.0f, 180.0f}, false);
    ui.spinReward = Group(root, "spinReward", {0.5f, 0.5f}, {0.0f, -80.0f}, {860.0f, 760.0f}, false);

    BuildSpotPanels(ui, root);
    BuildWorldPanels(ui, root);

    ui.missionPanel = FullScreen(root, "missionPanel");
}

void BuildInventory(UIManager& ui, UIElement* root) {
    // Uses the nearly opaque panel colour instead of the usual dim backdrop. Because it is that
    // exact colour, the palette pass gives this screen the world's panel colour too.
    Image* panel = Overlay(root, "InventoryPanel", kPanelColor);
    ui.InventoryPanel = panel;
    TextAt(panel, "Title", "Inventory", 64.0f, {0.5f, 0.0f}, {0.0f, 60.0f}, {700.0f, 100.0f});
    ui.btnHideInvetory =
        CloseBtn(panel, "btnHideInvetory", {1.0f, 0.0f}, {-40.0f, 60.0f}, 100.0f);
    const glm::vec2 tab{300.0f, 110.0f};
    ui.btnGunIn = Btn(panel, "btnGunIn", {0.5f, 0.0f}, {-320.0f, 200.0f}, tab, kSideColor, "Weapons");
    ui.btnSkinIn = Btn(panel, "btnSkinIn", {0.5f, 0.0f}, {0.0f, 200.0f}, tab, kSideColor, "Skins");
    ui.btnDrone = Btn(panel, "btnDrone", {0.5f, 0.0f}, {320.0f, 200.0f}, tab, kSideColor, "Drone");
}

Image* ModePanel(UIElement* root, const std::string& name, const std::string& title, const std::string& about,
                 const std::string& playName, const std::string& closeName, Button*& play, Button*& close) {
    // The backdrop is what gets returned, not the box, so showing or hiding the panel takes the
    // dimming and the pointer block with it. The two buttons go out through the reference
    // parameters.
    Image* panel = Overlay(root, name);
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 640.0f}, kPanelColor);
    TextAt(box, "Title", title, 64.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {760.0f, 100.0f});
    TextAt(box, "About", about, 42.0f, {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 160.0f});
    play = Btn(box, playName, {0.5f, 1.0f}, {0.0f, -60.0f}, {420.0f, 160.0f}, kPlayColor, "PLAY", 64.0f);
    close = CloseBtn(box, closeName, {1.0f, 0.0f}, {-20.0f, 20.0f}, 90.0f);
    return panel;
}

void BuildWorldComplete(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "CompleteTheme");
    ui.CompleteTheme = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 900.0f}, kPanelColor);
    TextAt(box, "Title", "World complete!", 72.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {800.0f, 110.0f});
    ui.textWorldCurrent = TextAt(box, "textWorldCurrent", "", 56.0f, {0.5f, 0.0f}, {0.0f, 170.0f}, {800.0f, 90.0f});
    // One summary line: caption at the left, value at the right, with only the value returned.
    // Rows are 90 high and placed 110 apart, so a new one would go at 630.
    auto row = [&](const char* caption, const char* name, float y) {
        TextAt(box, std::string(name) + "Label", caption, 48.0f, {0.0f, 0.0f}, {80.0f, y}, {360.0f, 90.0f})->alignment =
            TextAlign::MiddleLeft;
        Text* value = TextAt(box, name, "0", 56.0f, {1.0f, 0.0f}, {-80.0f, y}, {360.0f, 90.0f});
        value->alignment = TextAlign::MiddleRight;
        return value;
    };
    ui.killAmountEarned = row("Kills", "killAmountEarned", 300.0f);
    ui.coinAmountEarned = row("Coins", "coinAmountEarned", 410.0f);
    ui.gemAmountEarned = row("Gems", "gemAmountEarned", 520.0f);
    ui.btnNextTheme =
        Btn(box, "btnNextTheme", {0.5f, 1.0f}, {0.0f, -60.0f}, {480.0f, 160.0f}, kPlayColor, "NEXT WORLD", 56.0f);
}

void BuildReplay(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "replayPanel");
    ui.replayPanel = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 760.0f}, kPanelColor);
    TextAt(box, "Title", "Defeated", 80.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {760.0f, 120.0f});
    ui.levelTextRePlay = TextAt(box, "levelTextRePlay", "", 56.0f, {0.5f, 0.0f}, {0.0f, 180.0f}, {760.0f, 90.0f});
    // Both buttons are measured from the box's bottom: Replay reaches up to 210 and Revive starts
    // at 250, a gap of 40.
    ui.btnRevive =
        Btn(box, "btnRevive", {0.5f, 1.0f}, {0.0f, -250.0f}, {520.0f, 150.0f}, kAdsColor, "Revive (video)", 52.0f);
    ui.btnReplay = Btn(box, "btnReplay", {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f}, kPlayColor, "Replay", 56.0f);
    IconAt(ui.btnReplay, "iconReplay", 80.0f, {0.5f, 0.5f}, {-175.0f, 0.0f});
    VideoMark(ui.btnRevive);
}

void BuildSettings(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "settingPanel");
    ui.settingPanel = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 960.0f}, kPanelColor);
    TextAt(box, "Title", "Settings", 72.0f, {0.5f, 0.0f}, {0.0f, 40.0f}, {760.0f, 110.0f});
    // Toggle chooses the names of the on and off pictures from the button's name, and any name
    // other than btnSound or btnMusic gets the vibration ones. A fourth switch needs a case of its
    // own there.
    ui.btnSound = Toggle(box, "btnSound", "Sound", 190.0f, ui.soundOn, ui.soundOff);
    ui.btnMusic = Toggle(box, "btnMusic", "Music", 340.0f, ui.musicOn, ui.musicOff);
    ui.btnVibrate = Toggle(box, "btnVibrate", "Vibration", 490.0f, ui.vibrateOn, ui.vibrateOff);
    // Continues the 150 spacing of the switches. The row ends at 750 and the Close button begins
    // at 780, so there is no space for another row without a taller box.
    BuildStageSelector(ui, box, 640.0f);
    ui.btnCloseSetting =
        Btn(box, "btnCloseSetting", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 130.0f}, kSideColor, "Close", 56.0f);
}

void BuildNotices(UIManager& ui, UIElement* root) {
    // The height depends on whether a button goes under the text, which ends at 180: at 380 high
    // the video button starts at 210, while the plain notice below needs only 240.
    ui.NoticeNotEnoughPanel = Notice(root, "NoticeNotEnoughPanel", "NoticeNotEnoughText", "btnHideNoticeNotEnoughPanel",
                                     ui.NoticeNotEnoughText, ui.btnHideNoticeNotEnoughPanel, 380.0f);
    // Hidden separately from its panel, so the notice can appear with or without the video offer.
    ui.btnAdsNotice = Btn(ui.NoticeNotEnoughPanel, "btnAdsNotice", {0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 130.0f},
                          kAdsColor, "Watch video", 48.0f, false);
    VideoMark(ui.btnAdsNotice);
    ui.notiPanel = Notice(root, "notiPanel", "notiText", "btnHideNotiPanel", ui.notiText, ui.btnHideNotiPanel, 240.0f);
    ui.noticeShop = Notice(root, "noticeShop", "textNoticeShop", "btnHideNoticeShop", ui.textNoticeShop,
                           ui.btnHideNoticeShop, 380.0f);
    ui.btnClaimNotice = Btn(ui.noticeShop, "btnClaimNotice", {0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 130.0f}, kAdsColor,
                            "Claim (video)", 48.0f, false);
    VideoMark(ui.btnClaimNotice);
}

} // namespace

UIManager* BuildGamePlayHud(Scene& scene) {
    GameObject* canvasObject = scene.CreateObject("UI");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->sortOrder = kHudSortOrder;
    UIElement* root = &canvas->root();
    root->name = "UI";

    GameObject* managerObject = scene.CreateObject("UIManager");
    auto* ui = managerObject->AddComponent<UIManager>();
    ui->UI = canvas;
    // Looked up by name once, here, which is why the scene's cameras must exist before this
    // function is called.
    ui->CameraMain = scene.Find("Main Camera", true);
    // The inventory's camera: it looks out into empty sky, so only the interface is seen while it is up.
    GameObject* uiCamera = scene.CreateObject("CameraUI", nullptr, false);
    uiCamera->transform.SetPosition({0.0f, 1000.0f, 0.0f});
    uiCamera->AddComponent<Camera>();
    ui->CameraUI = uiCamera;

    // Draw order: the HUD, the panels of later Parts, the tutorial overlay, the full-screen
    // panels, and the notices over everything.
    BuildTop(*ui, root);
    BuildSides(*ui, root);
    BuildBottom(*ui, root);
    BuildLaterPanels(*ui, root);
    ui->tut = Overlay(root, "tut");
    BuildInventory(*ui, root);
    ui->UnlockModeSurvivalPanel = ModePanel(
        root, "UnlockModeSurvivalPanel", "Survival mode", "Hold out against timed waves.", "btnPlayModeSurvival",
        "btnCloseUnlockModeSurvivalPanel", ui->btnPlayModeSurvival, ui->btnCloseUnlockModeSurvivalPanel);
    ui->UnlockModeArenaPanel =
        ModePanel(root, "UnlockModeArenaPanel", "Arena mode", "Five waves come through the gates.", "btnPlayModeArena",
                  "btnClodeUnlockModeArenaPanel", ui->btnPlayModeArena, ui->btnClodeUnlockModeArenaPanel);
    BuildWorldComplete(*ui, root);
    BuildReplay(*ui, root);
    BuildSettings(*ui, root);
    // The settings panel opens at zero scale and relies on its pop-in to grow.
    GameObject* popIn = scene.CreateObject("settingPanelEffect", managerObject);
    // Reads settingPanel at this moment, so it has to come after BuildSettings has stored it.
    popIn->AddComponent<ButtonEffect>()->element = ui->settingPanel;
    BuildNotices(*ui, root);
    // Ties a BtnAds component, on its own object under the manager, to a button already built; it
    // would bind an unset pointer if called before BuildNotices.
    auto videoButton = [&](const char* name, Button* button) {
        auto* ads = scene.CreateObject(name, managerObject)->AddComponent<BtnAds>();
        ads->btnAds = button;
        return ads;
    };
    ui->adsNotice = videoButton("btnAdsNoticeVideo", ui->btnAdsNotice);
    ui->claimNotice = videoButton("btnClaimNoticeVideo", ui->btnClaimNotice);
    // Plain sky instead of a dim backdrop, so the HUD is fully hidden during the flight. It is
    // added after the notices and therefore lies over them as well.
    Image* helicopter = Overlay(root, "HelicoperPanel", kSkyColor);
    Label(helicopter, "Text", "Flying to the next world...", 60.0f);
    ui->HelicoperPanel = helicopter;
    BuildShop(scene, *ui);
    BuildProgress(scene, *ui);
    // Passes on the pointers the manager holds now, so every panel and button it registers must
    // have been built above.
    RegisterHudControls(*ui);
    // Recolours by exact match with the kit's constants, once, over the tree as it stands:
    // anything added under the root later keeps the kit's colours. World 1 is the default when no
    // current theme is stored.
    ApplyPalette(*root, PaletteFor(PlayerPrefs::GetInt(Variable::ThemeCurrent, 1)));
    return ui;
}

} // namespace fw
