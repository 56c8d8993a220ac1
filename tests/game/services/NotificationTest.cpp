/*
 * Drives the reminder notifications through the real schedule and save, starting them either
 * directly from a component or through the services that the fixture creates. Expected fire times
 * are computed from the same hour table the component uses, then pinned at both ends by literal
 * dates. The message test depends on replaying one random seed, so the draws must happen in the
 * same order in the test and in the component. The last test swaps the in-memory save for a file,
 * because the list command opens the save by path.
 */
#include "ServicesFixture.h"

#include "app/Cli.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "game/services/MobileNotification.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/SaveDatabase.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace fw;

namespace {

// Order matters: a draw of 1 to 3 picks the entry at that number minus one, so a draw of 3 means
// the third pair.
const std::vector<std::pair<std::string, std::string>> kMessages = {
    {"Let's those monster taste some Freedom, Play now!!!🔫", "Rattatatata!!!"},
    {"Why shoot?", "When you can hire someone to do it for you 🤵"},
    {"Wake Up!", "We've got some monster to burn🔥"},
};

class NotificationTest : public ServicesTest {
protected:
    // One frame is run after the component is added, so that its start-up has happened before the
    // schedule is read.
    void StartReminders() {
        GameObject* o = SceneManager::GetActiveScene().CreateObject("MobileNotification");
        o->AddComponent<MobileNotification>();
        harness->Frames(1);
    }
    static std::vector<std::string> FireTimes() {
        std::vector<std::string> out;
        for (const auto& r : NotificationSchedule::Pending()) out.push_back(r.fireTime);
        return out;
    }
    // Adds the hour offsets to the start in whole seconds, so crossing a day, month or year needs
    // no special case. The text must be a valid ISO time, since the parse result is dereferenced
    // unchecked.
    static std::vector<std::string> HoursFrom(const char* iso) {
        const int64_t start = LocalClock::ToCivilSeconds(*LocalClock::ParseIso(iso));
        std::vector<std::string> out;
        for (int h : MobileNotification::kHours) out.push_back(LocalClock::FromCivilSeconds(start + h * 3600).ToIso());
        return out;
    }
};

} // namespace

TEST_F(NotificationTest, NineRemindersAtTheirHoursOnTheChannel) {
    StartReminders();
    EXPECT_EQ(FireTimes(), HoursFrom("2026-12-22T10:00:00"));
    // The first reminder is 23 hours after the 10:00 start, the last 672 hours, which is 28 days
    // and lands in the next year.
    EXPECT_EQ(FireTimes().front(), "2026-12-23T09:00:00");
    EXPECT_EQ(FireTimes().back(), "2027-01-19T10:00:00");
    EXPECT_EQ(Inspect::ReadField("MobileNotification.pending"), nlohmann::json(9));
    for (const auto& r : NotificationSchedule::Pending()) EXPECT_EQ(r.channel, "channel_id");
    auto channels = NotificationSchedule::Channels(SaveDatabase::Get());
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Notifications Channel");
    EXPECT_EQ(channels[0].importance, 3);
    EXPECT_EQ(channels[0].description, "Reminder notifications");
}

TEST_F(NotificationTest, EachReminderDrawsItsOwnMessage) {
    Random::InitState(11);
    std::vector<std::pair<std::string, std::string>> expected;
    for (size_t i = 0; i < MobileNotification::kHours.size(); ++i)
        expected.push_back(kMessages[static_cast<size_t>(Random::RangeInclusive(1, 3) - 1)]);
    ASSERT_GT(std::set(expected.begin(), expected.end()).size(), 1u) << "pick a seed that mixes the messages";
    // Seeding again rewinds the generator, so the component meets the same draws as the loop
    // above. Any other random draw in between would shift the messages.
    Random::InitState(11);
    StartReminders();
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& r : NotificationSchedule::Pending()) found.emplace_back(r.title, r.text);
    // Pending is soonest first, the order the reminders were drawn in.
    EXPECT_EQ(found, expected);
}

TEST_F(NotificationTest, ALaterStartReplacesTheSchedule) {
    StartReminders();
    // 2400 seconds move the start from 10:00 to 10:40. If the second start added to the schedule,
    // the list would hold 18 times and differ.
    LocalClock::Advance(40 * 60.0);
    StartReminders();
    EXPECT_EQ(FireTimes(), HoursFrom("2026-12-22T10:40:00"));
}

TEST_F(NotificationTest, TheAdsFacadeStartsTheRemindersAndTheListCommandPrintsThem) {
    // A folder of this process alone: other runs of the suite may be listing at the same time.
    const auto dir = std::filesystem::temp_directory_path() / ("fw_notifications_list_" + std::to_string(getpid()));
    // A process id can be reused, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "save.db").string();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    Start("reward");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunCli({"notifications", "list", "--save", path}, out, err), 0) << err.str();
    std::istringstream text(out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "2026-12-23T09:00:00");
    // Two tabs make three fields, the first being the fire time.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 2);
    SaveDatabase::Close();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
