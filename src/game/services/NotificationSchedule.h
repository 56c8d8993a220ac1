#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace fw {

// The device's local-notification service, kept in the save database
// (notification_channels, notifications) so `fortwave notifications list` shows what
// a phone would have pending.
class NotificationSchedule {
public:
    struct Channel {
        std::string id;
        std::string name;
        int importance = 3;
        std::string description;
    };
    struct Reminder {
        std::string fireTime; // local time, "2026-12-23T09:00:00"
        std::string channel;
        std::string title;
        std::string text;
    };

    // Removes every reminder scheduled or posted before.
    static void CancelAll();
    static void RegisterChannel(const Channel& channel);
    static void Schedule(const Reminder& reminder);
    // Pending reminders of the current save, soonest first.
    static std::vector<Reminder> Pending();
    // The same from an open database (the command-line reader); empty without the table.
    static std::vector<Reminder> List(sqlite3* db);
    static std::vector<Channel> Channels(sqlite3* db);
};

} // namespace fw
