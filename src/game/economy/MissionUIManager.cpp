/*
 * Drives the missions panel: it loads the goal tables, checks the network date, fills the tabs and
 * keeps the badges current. Start binds the buttons and launches StartAsync, which copies both
 * goal tables, works out the usable rows and only then starts the date check. Counters, claim
 * flags, calendar day and last seen date all live in PlayerPrefs, so every view is rebuilt from
 * there. Goals are tracked by table position for their flags and by row id for their counters.
 * Opening a tab goes through ShowTab, which hides everything before the tab shows its own part.
 */
#include "game/economy/MissionUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITween.h"
#include "game/GameSeams.h"
#include "game/base/RepairDoorIndicatorUI.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/DailyRewardPiece.h"
#include "game/economy/MissionPiece.h"
#include "game/services/TimeClient.h"

#include <algorithm>

namespace fw {
namespace {

constexpr float kCloseSeconds = 0.2f;
constexpr float kFillStep = 0.05f;
constexpr float kBoardStep = 300.0f;
constexpr float kBoardEnd = 1100.0f;

void SetActive(UIElement* e, bool active) {
    if (e)
        e->SetActive(active);
}

void SetFill(Image* image, float fill) {
    if (image)
        image->SetFillAmount(fill);
}

int SlotCount(const std::vector<MissionPiece*>& slots) {
    return static_cast<int>(slots.size());
}

// Returns positions in the table, not row ids, so the result is only valid for the rows it was
// computed from. The first failed check gives the logged reason. With nine slots, the row at
// position 9 is left out even if its id and target are fine.
template <class Row>
std::vector<int> Usable(const std::vector<Row>& rows, int slots, int keyCount, int positions, const char* table,
                        bool log) {
    std::vector<int> out;
    for (int p = 0; p < static_cast<int>(rows.size()); ++p) {
        const Row& row = rows[p];
        std::string why;
        // Ids count from 1, so the last valid id equals the number of counters.
        if (row.id < 1 || row.id > keyCount)
            why = "its id " + std::to_string(row.id) + " names no counter";
        else if (!(row.amout > 0.0f))
            why = "its target is not above 0";
        else if (p >= slots)
            why = "the panel has no slot for it";
        else if (p >= positions)
            why = "the daily reset clears only the first " + std::to_string(positions) + " goals";
        if (why.empty())
            out.push_back(p);
        else if (log)
            Log::Warn(std::string("MissionUIManager: ") + table + " row " + std::to_string(p) + " is left out: " + why);
    }
    return out;
}

std::string CounterKey(int type, int rowId) {
    auto key = type == 1 ? Variable::MissionDailyKey(rowId) : Variable::AchievementKey(rowId);
    return key ? *key : std::string();
}

// True at the first goal that has reached its target and is not yet claimed. The flag is looked up
// by position and the counter by row id. An empty list gives false, so no badge shows before the
// tables are in.
template <class Row> bool Claimable(int type, const std::vector<Row>& rows, const std::vector<int>& usable) {
    for (int p : usable) {
        const Row& row = rows[p];
        if (PlayerPrefs::GetInt(MissionPiece::FlagKey(type, p), 0) != 0)
            continue;
        if (row.amout <= PlayerPrefs::GetFloat(CounterKey(type, row.id), 0.0f))
            return true;
    }
    return false;
}

} // namespace

const char* DateCheckName(DateCheck check) {
    switch (check) {
    case DateCheck::Pending:
        return "pending";
    case DateCheck::First:
        return "first";
    case DateCheck::Same:
        return "same";
    case DateCheck::New:
        return "new";
    case DateCheck::Earlier:
        return "earlier";
    case DateCheck::Failed:
        return "failed";
    }
    return "pending";
}

// Reading may also write: a stored day outside the range is clamped and saved, so 0 becomes 1 and
// 9 becomes 7. Callers can index the seven days with the result.
int MissionUIManager::CalendarDay() {
    int day = PlayerPrefs::GetInt(Variable::DayDailyReward, 1);
    if (day >= 1 && day <= kCalendarDays)
        return day;
    int fixed = std::clamp(day, 1, kCalendarDays);
    Log::Warn("MissionUIManager: stored calendar day " + std::to_string(day) + " is outside 1 to 7; it is now " +
              std::to_string(fixed));
    PlayerPrefs::SetInt(Variable::DayDailyReward, fixed);
    PlayerPrefs::Save();
    return fixed;
}

// Compares the network date with the last one saved and moves the saved state forward when a new
// day has begun. It touches only PlayerPrefs; refreshing the panel is left to DateCheckAsync.
DateCheck MissionUIManager::ApplyDateAnswer(const CivilDateTime& when) {
    const int stored = PlayerPrefs::GetInt(Variable::DayOfYear, 0);
    auto storeDate = [&] {
        PlayerPrefs::SetInt(Variable::DayOfYear, when.dayOfYear);
        PlayerPrefs::SetInt(Variable::YearDailyCheck, when.year);
    };
    // No usable date is stored, as on a first run. Today becomes the reference, without advancing
    // the calendar or clearing any goal. 366 is allowed for leap years.
    if (stored < 1 || stored > 366) {
        storeDate();
        PlayerPrefs::Save();
        return DateCheck::First;
    }
    // The year decides before the day does: after day 366 of one year, day 1 of the next is new,
    // not earlier. A save that holds a day but no year can only be compared by day, so any
    // different day counts as new.
    if (PlayerPrefs::HasKey(Variable::YearDailyCheck)) {
        const int year = PlayerPrefs::GetInt(Variable::YearDailyCheck, 0);
        if (when.year == year && when.dayOfYear == stored)
            return DateCheck::Same;
        if (when.year < year || (when.year == year && when.dayOfYear < stored)) {
            // A clock swung back and forth gains nothing: the earlier date is not stored.
            Log::Warn("MissionUIManager: the network time " + TimeClient::Format(when) +
                      " is before the day last seen; nothing changes");
            return DateCheck::Earlier;
        }
    } else if (when.dayOfYear == stored) {
        return DateCheck::Same;
    }
    // A new day, however many were skipped: the calendar moves on one day and the daily goals
    // start over, in the same save as the date.
    storeDate();
    const int day = CalendarDay();
    // After day 7 the calendar starts again at day 1, and the claim flags of both columns are
    // cleared so every reward can be earned again. On the other days these flags stay.
    if (day >= kCalendarDays) {
        PlayerPrefs::SetInt(Variable::DayDailyReward, 1);
        for (int d = 1; d <= kCalendarDays; ++d) {
            PlayerPrefs::SetInt(Variable::DailyRewardFree + std::to_string(d), 0);
            PlayerPrefs::SetInt(Variable::DailyRewardVIP + std::to_string(d), 0);
        }
    } else {
        PlayerPrefs::SetInt(Variable::DayDailyReward, day + 1);
    }
    // Clears each daily counter and the claim flag at the same position. No flag beyond the length
    // of this list is reset, which is why UsableDaily refuses goals past it.
    for (size_t k = 0; k < Variable::listMissionDaily.size(); ++k) {
        PlayerPrefs::SetFloat(Variable::listMissionDaily[k], 0.0f);
        PlayerPrefs::SetInt(Variable::DailyMission + std::to_string(k), 0);
    }
    PlayerPrefs::Save();
    return DateCheck::New;
}

std::vector<int> MissionUIManager::UsableDaily(const std::vector<DailyMissionData>& rows, int slots, bool log) {
    return Usable(rows, slots, static_cast<int>(Variable::listMissionDaily.size()),
                  static_cast<int>(Variable::listMissionDaily.size()), "daily mission", log);
}

// The daily reset does not touch achievements, so the slot count also stands in as the position
// limit and the last check in Usable never applies.
std::vector<int> MissionUIManager::UsableAchievements(const std::vector<AchievemonetsData>& rows, int slots, bool log) {
    return Usable(rows, slots, static_cast<int>(Variable::listAchievement.size()), slots, "achievement", log);
}

void MissionUIManager::Awake() {
    ins = this;
    FillSeams();
    inspect_.Field("MissionUIManager.isChangeDay", [this] { return isChangeDay; });
    inspect_.Field("MissionUIManager.dateCheck", [this] { return std::string(DateCheckName(dateCheck)); });
    inspect_.Call("MissionUIManager.SellectDailyMission", [this] { SellectDailyMission(); });
    inspect_.Call("MissionUIManager.SellectDailyReward", [this] { SellectDailyReward(); });
    inspect_.Call("MissionUIManager.SellectAchievement", [this] { SellectAchievement(); });
    inspect_.Call("MissionUIManager.CloseMission", [this] { CloseMission(); });
    inspect_.Call("MissionUIManager.CheckComplete", [this] { CheckComplete(); });
}

// Lets other code reach the panel without knowing this class: MissionManager, for one, calls
// checkMissionBadge after raising a counter. OnDestroy empties the slots again.
void MissionUIManager::FillSeams() {
    auto& s = GameSeams::Get();
    auto Fill = [this](auto& slot, auto handler) { seams_.Fill(slot, std::move(handler)); };
    Fill(s.sellectDailyMission, [this] { SellectDailyMission(); });
    Fill(s.checkMissionBadge, [this] { CheckComplete(); });
}

void MissionUIManager::Start() {
    // Old listeners are removed first, so a press runs its handler once. The Ref guards against a
    // press after this manager has gone.
    auto bind = [this](Button* button, void (MissionUIManager::*handler)()) {
        if (!button)
            return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = Ref<MissionUIManager>(this), handler] {
            if (self)
                (self.Get()->*handler)();
        });
    };
    bind(btnDailyMission, &MissionUIManager::SellectDailyMission);
    bind(btnAchievement, &MissionUIManager::SellectAchievement);
    bind(btnCloseMission, &MissionUIManager::CloseMission);
    bind(btnDailyReward, &MissionUIManager::SellectDailyReward);
    StartAsync();
}

void MissionUIManager::OnDestroy() {
    inspect_.Clear();
    // If another manager has taken over ins, its pointer must survive the destruction of this one.
    if (ins != this)
        return;
    ins = nullptr;
    seams_.Empty();
}

Task<> MissionUIManager::StartAsync() {
    // The manager can be destroyed while a load is pending, so self is tested after every wait
    // before a member is touched.
    Ref<MissionUIManager> self(this);
    // A table that does not load leaves its tab empty; the others go on.
    try {
        const auto* rows = co_await DailyMissionStats::GetListData();
        if (self)
            dailyMissionDatas = *rows;
    } catch (const TaskError& e) {
        Log::Error(std::string("MissionUIManager: the daily mission table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    try {
        const auto* rows = co_await AchievementsStats::GetListData();
        if (self)
            listAchievemonetsData = *rows;
    } catch (const TaskError& e) {
        Log::Error(std::string("MissionUIManager: the achievement table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    // Needs both the copied tables and the number of slots, and must come before CheckComplete,
    // which looks only at usable rows. The warnings for skipped rows are logged here, once per
    // start.
    usableDaily_ = UsableDaily(dailyMissionDatas, SlotCount(listMission), true);
    usableAchievements_ = UsableAchievements(listAchievemonetsData, SlotCount(listMission), true);
    tablesLoaded_ = true;
    CheckComplete();
    // Not awaited, so an open tab is filled below without waiting for the network.
    DateCheckAsync();
    // A tab opened while the tables loaded is filled now.
    if (missionPanel && missionPanel->activeInHierarchy()) {
        // The highlight tells which tab is open. The rewards tab is left alone because
        // LoadCalendar waits for its own table.
        if (listBgSelect.size() > 2 && listBgSelect[2] && listBgSelect[2]->activeSelf())
            SellectAchievement();
        else if (!(dailyRewardPanel && dailyRewardPanel->activeSelf()))
            SellectDailyMission();
    }
}

Task<> MissionUIManager::DateCheckAsync() {
    Ref<MissionUIManager> self(this);
    CivilDateTime when;
    try {
        when = co_await TimeClient::Fetch();
    } catch (const TaskError& e) {
        // An answer for a scene that has gone changes nothing.
        if (!self)
            co_return;
        Log::Warn(std::string("MissionUIManager: no network time (") + e.what() + "); the day stays as it is");
        // From now on the daily and rewards tabs show the offline notice instead of their content.
        // Achievements do not depend on the date, and their tab does not test this value.
        dateCheck = DateCheck::Failed;
        SetActive(NoInternetPanel, true);
        for (MissionPiece* slot : listMission)
            SetActive(slot->entry, false);
        co_return;
    }
    if (!self)
        co_return;
    dateCheck = ApplyDateAnswer(when);
    isChangeDay = dateCheck == DateCheck::New;
    // The reset has just set the daily counters to 0, so the badges and an open daily tab would
    // otherwise show yesterday's progress.
    if (isChangeDay) {
        CheckComplete();
        if (missionPanel && missionPanel->activeInHierarchy() && listBgSelect.size() > 0 && listBgSelect[0] &&
            listBgSelect[0]->activeSelf())
            SellectDailyMission();
    }
}

// Works from saved counters and flags alone, so it can be called after any change to them, whether
// the panel is open or not. The HUD badge shows when either tab has something to claim.
void MissionUIManager::CheckComplete() {
    bool daily = Claimable(1, dailyMissionDatas, usableDaily_);
    bool achievement = Claimable(2, listAchievemonetsData, usableAchievements_);
    SetActive(notiIconDailyMission, daily);
    SetActive(notiIconAchievement, achievement);
    SetActive(notiIconMission, daily || achievement);
}

// Leaves only the chosen highlight on, with every content area hidden. The caller must then show
// what belongs to its tab.
void MissionUIManager::ShowTab(int tab) {
    // Reopened while closing: the close is called off, so the panel comes back whole.
    if (content) {
        Tweens::Kill(content);
        content->localScale = glm::vec3(1.0f);
    }
    SetActive(dailyRewardPanel, false);
    SetActive(NoInternetPanel, false);
    for (MissionPiece* slot : listMission)
        SetActive(slot->entry, false);
    for (int i = 0; i < static_cast<int>(listBgSelect.size()); ++i)
        SetActive(listBgSelect[i], i == tab);
}

// Finished goals come first, then those in progress, each group in table order; claimed ones are
// left out. If position 0 is in progress, 1 and 3 are finished and 2 is claimed, the slots show 1,
// 3, 0. Slots left over are hidden.
template <class Row>
void MissionUIManager::FillEntries(int type, const std::vector<Row>& rows, const std::vector<int>& usable) {
    int s = 0;
    auto place = [&](int p) {
        if (s >= SlotCount(listMission))
            return;
        const Row& row = rows[p];
        MissionPiece* slot = listMission[s++];
        SetActive(slot->entry, true);
        slot->type = type;
        // The table position, not the slot number, because Claim builds the flag key from it and
        // the sorting moves goals between slots.
        slot->id = p;
        slot->coin = row.coin;
        slot->gem = row.gem;
        slot->LoadData(type, row.id, row.text, row.amout, row.coin, row.gem);
    };
    std::vector<int> inProgress;
    for (int p : usable) {
        const Row& row = rows[p];
        if (PlayerPrefs::GetInt(MissionPiece::FlagKey(type, p), 0) != 0)
            continue;
        if (row.amout <= PlayerPrefs::GetFloat(CounterKey(type, row.id), 0.0f))
            place(p);
        else
            inProgress.push_back(p);
    }
    for (int p : inProgress)
        place(p);
    for (; s < SlotCount(listMission); ++s)
        SetActive(listMission[s]->entry, false);
}

// Daily goals depend on the date for their reset, so after a failed check the notice is shown in
// their place.
void MissionUIManager::SellectDailyMission() {
    ShowTab(0);
    if (dateCheck == DateCheck::Failed) {
        SetActive(NoInternetPanel, true);
        return;
    }
    FillEntries(1, dailyMissionDatas, usableDaily_);
}

void MissionUIManager::SellectAchievement() {
    ShowTab(2);
    FillEntries(2, listAchievemonetsData, usableAchievements_);
}

void MissionUIManager::SellectDailyReward() {
    ShowTab(1);
    if (dateCheck == DateCheck::Failed) {
        SetActive(NoInternetPanel, true);
        return;
    }
    SetActive(dailyRewardPanel, true);
    LoadCalendar();
}

// Fills the calendar for the saved day. If the table fails to load, rows stays null and counts as
// empty, so every day row is hidden while the connectors and icons are still updated.
Task<> MissionUIManager::LoadCalendar() {
    Ref<MissionUIManager> self(this);
    const std::vector<DailyRewardData>* rows = nullptr;
    try {
        rows = co_await DailyRewardStats::GetListData();
    } catch (const TaskError& e) {
        Log::Error(std::string("MissionUIManager: the daily reward table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    const int a = CalendarDay();
    // Reopening the tab would otherwise leave two scrolls moving the same board. The 1340 high
    // panel has room for four whole days of 300, so scrolling is needed only from day 5.
    StopRoutine(scrollCor_);
    if (a > 4 && rectTransformBoard)
        scrollCor_ = StartRoutine(ScrollBoardCor());
    // Connectors before the current day are set at once. Bottom a - 2 and top a - 1 are left at 0
    // because CurrentDayCor fills them step by step. A list shorter than seven yields null, which
    // SetFill skips.
    for (int i = 0; i < kCalendarDays; ++i) {
        Image* top = i < static_cast<int>(listTopSlider.size()) ? listTopSlider[i] : nullptr;
        Image* bottom = i < static_cast<int>(listBottomSlider.size()) ? listBottomSlider[i] : nullptr;
        if (i < a - 2) {
            SetFill(top, i == 0 ? 0.0f : 1.0f);
            SetFill(bottom, 1.0f);
        } else if (i == a - 2) {
            SetFill(top, i == 0 ? 0.0f : 1.0f);
            SetFill(bottom, 0.0f);
        } else {
            SetFill(top, 0.0f);
            SetFill(bottom, 0.0f);
        }
    }
    StopRoutine(dayCor_);
    dayCor_ = StartRoutine(CurrentDayCor(a));

    const int pieces = static_cast<int>(listOfDailyRewardPiece.size());
    const int rowCount = rows ? static_cast<int>(rows->size()) : 0;
    if (rowCount < pieces)
        Log::Warn("MissionUIManager: the daily reward table has " + std::to_string(rowCount) + " rows for " +
                  std::to_string(pieces) + " days; the days without a row are hidden");
    for (int j = 0; j < pieces; ++j) {
        DailyRewardPiece* piece = listOfDailyRewardPiece[j];
        if (j >= rowCount) {
            SetActive(piece->piece, false);
            continue;
        }
        const DailyRewardData& row = (*rows)[j];
        SetActive(piece->piece, true);
        // Stays 0 when the day pays gems. Otherwise it becomes the gun for the VIP column,
        // provided the row lists one and the weapon table knows it.
        int gun = 0;
        if (row.gem <= 0.0f && !row.gun.empty()) {
            const int stored = PlayerPrefs::GetInt(Variable::GunRewardDaily, -1);
            // The drawn gun is saved and used again while it is on the day's list, so reopening
            // the calendar does not offer a different one each time.
            if (std::find(row.gun.begin(), row.gun.end(), stored) != row.gun.end()) {
                gun = stored;
            } else {
                // -1 means that nothing has been drawn yet, which is normal and needs no warning.
                if (stored != -1)
                    Log::Warn("MissionUIManager: the stored reward gun " + std::to_string(stored) +
                              " is not on day " + std::to_string(row.day) + "'s list; another is drawn");
                gun = row.gun[Random::Range(0, static_cast<int>(row.gun.size()))];
                PlayerPrefs::SetInt(Variable::GunRewardDaily, gun);
                PlayerPrefs::Save();
            }
        }
        if (row.gem <= 0.0f && gun > 0) {
            const ItemGunData* item = nullptr;
            try {
                // A failed lookup and an unknown gun both leave item null and end with gun 0, so
                // one bad row does not stop the remaining days from loading. This wait sits inside
                // the loop, so self has to be tested on each pass.
                item = co_await ItemGunStats::GetData(gun);
            } catch (const TaskError&) {
            }
            if (!self)
                co_return;
            if (!item) {
                Log::Warn("MissionUIManager: day " + std::to_string(row.day) + "'s reward gun " +
                          std::to_string(gun) + " is not in the weapon table; its VIP column pays nothing");
                gun = 0;
            }
        } else if (row.gem <= 0.0f) {
            Log::Warn("MissionUIManager: day " + std::to_string(row.day) +
                      " pays a gun but lists none; its VIP column pays nothing");
        }
        // The first argument is true for days up to the current one: with a = 3, days 1 to 3 pass
        // true and days 4 to 7 false. It goes by the day in the row, not by the loop index.
        piece->LoadData(row.day <= a, row.coin, row.gem, gun, row.day);
    }
}

// Moves one day's height per frame until the end is reached. From 0 it passes 300, 600 and 900 and
// stops at 1200, the first step not below 1100. A board already there does not move.
Routine MissionUIManager::ScrollBoardCor() {
    while (rectTransformBoard && rectTransformBoard->anchoredPosition.y < kBoardEnd) {
        rectTransformBoard->anchoredPosition.y += kBoardStep;
        co_await NextFrame();
    }
}

// Plays the arrival at day a in a fixed order: the two connector halves, the icon growing, the
// highlight and the piece's new state, then the icon shrinking back.
Routine MissionUIManager::CurrentDayCor(int a) {
    // Returns true while another frame is needed. A missing or full bar returns false at once, so
    // the loops below end. At 0.05 a frame, an empty bar takes about 20 frames.
    auto fillUp = [](Image* image) -> bool {
        if (!image || image->fillAmount() >= 1.0f)
            return false;
        image->SetFillAmount(std::min(1.0f, image->fillAmount() + kFillStep));
        return image->fillAmount() < 1.0f;
    };
    // Day 1 has no connector to fill, and a - 2 would be a negative index.
    if (a > 1) {
        Image* bottom = a - 2 < static_cast<int>(listBottomSlider.size()) ? listBottomSlider[a - 2] : nullptr;
        while (fillUp(bottom))
            co_await NextFrame();
        Image* top = a - 1 < static_cast<int>(listTopSlider.size()) ? listTopSlider[a - 1] : nullptr;
        while (fillUp(top))
            co_await NextFrame();
    }
    UIElement* icon = a - 1 < static_cast<int>(listDayIcon.size()) ? listDayIcon[a - 1] : nullptr;
    if (icon) {
        UITween::Scale(*icon, glm::vec3(1.5f), 0.4f).SetEase(Ease::InOutSine);
        // Matches the length of the scale tween, so the highlight appears when the icon has
        // reached full size.
        co_await Wait(0.4);
    }
    if (a - 1 < static_cast<int>(listEfxNextDay.size()))
        SetActive(listEfxNextDay[a - 1], true);
    if (a - 1 < static_cast<int>(listOfDailyRewardPiece.size()))
        listOfDailyRewardPiece[a - 1]->StateDay(1);
    if (icon)
        UITween::Scale(*icon, glm::vec3(1.0f), 0.1f);
}

// The panel is switched off only after the content has shrunk, and the scale is then set back to 1
// so the next opening starts at full size. Without content there is nothing to animate and the
// panel closes at once.
void MissionUIManager::CloseMission() {
    if (content) {
        Tweens::Kill(content);
        UITween::Scale(*content, glm::vec3(0.0f), kCloseSeconds)
            .SetEase(Ease::InOutSine)
            .OnComplete([panel = missionPanel, c = content] {
                if (panel)
                    panel->SetActive(false);
                c->localScale = glm::vec3(1.0f);
            });
    } else {
        SetActive(missionPanel, false);
    }
    // Runs right away in both cases, without waiting for the closing tween.
    if (RepairDoorIndicatorUI::ins)
        RepairDoorIndicatorUI::ins->SetActiveAllIndicator(true);
}

} // namespace fw
