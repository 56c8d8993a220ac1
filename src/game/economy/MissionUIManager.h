#pragma once

#include "engine/clock/LocalClock.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/data/Records.h"
#include "game/SeamFills.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Button;
class DailyRewardPiece;
class Image;
class MissionPiece;
class UIElement;

// What the date check of this scene found.
enum class DateCheck { Pending, First, Same, New, Earlier, Failed };
const char* DateCheckName(DateCheck check);

// The missions panel of the normal-mode HUD: daily missions, the seven-day
// reward calendar and achievements. The day changes only on the network time's
// word; a new day is applied to the store the moment it is found, in the same
// save as the date, so a scene left before a tab was opened loses nothing.
class MissionUIManager : public Component {
public:
    inline static MissionUIManager* ins = nullptr;
    static constexpr int kCalendarDays = 7;

    std::vector<DailyMissionData> dailyMissionDatas;
    std::vector<AchievemonetsData> listAchievemonetsData;
    std::vector<DailyRewardData> dailyRewardDatas;

    // Scene references, set by the panel builder.
    UIElement* missionPanel = nullptr; // the HUD's panel object
    UIElement* content = nullptr;      // its first child, shrunk on close
    std::vector<MissionPiece*> listMission;
    std::vector<Image*> listBgSelect;
    Button* btnDailyMission = nullptr;
    Button* btnDailyReward = nullptr;
    Button* btnAchievement = nullptr;
    Button* btnCloseMission = nullptr;
    UIElement* NoInternetPanel = nullptr;
    UIElement* dailyRewardPanel = nullptr;
    UIElement* notiIconMission = nullptr;
    UIElement* notiIconDailyMission = nullptr;
    UIElement* notiIconAchievement = nullptr;
    std::vector<DailyRewardPiece*> listOfDailyRewardPiece;
    std::vector<Image*> listTopSlider;
    std::vector<Image*> listBottomSlider;
    std::vector<UIElement*> listDayIcon;
    std::vector<UIElement*> listEfxNextDay;
    UIElement* rectTransformBoard = nullptr;

    bool isChangeDay = false;
    DateCheck dateCheck = DateCheck::Pending;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SellectDailyMission();
    void SellectDailyReward();
    void SellectAchievement();
    void CloseMission();
    void CheckComplete();

    // The store's side of the date check, for a well-formed answer: classifies it
    // against the stored date and, for a later day, applies the new day in one save.
    static DateCheck ApplyDateAnswer(const CivilDateTime& when);
    // "DayDailyReward" within 1 to 7; a stored value outside is clamped, logged and stored back.
    static int CalendarDay();
    // The goals a tab shows: position in its table and row, the bad rows left out (logged once per load).
    static std::vector<int> UsableDaily(const std::vector<DailyMissionData>& rows, int slots, bool log);
    static std::vector<int> UsableAchievements(const std::vector<AchievemonetsData>& rows, int slots, bool log);

private:
    Task<> StartAsync();
    Task<> DateCheckAsync();
    void ShowTab(int tab);
    template <class Row>
    void FillEntries(int type, const std::vector<Row>& rows, const std::vector<int>& usable);
    Task<> LoadCalendar();
    Routine ScrollBoardCor();
    Routine CurrentDayCor(int day);
    void FillSeams();

    std::vector<int> usableDaily_;
    std::vector<int> usableAchievements_;
    bool tablesLoaded_ = false;
    RoutineHandle dayCor_;
    RoutineHandle scrollCor_;
    SeamFills seams_;
    InspectRegistrations inspect_;
};

} // namespace fw
