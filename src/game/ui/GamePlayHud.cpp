#include "game/ui/GamePlayHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/services/BtnAds.h"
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

const glm::vec4 kPanelColor{0.11f, 0.13f, 0.18f, 0.96f};
const glm::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 kBarColor{0.0f, 0.0f, 0.0f, 0.35f};
const glm::vec4 kPlayColor{0.2f, 0.75f, 0.3f, 1.0f};
const glm::vec4 kBossColor{0.85f, 0.18f, 0.15f, 1.0f};
const glm::vec4 kSideColor{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kModeColor{0.9f, 0.5f, 0.1f, 1.0f};
const glm::vec4 kAdsColor{0.95f, 0.65f, 0.1f, 1.0f};
const glm::vec4 kCloseColor{0.55f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kOnColor{0.25f, 0.7f, 0.3f, 1.0f};
const glm::vec4 kOffColor{0.45f, 0.45f, 0.5f, 1.0f};
const glm::vec4 kSkyColor{0.45f, 0.7f, 0.95f, 1.0f};
const glm::vec4 kShadowColor{0.0f, 0.0f, 0.0f, 0.6f};

// Places an element by one point of its parent: `anchor` is both the anchor and
// the pivot, so `pos` is the offset of that corner or edge, in reference pixels.
template <class T>
T* Put(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
       bool active = true) {
    T* e = parent->AddChild<T>(name);
    e->anchorMin = e->anchorMax = e->pivot = anchor;
    e->anchoredPosition = pos;
    e->sizeDelta = size;
    e->SetActive(active);
    return e;
}

// A group that lays out its children and lets the pointer through.
UIElement* Group(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                 bool active = true) {
    return Put<UIElement>(parent, name, anchor, pos, size, active);
}

Image* Box(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
           const glm::vec4& color, bool active = true) {
    auto* image = Put<Image>(parent, name, anchor, pos, size, active);
    image->SetColor(color);
    return image;
}

// A full-screen layer: a dimmed backdrop that keeps the pointer from the HUD beneath.
Image* Overlay(UIElement* parent, const std::string& name, const glm::vec4& color = kDimColor) {
    auto* image = parent->AddChild<Image>(name);
    image->Stretch();
    image->SetColor(color);
    image->SetActive(false);
    return image;
}

UIElement* FullScreen(UIElement* parent, const std::string& name) {
    UIElement* e = parent->AddChild<UIElement>(name);
    e->Stretch();
    e->SetActive(false);
    return e;
}

Text* Label(UIElement* parent, const std::string& name, const std::string& text, float fontSize,
            TextAlign align = TextAlign::MiddleCenter) {
    auto* label = parent->AddChild<Text>(name);
    label->Stretch();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = align;
    label->shadow = true;
    return label;
}

Text* TextAt(UIElement* parent, const std::string& name, const std::string& text, float fontSize, glm::vec2 anchor,
             glm::vec2 pos, glm::vec2 size) {
    auto* label = Put<Text>(parent, name, anchor, pos, size);
    label->text = text;
    label->fontSize = fontSize;
    label->shadow = true;
    return label;
}

Button* Btn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const glm::vec4& color, const std::string& caption, float fontSize = 40.0f, bool active = true) {
    auto* button = Put<Button>(parent, name, anchor, pos, size, active);
    button->SetColor(color);
    if (!caption.empty())
        Label(button, "Text", caption, fontSize);
    return button;
}

// A counter at the top: a bar with the currency's icon and its shadowed number.
ShadowText* Counter(UIElement* parent, const char* bar, const char* icon, const char* sprite, const char* textName,
                    glm::vec2 pos, float width) {
    Image* back = Box(parent, bar, {0.0f, 0.0f}, pos, {width, 100.0f}, kBarColor);
    // The sprite carries the currency's colour, as on the flying tokens.
    Image* picture = Box(back, icon, {0.0f, 0.5f}, {12.0f, 0.0f}, {76.0f, 76.0f}, glm::vec4(1.0f));
    picture->raycastTarget = false;
    picture->sprite = sprite;
    auto* number = Put<ShadowText>(back, textName, {0.0f, 0.5f}, {100.0f, 0.0f}, {width - 112.0f, 100.0f});
    // This text is the shadow; its front copy, made by the first SetText, takes the size and alignment.
    number->fontSize = 56.0f;
    number->alignment = TextAlign::MiddleLeft;
    number->SetColor(kShadowColor);
    number->SetText("0");
    return number;
}

// An on/off toggle: the button, and its two pictures over it.
Button* Toggle(UIElement* parent, const std::string& name, const std::string& caption, float y, UIElement*& on,
               UIElement*& off) {
    TextAt(parent, name + "Label", caption, 48.0f, {0.0f, 0.0f}, {70.0f, y}, {380.0f, 120.0f})->alignment =
        TextAlign::MiddleLeft;
    Button* button = Btn(parent, name, {1.0f, 0.0f}, {-70.0f, y + 10.0f}, {240.0f, 100.0f}, kOffColor, "");
    Image* onPicture = Box(button,
                           name == "btnSound"   ? "soundOn"
                           : name == "btnMusic" ? "musicOn"
                                                : "vibrateOn",
                           {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 100.0f}, kOnColor);
    onPicture->raycastTarget = false;
    Label(onPicture, "Text", "ON", 44.0f);
    Image* offPicture = Box(button,
                            name == "btnSound"   ? "soundOff"
                            : name == "btnMusic" ? "musicOff"
                                                 : "vibrateOff",
                            {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 100.0f}, kOffColor, false);
    offPicture->raycastTarget = false;
    Label(offPicture, "Text", "OFF", 44.0f);
    on = onPicture;
    off = offPicture;
    return button;
}

// A notice: a centred box with its text and a close button, above everything else.
Image* Notice(UIElement* root, const std::string& name, const std::string& textName, const std::string& closeName,
              Text*& text, Button*& close, float height) {
    Image* panel = Box(root, name, {0.5f, 0.5f}, {0.0f, -120.0f}, {780.0f, height}, kPanelColor, false);
    // Clear of the close button in the top right corner.
    text = TextAt(panel, textName, "", 50.0f, {0.5f, 0.0f}, {-40.0f, 40.0f}, {620.0f, 140.0f});
    close = Btn(panel, closeName, {1.0f, 0.0f}, {-16.0f, 16.0f}, {70.0f, 70.0f}, kCloseColor, "X", 40.0f);
    return panel;
}

void BuildTop(UIManager& ui, UIElement* root) {
    UIElement* top = root->AddChild<UIElement>("topPanel");
    top->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    top->pivot = {0.5f, 0.0f};
    top->anchoredPosition = {0.0f, 40.0f};
    top->sizeDelta = {0.0f, 130.0f};
    ui.CoinCountText = Counter(top, "coinBar", "coinIcon", "coin", "CoinCountText", {40.0f, 10.0f}, 330.0f);
    ui.gemCountText = Counter(top, "gemBar", "gemIcon", "gem", "gemCountText", {390.0f, 10.0f}, 280.0f);
    ui.btnSetting =
        Btn(top, "btnSetting", {1.0f, 0.0f}, {-40.0f, 10.0f}, {110.0f, 110.0f}, kOffColor, "Settings", 22.0f);

    // The stage bar and, in its place for a moment, the stage-clear caption.
    ui.progressPanel = Group(root, "progressPanel", {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 110.0f});
    ui.efxViectoryPanel = Group(root, "efxViectoryPanel", {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 140.0f}, false);
    ui.levelText = Label(ui.efxViectoryPanel, "levelText", "Level 1", 96.0f);

    // The stage selector, small and out of the way under the settings button.
    UIElement* select = Group(root, "selectLevelPanel", {1.0f, 0.0f}, {-40.0f, 330.0f}, {330.0f, 90.0f});
    ui.inputSelect = Put<InputField>(select, "inputSelect", {0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 90.0f});
    ui.inputSelect->SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    ui.inputSelect->placeholder = "Level";
    Text* field = Label(ui.inputSelect, "Text", "", 44.0f);
    field->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    field->shadow = false;
    ui.inputSelect->SetTextComponent(field);
    ui.btnSellect = Btn(select, "btnSellect", {1.0f, 0.0f}, {0.0f, 0.0f}, {110.0f, 90.0f}, kSideColor, "Go");
}

void BuildSides(UIManager& ui, UIElement* root) {
    const glm::vec2 size{190.0f, 190.0f};
    ui.otherLeftPanel = Group(root, "otherLeftPanel", {0.0f, 0.5f}, {30.0f, -150.0f}, {190.0f, 640.0f});
    ui.btnAddAI =
        Btn(ui.otherLeftPanel, "btnAddAI", {0.0f, 0.0f}, {0.0f, 0.0f}, size, kSideColor, "Hire ally", 34.0f, false);
    ui.btnPlaySurvival = Btn(ui.otherLeftPanel, "btnPlaySurvival", {0.0f, 0.0f}, {0.0f, 220.0f}, size, kModeColor,
                             "Survival", 34.0f, false);
    ui.btnPlayArena =
        Btn(ui.otherLeftPanel, "btnPlayArena", {0.0f, 0.0f}, {0.0f, 440.0f}, size, kModeColor, "Arena", 34.0f, false);

    ui.otherRightPanel = Group(root, "otherRightPanel", {1.0f, 0.5f}, {-30.0f, -150.0f}, {190.0f, 640.0f});
    ui.btnInventory = Btn(ui.otherRightPanel, "btnInventory", {0.0f, 0.0f}, {0.0f, 0.0f}, size, kSideColor, "Inventory",
                          34.0f, false);
    ui.btnMission =
        Btn(ui.otherRightPanel, "btnMission", {0.0f, 0.0f}, {0.0f, 220.0f}, size, kSideColor, "Missions", 34.0f, false);
}

void BuildBottom(UIManager& ui, UIElement* root) {
    UIElement* bottom = Group(root, "playPanel", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 240.0f});
    const glm::vec2 playSize{440.0f, 190.0f};
    ui.btnPlay = Btn(bottom, "btnPlay", {0.5f, 0.5f}, {0.0f, 0.0f}, playSize, glm::vec4(0.0f), "");
    ui.btnPlayImage = ui.btnPlay->AddChild<Image>("btnPlayImage");
    ui.btnPlayImage->Stretch();
    ui.btnPlayImage->SetColor(kPlayColor);
    ui.btnPlayImage->raycastTarget = false;
    Label(ui.btnPlay, "Text", "PLAY", 80.0f);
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

    ui.btnFixAll =
        Btn(bottom, "btnFixAll", {1.0f, 0.5f}, {-10.0f, 0.0f}, {210.0f, 170.0f}, kSideColor, "", 0.0f, false);
    TextAt(ui.btnFixAll, "Text", "Fix all", 36.0f, {0.5f, 0.0f}, {0.0f, 10.0f}, {200.0f, 70.0f});
    ui.gemToFixAll = TextAt(ui.btnFixAll, "gemToFixAll", "", 44.0f, {0.5f, 1.0f}, {0.0f, -10.0f}, {200.0f, 80.0f});
}

// Panels whose contents come with later Parts: real, empty and inactive.
void BuildLaterPanels(UIManager& ui, UIElement* root) {
    ui.tryGunPanel = Group(root, "tryGunPanel", {0.0f, 0.5f}, {240.0f, 200.0f}, {300.0f, 320.0f}, false);
    ui.rewardRandom = Group(root, "rewardRandom", {1.0f, 0.5f}, {-240.0f, 200.0f}, {260.0f, 180.0f}, false);
    ui.spinReward = Group(root, "spinReward", {0.5f, 0.5f}, {0.0f, -80.0f}, {860.0f, 760.0f}, false);

    const glm::vec2 spotPanel{960.0f, 520.0f};
    auto spot = [&](const char* name) { return Group(root, name, {0.5f, 1.0f}, {0.0f, -380.0f}, spotPanel, false); };
    ui.UpgradePanel = spot("UpgradePanel");
    ui.UpgradeAIPanel = spot("UpgradeAIPanel");
    ui.UpgradePowerPanel = spot("UpgradePowerPanel");
    ui.UpgradeTrapPanel = spot("UpgradeTrapPanel");
    ui.upgradeTowerPanel = spot("upgradeTowerPanel");
    // Drawn above the spot they build; they follow it once their Part places them.
    const glm::vec2 worldPanel{520.0f, 320.0f};
    ui.buildCastlePanel = Group(root, "buildCastlePanel", {0.5f, 0.5f}, {0.0f, -200.0f}, worldPanel, false);
    ui.buildTrapPanel = Group(root, "buildTrapPanel", {0.5f, 0.5f}, {0.0f, -200.0f}, worldPanel, false);
    ui.UnlockGunPanel = Group(root, "UnlockGunPanel", {0.5f, 0.5f}, {0.0f, -200.0f}, worldPanel, false);

    ui.missionPanel = FullScreen(root, "missionPanel");
}

void BuildInventory(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "InventoryPanel", kPanelColor);
    ui.InventoryPanel = panel;
    TextAt(panel, "Title", "Inventory", 64.0f, {0.5f, 0.0f}, {0.0f, 60.0f}, {700.0f, 100.0f});
    ui.btnHideInvetory =
        Btn(panel, "btnHideInvetory", {1.0f, 0.0f}, {-40.0f, 60.0f}, {100.0f, 100.0f}, kCloseColor, "X", 48.0f);
    const glm::vec2 tab{300.0f, 110.0f};
    ui.btnGunIn = Btn(panel, "btnGunIn", {0.5f, 0.0f}, {-320.0f, 200.0f}, tab, kSideColor, "Weapons");
    ui.btnSkinIn = Btn(panel, "btnSkinIn", {0.5f, 0.0f}, {0.0f, 200.0f}, tab, kSideColor, "Skins");
    ui.btnDrone = Btn(panel, "btnDrone", {0.5f, 0.0f}, {320.0f, 200.0f}, tab, kSideColor, "Drone");
}

Image* ModePanel(UIElement* root, const std::string& name, const std::string& title, const std::string& about,
                 const std::string& playName, const std::string& closeName, Button*& play, Button*& close) {
    Image* panel = Overlay(root, name);
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 640.0f}, kPanelColor);
    TextAt(box, "Title", title, 64.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {760.0f, 100.0f});
    TextAt(box, "About", about, 42.0f, {0.5f, 0.0f}, {0.0f, 190.0f}, {760.0f, 160.0f});
    play = Btn(box, playName, {0.5f, 1.0f}, {0.0f, -60.0f}, {420.0f, 160.0f}, kPlayColor, "PLAY", 64.0f);
    close = Btn(box, closeName, {1.0f, 0.0f}, {-20.0f, 20.0f}, {90.0f, 90.0f}, kCloseColor, "X", 44.0f);
    return panel;
}

void BuildWorldComplete(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "CompleteTheme");
    ui.CompleteTheme = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 900.0f}, kPanelColor);
    TextAt(box, "Title", "World complete!", 72.0f, {0.5f, 0.0f}, {0.0f, 50.0f}, {800.0f, 110.0f});
    ui.textWorldCurrent = TextAt(box, "textWorldCurrent", "", 56.0f, {0.5f, 0.0f}, {0.0f, 170.0f}, {800.0f, 90.0f});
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
    ui.btnRevive =
        Btn(box, "btnRevive", {0.5f, 1.0f}, {0.0f, -250.0f}, {520.0f, 150.0f}, kAdsColor, "Revive (video)", 52.0f);
    ui.btnReplay = Btn(box, "btnReplay", {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f}, kPlayColor, "Replay", 56.0f);
}

void BuildSettings(UIManager& ui, UIElement* root) {
    Image* panel = Overlay(root, "settingPanel");
    ui.settingPanel = panel;
    Image* box = Box(panel, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 820.0f}, kPanelColor);
    TextAt(box, "Title", "Settings", 72.0f, {0.5f, 0.0f}, {0.0f, 40.0f}, {760.0f, 110.0f});
    ui.btnSound = Toggle(box, "btnSound", "Sound", 190.0f, ui.soundOn, ui.soundOff);
    ui.btnMusic = Toggle(box, "btnMusic", "Music", 340.0f, ui.musicOn, ui.musicOff);
    ui.btnVibrate = Toggle(box, "btnVibrate", "Vibration", 490.0f, ui.vibrateOn, ui.vibrateOff);
    ui.btnCloseSetting =
        Btn(box, "btnCloseSetting", {0.5f, 1.0f}, {0.0f, -50.0f}, {420.0f, 130.0f}, kSideColor, "Close", 56.0f);
}

void BuildNotices(UIManager& ui, UIElement* root) {
    ui.NoticeNotEnoughPanel = Notice(root, "NoticeNotEnoughPanel", "NoticeNotEnoughText", "btnHideNoticeNotEnoughPanel",
                                     ui.NoticeNotEnoughText, ui.btnHideNoticeNotEnoughPanel, 380.0f);
    ui.btnAdsNotice = Btn(ui.NoticeNotEnoughPanel, "btnAdsNotice", {0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 130.0f},
                          kAdsColor, "Watch video", 48.0f, false);
    ui.notiPanel = Notice(root, "notiPanel", "notiText", "btnHideNotiPanel", ui.notiText, ui.btnHideNotiPanel, 240.0f);
    ui.noticeShop = Notice(root, "noticeShop", "textNoticeShop", "btnHideNoticeShop", ui.textNoticeShop,
                           ui.btnHideNoticeShop, 380.0f);
    ui.btnClaimNotice = Btn(ui.noticeShop, "btnClaimNotice", {0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 130.0f}, kAdsColor,
                            "Claim (video)", 48.0f, false);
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
    popIn->AddComponent<ButtonEffect>()->element = ui->settingPanel;
    BuildNotices(*ui, root);
    auto videoButton = [&](const char* name, Button* button) {
        auto* ads = scene.CreateObject(name, managerObject)->AddComponent<BtnAds>();
        ads->btnAds = button;
        return ads;
    };
    ui->adsNotice = videoButton("btnAdsNoticeVideo", ui->btnAdsNotice);
    ui->claimNotice = videoButton("btnClaimNoticeVideo", ui->btnClaimNotice);
    Image* helicopter = Overlay(root, "HelicoperPanel", kSkyColor);
    Label(helicopter, "Text", "Flying to the next world...", 60.0f);
    ui->HelicoperPanel = helicopter;
    BuildShop(scene, *ui);
    BuildProgress(scene, *ui);
    return ui;
}

} // namespace fw
