/*
 * Keeps one cached SQLite connection that follows the current preference store. Get compares the
 * store with the one the connection was opened for, closes on a mismatch and opens again, creating
 * the tables if needed. OpenReadOnly stands apart from this cache: it creates no tables and leaves
 * the connection to its caller.
 */
#include "game/services/SaveDatabase.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <string>

namespace fw {
namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS analytics_events(time TEXT NOT NULL, name TEXT NOT NULL, params_json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS analytics_properties(time TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS notification_channels(id TEXT PRIMARY KEY, name TEXT NOT NULL, importance INTEGER NOT NULL,
                                                 description TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS notifications(fire_time TEXT NOT NULL, channel TEXT NOT NULL, title TEXT NOT NULL,
                                         text TEXT NOT NULL);
)";

struct Connection {
    sqlite3* db = nullptr;
    // Which save the connection belongs to; a failed open is remembered too, so a
    // broken file is reported once instead of on every event.
    const PrefStore* owner = nullptr;
    std::string path;
    bool tried = false;
};

Connection& Current() {
    static Connection connection;
    return connection;
}

// The schema uses IF NOT EXISTS, so it can run on each open. The busy timeout is set before it, so
// that creating the tables also waits up to 2 seconds for a lock held by another connection to the
// file.
sqlite3* OpenFor(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and
        // still has to be closed. The handle is null only when it could not be allocated, and then
        // the text comes from the result code.
        Log::Error("services cannot use the save " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

} // namespace

sqlite3* SaveDatabase::Get() {
    Connection& c = Current();
    const PrefStore& store = PlayerPrefs::Store();
    // Both store and path are compared, since two stores can share a path such as ":memory:" and
    // one store can move to another file.
    if (c.tried && (c.owner != &store || c.path != store.Path())) Close();
    if (!c.tried) {
        // Set before the outcome is known, so a failed open stays cached as null until the save
        // changes or Close is called.
        c.tried = true;
        c.owner = &store;
        c.path = store.Path();
        c.db = OpenFor(c.path);
    }
    return c.db;
}

void SaveDatabase::Close() {
    Connection& c = Current();
    sqlite3_close_v2(c.db);
    // Clearing the whole record, tried included, lets the next Get open again. A pointer obtained
    // from Get earlier must not be used after this.
    c = Connection{};
}

sqlite3* SaveDatabase::OpenReadOnly(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

bool SaveDatabase::HasTable(sqlite3* db, const char* table) {
    sqlite3_stmt* stmt = nullptr;
    // A failed query also counts as "no table", so callers then treat the database as empty.
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

} // namespace fw
