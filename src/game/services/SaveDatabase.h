#pragma once

#include <string>

struct sqlite3;

namespace fw {

// The services' own connection to the save file, for their tables beside the
// preference store's: analytics_events, analytics_properties, notification_channels
// and notifications. It follows the current save: when the game switches saves, the
// next use reopens on the new file. A throwaway save (":memory:") gets a private
// in-memory database, so its rows stay in memory and go with it.
//
// Main thread only. Statements bind every value; nothing is pasted into SQL.
class SaveDatabase {
public:
    // The connection for the current save with the tables created; null when the
    // file cannot be opened (logged once per save).
    static sqlite3* Get();
    static void Close();

    // Opens `path` read-only for the command-line readers; null (with `error` set)
    // when it cannot. The caller closes it with sqlite3_close.
    static sqlite3* OpenReadOnly(const std::string& path, std::string& error);
    // Whether a table of that name exists in `db`.
    static bool HasTable(sqlite3* db, const char* table);
};

} // namespace fw
