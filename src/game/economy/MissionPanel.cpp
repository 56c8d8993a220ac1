/*
 * Builds the widgets of the missions panel and passes them to MissionUIManager and its goal and
 * day pieces through their public pointers and lists. BuildMissionPanel creates the manager first,
 * then the backdrop, the box, the tabs and the badges, and then lets BuildGoals and BuildCalendar
 * append the slots and the days. The manager later addresses those lists by index, so the order in
 * which widgets are pushed here matters as much as their layout. Texts that depend on tables or
 * saved counters start empty and are filled when a tab is opened.
 */
#include "game/economy/MissionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "game/economy/DailyRewardPiece.h"
#include "game/economy/MissionPiece.h"
#include "game/economy/MissionUIManager.h"
#include "game/ui/HudKit.h"
#include "game/ui/UIManager.h"

#include <string>

namespace fw {
namespace {

const glm::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 kPanelColor{0.11f, 0.13f, 0.18f, 0.97f};
const glm::vec4 kSlotColor{0.18f, 0.21f, 0.28f, 1.0f};
const glm::vec4 kTabColor{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kSelectColor{1.0f, 0.85f, 0.2f, 0.45f};
const glm::vec4 kClaimColor{0.2f, 0.75f, 0.3f, 1.0f};
const glm::vec4 kCloseColor{0.55f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kBadgeColor{0.9f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kBarBack{0.0f, 0.0f, 0.0f, 0.4f};
const glm::vec4 kBarColor{0.3f, 0.8f, 0.35f, 1.0f};
const glm::vec4 kLockColor{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kVipColor{0.6f, 0.3f, 0.85f, 1.0f};

// Both goal tabs share these slots, and a table row at position 9 or later is left out for want of
// one. Slot 8 ends at 8 * 148 + 140 = 1324, just inside the 1340 high list, so a tenth slot needs
// a new layout.
constexpr int kSlots = 9;
// The distance from one day to the next. MissionUIManager scrolls the board in steps of the same
// 300, so a change here must be matched by kBoardStep there. Seven days make the board 2100 high
// inside a 1340 high panel.
constexpr float kDayHeight = 300.0f;

using hud::Box;
using hud::Put;


Text* Words(UIElement* parent, const std::string& name, const std::string& text, float fontSize, glm::vec2 anchor,
            glm::vec2 pos, glm::vec2 size, TextAlign align = TextAlign::MiddleCenter) {
    auto* t = Put<Text>(parent, name, anchor, pos, size);
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->shadow = true;
    return t;
}

// An empty caption adds no Text child; otherwise the label stretches over the whole button.
Button* Btn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const glm::vec4& color, const std::string& caption, float fontSize, bool active = true) {
    auto* b = Put<Button>(parent, name, anchor, pos, size, active);
    b->SetColor(color);
    if (!caption.empty()) {
        auto* t = b->AddChild<Text>("Text");
        t->Stretch();
        t->text = caption;
        t->fontSize = fontSize;
        t->shadow = true;
    }
    return b;
}

// Starts hidden; CheckComplete shows it once a goal of its kind can be claimed.
Image* Badge(UIElement* parent, const std::string& name) {
    return Box(parent, name, {1.0f, 0.0f}, {6.0f, -6.0f}, {44.0f, 44.0f}, kBadgeColor, false, false);
}

// One face of a goal slot: the same names on both faces, as the game keeps them.
void Face(MissionPiece& piece, UIElement* face, int s, bool claimable) {
    // Called twice per slot, so each list of the piece ends up with two entries: index 0 on the
    // complete face, index 1 on the incomplete one. MissionPiece writes the same values to both
    // and shows one face at a time.
    const std::string n = std::to_string(s);
    piece.textMission.push_back(
        Words(face, "textMission" + n, "", 40.0f, {0.0f, 0.0f}, {30.0f, 14.0f}, {560.0f, 60.0f}, TextAlign::MiddleLeft));
    Image* back = Box(face, "sliderBack" + n, {0.0f, 1.0f}, {30.0f, -20.0f}, {460.0f, 36.0f}, kBarBack, true, false);
    // A child of the dark back bar with the same size, so a fill of 1 covers it completely.
    Image* bar = Box(back, "sliderProgress" + n, {0.0f, 0.5f}, {0.0f, 0.0f}, {460.0f, 36.0f}, kBarColor, true, false);
    piece.sliderProgress.push_back(bar);
    piece.textProgress.push_back(Words(face, "textProgress" + n, "", 32.0f, {0.0f, 1.0f}, {500.0f, -14.0f},
                                       {160.0f, 48.0f}, TextAlign::MiddleLeft));
    // The coin and the gem icon share one position. LoadData shows one and hides the other,
    // depending on which currency the goal pays.
    Image* coinIcon =
        Box(face, "coinIcon" + n, {1.0f, 0.0f}, {-190.0f, 20.0f}, {56.0f, 56.0f}, glm::vec4(1.0f), true, false);
    coinIcon->sprite = "coin";
    Image* gemIcon =
        Box(face, "gemIcon" + n, {1.0f, 0.0f}, {-190.0f, 20.0f}, {56.0f, 56.0f}, glm::vec4(1.0f), false, false);
    gemIcon->sprite = "gem";
    piece.coinIcon.push_back(coinIcon);
    piece.gemIcon.push_back(gemIcon);
    piece.textCountReward.push_back(Words(face, "textCountReward" + n, "", 36.0f, {1.0f, 0.0f}, {-30.0f, 20.0f},
                                          {150.0f, 56.0f}, TextAlign::MiddleLeft));
    // Only the complete face gets a button, so an unfinished goal offers nothing to press and
    // btnClaim is assigned once per slot.
    if (claimable)
        piece.btnClaim = Btn(face, "btnClaim" + n, {1.0f, 1.0f}, {-24.0f, -16.0f}, {200.0f, 80.0f}, kClaimColor,
                             "Claim", 38.0f);
}

void BuildGoals(Scene& scene, GameObject* owner, MissionUIManager& m, UIElement* box) {
    UIElement* list = Put<UIElement>(box, "listMission", {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 1340.0f});
    for (int s = 0; s < kSlots; ++s) {
        const std::string n = std::to_string(s);
        // The component lives on an object under the manager, not on the slot's widget, so hiding
        // the entry does not deactivate the piece.
        auto* piece = scene.CreateObject("MissionPiece" + n, owner)->AddComponent<MissionPiece>();
        // Slots are 140 high and 148 apart, which leaves a gap of 8: slot 3 sits at 444. They
        // start hidden until FillEntries gives them a goal.
        Image* entry = Box(list, "mission" + n, {0.5f, 0.0f}, {0.0f, s * 148.0f}, {880.0f, 140.0f}, kSlotColor, false);
        piece->entry = entry;
        piece->InforMissionComplete = Put<UIElement>(entry, "InforMissionComplete" + n, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                     {880.0f, 140.0f}, false);
        piece->InforMissionUnComplete = Put<UIElement>(entry, "InforMissionUnComplete" + n, {0.5f, 0.5f},
                                                       {0.0f, 0.0f}, {880.0f, 140.0f});
        Face(*piece, piece->InforMissionComplete, s, true);
        Face(*piece, piece->InforMissionUnComplete, s, false);
        m.listMission.push_back(piece);
    }
}

void BuildCalendar(Scene& scene, GameObject* owner, MissionUIManager& m, UIElement* box) {
    // Covers the same area as the goal list, so the two must not show together; ShowTab hides both
    // before a tab brings up its own.
    Image* panel = Box(box, "dailyRewardPanel", {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 1340.0f}, kPanelColor, false);
    m.dailyRewardPanel = panel;
    // Day 1 at the bottom; the board slides down to bring the later days into view.
    UIElement* board =
        Put<UIElement>(panel, "rectTransformBoard", {0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, kDayHeight * 7.0f});
    m.rectTransformBoard = board;
    for (int d = 1; d <= MissionUIManager::kCalendarDays; ++d) {
        const std::string n = std::to_string(d);
        // Measured from the board's bottom edge, where negative values go up: day 1 is at 0, day 3
        // at -600.
        const float y = -(d - 1) * kDayHeight;
        auto* piece = scene.CreateObject("DailyRewardPiece" + n, owner)->AddComponent<DailyRewardPiece>();
        // A 260 high row in a 300 high cell leaves 40 between neighbouring days, and the shift of
        // 60 to the right makes room for the connector.
        Image* row = Box(board, "day" + n, {0.5f, 1.0f}, {60.0f, y - 20.0f}, {760.0f, 260.0f}, kSlotColor);
        piece->piece = row;
        piece->textDay = Words(row, "textDay" + n, n, 44.0f, {0.0f, 0.0f}, {10.0f, 10.0f}, {200.0f, 60.0f},
                               TextAlign::MiddleLeft);
        piece->textAmoutFree =
            Words(row, "textAmoutFree" + n, "", 40.0f, {0.0f, 1.0f}, {40.0f, -110.0f}, {300.0f, 60.0f});
        // Both claim buttons start hidden and both covers start shown, so no day can be pressed
        // before its piece has been loaded.
        piece->btnFree = Btn(row, "btnFree" + n, {0.0f, 1.0f}, {40.0f, -20.0f}, {300.0f, 80.0f}, kClaimColor,
                             "Free", 36.0f, false);
        piece->imgRewardVIP =
            Box(row, "imgRewardVIP" + n, {1.0f, 1.0f}, {-280.0f, -110.0f}, {60.0f, 60.0f}, glm::vec4(1.0f), true, false);
        piece->textAmoutVIP =
            Words(row, "textAmoutVIP" + n, "", 40.0f, {1.0f, 1.0f}, {-40.0f, -110.0f}, {220.0f, 60.0f});
        piece->btnVIP =
            Btn(row, "btnVIP" + n, {1.0f, 1.0f}, {-40.0f, -20.0f}, {300.0f, 80.0f}, kVipColor, "VIP", 36.0f, false);
        piece->bgActiveFREE =
            Box(row, "bgActiveFREE" + n, {0.0f, 1.0f}, {30.0f, -10.0f}, {320.0f, 190.0f}, kLockColor, true, false);
        piece->bgActiveVIP =
            Box(row, "bgActiveVIP" + n, {1.0f, 1.0f}, {-30.0f, -10.0f}, {320.0f, 190.0f}, kLockColor, true, false);
        piece->lastDayImg =
            Box(row, "lastDayImg" + n, {0.5f, 0.0f}, {0.0f, 10.0f}, {60.0f, 60.0f}, kBarColor, false, false);
        piece->currentDayImg =
            Box(row, "currentDayImg" + n, {0.5f, 0.0f}, {0.0f, 10.0f}, {60.0f, 60.0f}, kSelectColor, false, false);
        m.listOfDailyRewardPiece.push_back(piece);

        // The connector on the left: its lower half joins the day before, its upper half the next.
        Image* bottom = Box(board, "bottomSlider" + n, {0.0f, 1.0f}, {40.0f, y}, {16.0f, kDayHeight * 0.5f},
                            kBarColor, true, false);
        // LoadCalendar and CurrentDayCor draw the progress line through the fill amount alone, so
        // both halves start at 0. For day 2 they sit at -300 and -450, exactly one 150 high half
        // apart.
        bottom->fillMethod = FillMethod::Vertical;
        bottom->SetFillAmount(0.0f);
        Image* top = Box(board, "topSlider" + n, {0.0f, 1.0f}, {40.0f, y - kDayHeight * 0.5f},
                         {16.0f, kDayHeight * 0.5f}, kBarColor, true, false);
        top->fillMethod = FillMethod::Vertical;
        top->SetFillAmount(0.0f);
        // These lists count from 0 while days count from 1, so day d is at index d - 1. All of
        // them must grow once per pass, or a day's line, icon and row would no longer match.
        m.listBottomSlider.push_back(bottom);
        m.listTopSlider.push_back(top);
        Image* icon = Box(board, "dayIcon" + n, {0.0f, 1.0f}, {20.0f, y - kDayHeight * 0.5f + 28.0f},
                          {56.0f, 56.0f}, kTabColor, true, false);
        m.listDayIcon.push_back(icon);
        // A child of the icon, so it grows and shrinks with it when the current day is animated.
        m.listEfxNextDay.push_back(Box(icon, "efxNextDay" + n, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f},
                                       kSelectColor, false, false));
    }
}

} // namespace

// Returns a manager even when the HUD has no missionPanel. None of its widget pointers is set
// then, and the manager's own show and hide helpers skip null widgets.
MissionUIManager* BuildMissionPanel(Scene& scene, UIManager& hud) {
    GameObject* owner = scene.CreateObject("MissionUIManager");
    auto* m = owner->AddComponent<MissionUIManager>();
    UIElement* panel = hud.missionPanel;
    if (!panel)
        return m;
    m->missionPanel = panel;
    // The content is the panel's first child, on a backdrop that keeps the pointer from the HUD.
    Image* content = panel->AddChild<Image>("missionContent");
    content->Stretch();
    content->SetColor(kDimColor);
    content->SetAsFirstSibling();
    // The manager scales this content when closing and switches missionPanel itself on and off, so
    // the two pointers are not interchangeable.
    m->content = content;
    Image* box = Box(content, "missionBox", {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 1640.0f}, kPanelColor);
    const glm::vec2 tab{290.0f, 120.0f};
    // Highlights are pushed in call order and ShowTab compares their position with 0 for daily, 1
    // for rewards and 2 for achievements. The index argument only names the highlight and lights
    // the first one, so the three calls below must stay in this order.
    auto makeTab = [&](const char* name, const char* caption, float x, int index) {
        Button* b = Btn(box, name, {0.5f, 0.0f}, {x, 110.0f}, tab, kTabColor, caption, 36.0f);
        Image* select = Box(b, "bgSelect" + std::to_string(index), {0.5f, 0.5f}, {0.0f, 0.0f}, tab, kSelectColor,
                            index == 0, false);
        m->listBgSelect.push_back(select);
        return b;
    };
    m->btnDailyMission = makeTab("btnDailyMission", "Daily", -300.0f, 0);
    m->btnDailyReward = makeTab("btnDailyReward", "Rewards", 0.0f, 1);
    m->btnAchievement = makeTab("btnAchievement", "Achievements", 300.0f, 2);
    m->notiIconDailyMission = Badge(m->btnDailyMission, "notiIconDailyMission");
    m->notiIconAchievement = Badge(m->btnAchievement, "notiIconAchievement");
    m->btnCloseMission =
        hud::CloseBtn(box, "btnCloseMission", {1.0f, 0.0f}, {-20.0f, 10.0f}, 90.0f);
    UIControls::RegisterPanel(panel, nullptr, m->btnCloseMission);
    // This badge hangs on the HUD's own button, outside the panel, so it can show while the panel
    // is closed.
    if (hud.btnMission)
        m->notiIconMission = Badge(hud.btnMission, "notiIconMission");

    BuildGoals(scene, owner, *m, box);
    BuildCalendar(scene, owner, *m, box);
    // Stands in for the goals or the calendar when the date check has failed.
    Image* offline = Box(box, "NoInternetPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 400.0f}, kSlotColor, false);
    Words(offline, "Text", "No internet connection", 52.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 300.0f});
    m->NoInternetPanel = offline;
    return m;
}

} // namespace fw
