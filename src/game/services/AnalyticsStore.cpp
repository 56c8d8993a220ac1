/*
 * Writes analytics reports as rows in the save database and reads the latest ones back. Both kinds
 * of report go through Append, which stamps the time and runs one insert; both readers go through
 * Newest, which runs a query and copies its rows out. Parameters are flattened to JSON text first,
 * so both tables take the same three text values.
 */
#include "game/services/AnalyticsStore.h"

#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveFolder.h"
#include "game/services/SaveDatabase.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace fw {
namespace {

// The statement must take time, name and data as ?1, ?2 and ?3. With no database open the report
// is dropped without a warning.
void Append(const char* sql, const std::string& name, const std::string& data) {
    sqlite3* db = SaveDatabase::Get();
    if (!db) return;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const std::string time = LocalClock::Now().ToIso();
        sqlite3_bind_text(stmt, 1, time.c_str(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, data.c_str(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    // A report the backend rejects is not retried: analytics must never stop play.
    if (rc != SQLITE_DONE) {
        Log::Warn(std::string("analytics not stored: ") + sqlite3_errmsg(db));
        return;
    }
    // Reached only when the insert ran to SQLITE_DONE, so a failed report does not announce a
    // write.
    SaveFolderWritten();
}

// The query must take the limit as ?1 and yield three columns in the order of Row's fields. A
// query that cannot be prepared gives an empty list, just like a missing table.
std::vector<AnalyticsStore::Row> Newest(sqlite3* db, const char* table, const char* sql, int limit) {
    std::vector<AnalyticsStore::Row> rows;
    if (!db || !SaveDatabase::HasTable(db, table)) return rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return rows;
    sqlite3_bind_int(stmt, 1, limit);
    auto text = [stmt](int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        // SQLite returns a null pointer for a NULL column, which std::string must not be built
        // from.
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back({text(0), text(1), text(2)});
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace

void AnalyticsStore::LogEvent(const std::string& name, const AnalyticsParams& params) {
    Append("INSERT INTO analytics_events(time, name, params_json) VALUES (?1, ?2, ?3)", name, ParamsJson(params));
}

void AnalyticsStore::SetUserProperty(const std::string& name, const std::string& value) {
    Append("INSERT INTO analytics_properties(time, name, value) VALUES (?1, ?2, ?3)", name, value);
}

std::string AnalyticsStore::ParamsJson(const AnalyticsParams& params) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key overwrites the earlier value but keeps its first position. Each value keeps
    // its type, so an int64_t 3 is written as 3 and the text "3" with quotes.
    for (const auto& [key, value] : params)
        std::visit([&object, &name = key](const auto& v) { object[name] = v; }, value);
    return object.dump();
}

std::vector<AnalyticsStore::Row> AnalyticsStore::NewestEvents(sqlite3* db, int limit) {
    // The inner query picks the newest rows and the outer one turns them round: with rowids 1 to
    // 10 and a limit of 3 it picks 10, 9, 8 and returns 8, 9, 10.
    return Newest(db, "analytics_events",
                  "SELECT time, name, params_json FROM (SELECT rowid AS id, * FROM analytics_events "
                  "ORDER BY rowid DESC LIMIT ?1) ORDER BY id",
                  limit);
}

std::vector<AnalyticsStore::Row> AnalyticsStore::NewestProperties(sqlite3* db, int limit) {
    return Newest(db, "analytics_properties",
                  "SELECT time, name, value FROM (SELECT rowid AS id, * FROM analytics_properties "
                  "ORDER BY rowid DESC LIMIT ?1) ORDER BY id",
                  limit);
}

AnalyticsStore& AnalyticsStore::Instance() {
    static AnalyticsStore store;
    return store;
}

} // namespace fw
