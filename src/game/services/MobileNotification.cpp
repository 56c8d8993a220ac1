/*
 * Rebuilds the reminder schedule each time the component starts: old rows are cleared, the channel
 * is registered, then one reminder per entry of kHours is stored with a randomly drawn message.
 * The clearing has to come first, since it deletes every row, new ones included.
 */
#include "game/services/MobileNotification.h"

#include "engine/clock/LocalClock.h"
#include "engine/random/Random.h"
#include "game/services/NotificationSchedule.h"

namespace fw {
namespace {

constexpr const char* kChannelId = "channel_id";

struct Message {
    const char* title;
    const char* text;
};

constexpr std::array<Message, 3> kMessages = {{
    {"Let's those monster taste some Freedom, Play now!!!🔫", "Rattatatata!!!"},
    {"Why shoot?", "When you can hire someone to do it for you 🤵"},
    {"Wake Up!", "We've got some monster to burn🔥"},
}};

} // namespace

void MobileNotification::Awake() {
    inspect_.Field("MobileNotification.pending", [this] { return pending; });
}

void MobileNotification::Start() {
    NotificationSchedule::CancelAll();
    NotificationSchedule::RegisterChannel({kChannelId, "Notifications Channel", 3, "Reminder notifications"});
    const int64_t now = LocalClock::ToCivilSeconds(LocalClock::Now());
    for (int hours : kHours) {
        // The draw is 1 to 3 and the index 0 to 2, so the bounds must change together with the
        // size of kMessages.
        const Message& message = kMessages[static_cast<size_t>(Random::RangeInclusive(1, 3) - 1)];
        NotificationSchedule::Schedule({LocalClock::FromCivilSeconds(now + int64_t{hours} * 3600).ToIso(), kChannelId,
                                        message.title, message.text});
    }
    // Read back from the table rather than counted in the loop, so a reminder whose write failed
    // is not included.
    pending = static_cast<int>(NotificationSchedule::Pending().size());
}

} // namespace fw
