/*
 * Checks the arguments, opens the save read-only and prints its reminders in the order
 * NotificationSchedule::List returns them.
 */
#include "app/NotificationsCommand.h"

#include "app/SaveOption.h"
#include "engine/prefs/PrefStore.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/SaveDatabase.h"

#include <sqlite3.h>

namespace fw {

int RunNotificationsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::optional<std::string> save;
    std::string problem;
    // The remaining words must be exactly "list", so an extra word is refused like a missing one.
    // problem is empty when the option itself was fine, and the general message then stands in.
    if (!SplitSaveOption(args, words, save, problem) || words != std::vector<std::string>{"list"}) {
        err << "fortwave notifications: " << (problem.empty() ? "the command is 'notifications list'" : problem)
            << "\n"
            << "usage: fortwave notifications list [--save PATH]\n";
        return 2;
    }
    const std::string path = ResolveSavePath(save);
    std::string error;
    sqlite3* db = SaveDatabase::OpenReadOnly(path, error);
    if (!db) {
        err << "fortwave notifications: cannot read the save " << path << ": " << error << "\n";
        return 1;
    }
    for (const auto& reminder : NotificationSchedule::List(db))
        out << reminder.fireTime << '\t' << reminder.title << '\t' << reminder.text << '\n';
    // The handle belongs to this function and is closed once the loop is done with it.
    sqlite3_close(db);
    return 0;
}

} // namespace fw
