/*
 * Stores notification channels and reminders as rows in the save database. The changing calls all
 * go through Write, which prepares, binds, runs and finalizes one statement, then reports the save
 * folder as written. The readers take an open connection, so they serve both the current save and
 * a file opened elsewhere, and they return an empty list when the connection or the table is
 * missing.
 */
#include "game/services/NotificationSchedule.h"

#include "engine/log/Log.h"
#include "engine/prefs/SaveFolder.h"
#include "game/services/SaveDatabase.h"

#include <sqlite3.h>

#include <initializer_list>

namespace fw {
namespace {

// SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A NULL column gives an empty string. The text is copied at once because SQLite's pointer is
// valid only until the next step or finalize.
std::string Column(sqlite3_stmt* stmt, int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

// Runs one write with its values bound in order.
void Write(const char* sql, std::initializer_list<std::string> texts, int extraInt = -1) {
    // Without a database the write is dropped silently here; SaveDatabase has already logged the
    // failed open.
    sqlite3* db = SaveDatabase::Get();
    if (!db) return;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        int index = 1;
        for (const auto& text : texts) Bind(stmt, index++, text);
        // After the loop index is one past the last text, so a channel's three texts fill ?1 to ?3
        // and its importance lands in ?4. A negative extraInt means there is no integer to bind.
        if (extraInt >= 0) sqlite3_bind_int(stmt, index, extraInt);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    // One test covers both failures: when prepare fails rc still holds its error, and when the
    // step fails it holds the step's. Finalizing a null statement does nothing.
    if (rc != SQLITE_DONE) {
        Log::Warn(std::string("notification schedule not written: ") + sqlite3_errmsg(db));
        return;
    }
    SaveFolderWritten();
}

} // namespace

void NotificationSchedule::CancelAll() { Write("DELETE FROM notifications", {}); }

void NotificationSchedule::RegisterChannel(const Channel& channel) {
    // The id is the table's primary key, so registering a channel again replaces its row instead
    // of adding a second one.
    Write("INSERT OR REPLACE INTO notification_channels(id, name, description, importance) VALUES (?1, ?2, ?3, ?4)",
          {channel.id, channel.name, channel.description}, channel.importance);
}

void NotificationSchedule::Schedule(const Reminder& reminder) {
    Write("INSERT INTO notifications(fire_time, channel, title, text) VALUES (?1, ?2, ?3, ?4)",
          {reminder.fireTime, reminder.channel, reminder.title, reminder.text});
}

std::vector<NotificationSchedule::Reminder> NotificationSchedule::Pending() { return List(SaveDatabase::Get()); }

std::vector<NotificationSchedule::Reminder> NotificationSchedule::List(sqlite3* db) {
    std::vector<Reminder> out;
    // A database opened read-only never had the schema created on it, so the table may be absent.
    if (!db || !SaveDatabase::HasTable(db, "notifications")) return out;
    sqlite3_stmt* stmt = nullptr;
    // Fire times are ISO text, whose alphabetical order is also time order; reminders with equal
    // times keep the order they were inserted in.
    if (sqlite3_prepare_v2(db, "SELECT fire_time, channel, title, text FROM notifications ORDER BY fire_time, rowid",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back({Column(stmt, 0), Column(stmt, 1), Column(stmt, 2), Column(stmt, 3)});
    sqlite3_finalize(stmt);
    return out;
}

std::vector<NotificationSchedule::Channel> NotificationSchedule::Channels(sqlite3* db) {
    std::vector<Channel> out;
    if (!db || !SaveDatabase::HasTable(db, "notification_channels")) return out;
    sqlite3_stmt* stmt = nullptr;
    // The columns are selected in the order of Channel's fields, because the rows below are built
    // by position.
    if (sqlite3_prepare_v2(db, "SELECT id, name, importance, description FROM notification_channels ORDER BY id", -1,
                           &stmt, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back({Column(stmt, 0), Column(stmt, 1), sqlite3_column_int(stmt, 2), Column(stmt, 3)});
    sqlite3_finalize(stmt);
    return out;
}

} // namespace fw
