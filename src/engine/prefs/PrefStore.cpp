#include "engine/prefs/PrefStore.h"

#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/SaveFolder.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <set>

namespace fs = std::filesystem;

namespace fw {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr char kSqliteHeader[] = "SQLite format 3"; // followed by a NUL in the file

int TypeCode(const PrefValue& v) { return static_cast<int>(v.index()); }

// Why an open failed: a file that is simply not our save (moved aside), a file we
// may not read (it stays: it is still the player's progress), a file or folder we
// may read but not write (loaded read-only), or a condition that may pass (locked,
// out of memory) where the file must stay put.
enum class OpenStatus { Ok, NotAStore, Unreadable, ReadOnly, Failed };

struct Loaded {
    OpenStatus status = OpenStatus::Failed;
    sqlite3* db = nullptr;
    std::map<std::string, PrefValue, std::less<>> values;
    std::string reason;
};

OpenStatus StatusOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return OpenStatus::NotAStore;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return OpenStatus::Unreadable;
    case SQLITE_READONLY:
        return OpenStatus::ReadOnly;
    default:
        return OpenStatus::Failed;
    }
}

// Errors after which the connection itself cannot write again, whatever changes
// on disk: a fresh one is opened for the retry. A full disk or a lock passes on the
// same connection.
bool NeedsFreshConnection(int rc) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

std::string SqlError(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg + " (code " + std::to_string(rc) + ")";
}

Loaded Fail(sqlite3* db, int rc, const std::string& what) {
    Loaded out;
    out.status = StatusOf(rc);
    out.reason = what + ": " + SqlError(db, rc);
    sqlite3_close_v2(db);
    return out;
}

Loaded NotAStore(sqlite3* db, std::string reason) {
    sqlite3_close_v2(db);
    Loaded out;
    out.status = OpenStatus::NotAStore;
    out.reason = std::move(reason);
    return out;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-column query; rc is the first error, if any.
int QueryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, column);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Our table is exactly key (the primary key), type and value; anything else under
// the name "prefs" belongs to someone else and is not ours to write into.
bool HasOurShape(sqlite3* db, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) {
        reason = "cannot read the prefs table: " + SqlError(db, sqlite3_errcode(db));
        return false;
    }
    std::set<std::string> columns;
    bool keyIsPrimary = false;
    int primaryColumns = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int pk = sqlite3_column_int(stmt, 5);
        columns.insert(name);
        if (pk != 0) ++primaryColumns;
        if (name == "key" && pk == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(stmt);
    if (columns != std::set<std::string>{"key", "type", "value"} || !keyIsPrimary || primaryColumns != 1) {
        reason = "the prefs table has another shape";
        return false;
    }
    return true;
}

bool ReadRow(sqlite3_stmt* stmt, std::string& key, PrefValue& value) {
    const unsigned char* keyText = sqlite3_column_text(stmt, 0);
    if (!keyText) return false;
    key.assign(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const int storage = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
    case 0: {
        if (storage != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    case 1:
        // SQLite stores a NaN as NULL; a hand-edited integer is taken as the number it is.
        if (storage == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
        value = static_cast<float>(sqlite3_column_double(stmt, 2));
        return true;
    case 2: {
        if (storage != SQLITE_TEXT) return false;
        const unsigned char* text = sqlite3_column_text(stmt, 2);
        value = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        return true;
    }
    default:
        return false;
    }
}

// "file:" URIs take the path with '%', '?' and '#' escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Switches a read-write connection to the store's journal and makes sure our
// table exists; rc is the first error.
int PrepareForWriting(sqlite3* db, const std::string& path, std::string& what) {
    std::vector<std::string> mode;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for a WAL index; a rollback
    // journal keeps each commit whole, and the page copies the file to storage after it.
    const char* journal = "delete";
#else
    const char* journal = "wal";
#endif
    const std::string pragma = std::string("PRAGMA journal_mode = ") + journal;
    int rc = QueryColumn(db, pragma.c_str(), 0, mode);
    if (rc != SQLITE_OK) {
        what = "cannot switch to write-ahead logging";
        return rc;
    }
    if (path != ":memory:" && (mode.empty() || mode.front() != journal))
        Log::Warn("save " + path + ": journal mode is " + (mode.empty() ? std::string("unknown") : mode.front()) +
                  ", not " + journal);
    rc = Exec(db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) {
        what = "cannot set synchronous mode";
        return rc;
    }
    rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) what = "cannot create the prefs table";
    return rc;
}

// `readOnly` reads the file as it stands and never writes, which works even in a
// folder where the write-ahead log cannot be made; the store then holds no
// connection until a save finds the file writable.
Loaded OpenAndLoad(const std::string& path, bool readOnly = false) {
    sqlite3* db = nullptr;
    int rc = readOnly ? sqlite3_open_v2(FileUri(path, "immutable=1").c_str(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                      : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot open");
    // SQLite quietly opens a write-protected file read-only; reading on through it
    // would make its log files with the file's read-only mode, and they would keep
    // refusing writes after the file is writable again.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return Fail(db, SQLITE_READONLY, "the file is read-only");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before changing anything (the WAL switch rewrites the header), so a file
    // that turns out not to be ours is moved aside exactly as it was found.
    std::vector<std::string> tables;
    rc = QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'", 0, tables);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the schema");
    std::vector<std::string> check;
    rc = QueryColumn(db, "PRAGMA quick_check", 0, check);
    if (rc != SQLITE_OK) return Fail(db, rc, "integrity check failed");
    if (check.empty() || check.front() != "ok")
        return NotAStore(db, "integrity check failed: " + (check.empty() ? std::string("no answer") : check.front()));

    bool hasPrefs = false;
    for (const auto& t : tables)
        if (t == "prefs") hasPrefs = true;
    if (!tables.empty() && !hasPrefs) return NotAStore(db, "a database without a prefs table");
    std::string reason;
    if (hasPrefs && !HasOurShape(db, reason)) return NotAStore(db, reason);

    Loaded out;
    if (readOnly) {
        out.status = OpenStatus::ReadOnly;
        if (!hasPrefs) {
            sqlite3_close_v2(db);
            return out;
        }
    } else {
        std::string what;
        rc = PrepareForWriting(db, path, what);
        if (rc != SQLITE_OK) return Fail(db, rc, what);
        out.status = OpenStatus::Ok;
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the prefs table");
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key;
        PrefValue value;
        if (ReadRow(stmt, key, value))
            out.values.insert_or_assign(std::move(key), std::move(value));
        else
            ++skipped;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(db, rc, "cannot read the prefs table");
    // A row with a type and value that do not match is left in the file untouched
    // (until its key is written again) rather than guessed at.
    if (skipped > 0)
        Log::Warn("save " + path + ": ignored " + std::to_string(skipped) + " row(s) whose type and value disagree");

    if (readOnly)
        sqlite3_close_v2(db);
    else
        out.db = db;
    return out;
}

// A file that is present but cannot be a database at all is known without SQLite:
// it lacks the header. Reading it ourselves also catches a file we may not read,
// which says nothing about what it holds.
Loaded JudgeFile(const std::string& path) {
    Loaded out;
    out.status = OpenStatus::Ok;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.status = OpenStatus::Unreadable;
        out.reason = std::strerror(errno);
        return out;
    }
    char header[sizeof kSqliteHeader] = {};
    size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.status = OpenStatus::Unreadable;
            out.reason = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (out.status != OpenStatus::Ok || got == 0) return out; // an empty file is an empty database
    if (got < sizeof header) {
        out.status = OpenStatus::NotAStore;
        out.reason = "too short to be a database";
    } else if (std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
        out.status = OpenStatus::NotAStore;
        out.reason = "not a SQLite database";
    }
    return out;
}

bool HasLogWithFrames(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

std::string AsideName(const std::string& path) {
    const CivilDateTime now = LocalClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int n = 2; fs::exists(name) || fs::exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Renames the file with its WAL and shared-memory companions, so the fresh save does
// not pick up a log that belongs to the old file.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot move " + path + " aside: " + ec.message();
        aside.clear();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
        if (ec) Log::Warn("cannot move " + path + suffix + " aside: " + ec.message());
    }
    return true;
}

void AnnounceMovedAside(const std::string& path, const std::string& aside, const std::string& reason) {
    const std::string text = "the save " + path + " is not a valid save (" + reason + "); it was moved to " + aside +
                             " and a new save begins";
    std::cerr << "fortwave: " << text << std::endl;
    Log::Error(text);
}

} // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    case PrefType::String:
        return "string";
    }
    return "?";
}

std::optional<PrefType> ParsePrefType(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

PrefStore::OpenResult PrefStore::Open(const std::string& path, Broken broken) {
    OpenResult result;
    if (path.empty()) {
        result.error = "no save path given";
        return result;
    }
    const bool inMemory = path == ":memory:";
    bool existed = false;
    std::string notAStore;
    if (!inMemory) {
        const fs::path p(path);
        std::error_code ec;
        if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        if (ec) {
            result.error = "cannot create the folder of " + path + ": " + ec.message();
            return result;
        }
        if (fs::is_directory(p, ec)) {
            result.error = path + " is a folder, not a save file";
            return result;
        }
        existed = fs::exists(p, ec);
    }

    const auto refuseUnreadable = [&](const std::string& reason) {
        result.unreadable = true;
        result.error = "the save " + path + " cannot be read (" + reason +
                       "); it was left where it is, so that no progress is hidden";
        return std::move(result);
    };
    Loaded loaded;
    if (existed) {
        loaded = JudgeFile(path);
        if (loaded.status == OpenStatus::Unreadable) return refuseUnreadable(loaded.reason);
        if (loaded.status == OpenStatus::NotAStore) notAStore = loaded.reason;
    }
    bool readOnly = false;
    if (notAStore.empty()) {
        loaded = OpenAndLoad(path);
        // With no file there was nothing to judge: the folder is what refuses us, and
        // a save made later, once it may be written, starts from nothing.
        if (loaded.status == OpenStatus::NotAStore && existed) notAStore = loaded.reason;
        if (loaded.status == OpenStatus::Unreadable && existed) return refuseUnreadable(loaded.reason);
        if (loaded.status == OpenStatus::ReadOnly || (loaded.status == OpenStatus::Unreadable && !existed)) {
            // Its log would hold writes that a read of the file alone would not see.
            if (existed && HasLogWithFrames(path)) {
                result.error = "cannot open the save " + path + ": " + loaded.reason +
                               ", and its write-ahead log cannot be read";
                return result;
            }
            const std::string why = loaded.reason;
            if (existed) loaded = OpenAndLoad(path, true);
            else loaded = Loaded{OpenStatus::ReadOnly, nullptr, {}, {}};
            if (loaded.status == OpenStatus::ReadOnly) {
                readOnly = true;
                Log::Warn("the save " + path + " cannot be written (" + why +
                          "); its progress is read, and saves are tried again until it can be written");
            } else if (loaded.status == OpenStatus::NotAStore) {
                notAStore = loaded.reason;
            }
        }
    }
    if (!notAStore.empty() && broken == Broken::Keep) {
        result.broken = true;
        result.error = "the save " + path + " is not a valid save (" + notAStore + ")";
        return result;
    }
    if (!notAStore.empty()) {
        if (!MoveAside(path, result.movedAsideTo, result.error)) {
            Log::Error("the save " + path + " is not a valid save (" + notAStore + "); " + result.error);
            return result;
        }
        AnnounceMovedAside(path, result.movedAsideTo, notAStore);
        loaded = OpenAndLoad(path);
    }
    if (loaded.status != OpenStatus::Ok && !readOnly) {
        result.error = "cannot open the save " + path + ": " + loaded.reason;
        return result;
    }
    result.store.reset(new PrefStore(loaded.db, path, std::move(loaded.values)));
    return result;
}

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore(nullptr, ":memory:", {}));
}

PrefStore::PrefStore(sqlite3* db, std::string path, std::map<std::string, PrefValue, std::less<>> values)
    : db_(db), path_(std::move(path)), inMemory_(path_ == ":memory:"), values_(std::move(values)) {}

PrefStore::~PrefStore() {
    // Static teardown may already have taken the log down, so a last failure goes
    // straight to stderr.
    if (HasUnsavedChanges() && !ExecPending())
        std::cerr << "fortwave: could not save " << path_ << " on close: " << lastError_ << std::endl;
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close_v2(db_);
}

std::optional<PrefValue> PrefStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    if (auto* f = std::get_if<float>(&it->second)) {
        if (std::isnan(*f)) return def;
        // Saturate: casting an out-of-range float to int is undefined.
        if (*f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(*f);
    }
    return def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
    return def;
}

std::string PrefStore::GetString(std::string_view key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefType> PrefStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

void PrefStore::Set(std::string_view key, PrefValue value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void PrefStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

void PrefStore::Tell(SaveEvent event) const {
    if (listener_) listener_(event);
}

bool PrefStore::Save() {
    if (!HasUnsavedChanges()) return true;
    Tell(SaveEvent::Writing);
    if (ExecPending()) {
        if (failing_)
            Log::Info("saved " + path_ + " again after " + std::to_string(failedSaves_) + " failed save(s)");
        failing_ = false;
        Tell(SaveEvent::Written);
        return true;
    }
    ++failedSaves_;
    // The first failure of a spell is logged; the game saves after every write, and
    // the same reason on each would bury everything else in the log.
    if (!failing_)
        Log::Error("could not save " + path_ + ": " + lastError_ +
                   "; progress is kept in memory and saved at the next chance");
    failing_ = true;
    Tell(SaveEvent::Failed);
    return false;
}

bool PrefStore::NeedsReconnect() const {
    if (inMemory_) return false;
    if (!db_ || sqlite3_db_readonly(db_, "main") == 1) return true;
    return failing_ && NeedsFreshConnection(lastErrorCode_);
}

bool PrefStore::Reconnect() {
    // The old connection goes first: connections of one process to one file share
    // their view of the log, and a read-only one would keep the new one read-only.
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string what = "cannot open";
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (sqlite3_db_readonly(db, "main") == 1) {
            rc = SQLITE_READONLY;
            what = "the file is read-only";
        } else {
            rc = PrepareForWriting(db, path_, what);
        }
    }
    if (rc == SQLITE_OK && limitPages_) rc = Exec(db, "PRAGMA max_page_count = 1");
    if (rc != SQLITE_OK) {
        const bool fromSqlite = db && sqlite3_errcode(db) != SQLITE_OK;
        lastErrorCode_ = fromSqlite ? sqlite3_extended_errcode(db) : rc;
        lastError_ = what + ": " + SqlError(fromSqlite ? db : nullptr, lastErrorCode_);
        sqlite3_close_v2(db);
        return false;
    }
    db_ = db;
    return true;
}

void PrefStore::LimitToCurrentSizeForTests(bool limit) {
    limitPages_ = limit;
    // Asking for less than the file holds pins it at its present size.
    if (db_) Exec(db_, limit ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 4294967294");
}

sqlite3_stmt* PrefStore::Statement(Sql which) {
    static constexpr const char* kSql[] = {
        "BEGIN IMMEDIATE",
        "COMMIT",
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
        "DELETE FROM prefs WHERE key = ?1",
        "DELETE FROM prefs",
    };
    sqlite3_stmt*& stmt = statements_[static_cast<int>(which)];
    if (!stmt) sqlite3_prepare_v3(db_, kSql[static_cast<int>(which)], -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (stmt) sqlite3_reset(stmt);
    return stmt;
}

bool PrefStore::Step(Sql which) {
    sqlite3_stmt* stmt = Statement(which);
    return stmt && sqlite3_step(stmt) == SQLITE_DONE;
}

bool PrefStore::ExecPending() {
    if (!db_ && inMemory_) {
        pending_.clear();
        deleteAllPending_ = false;
        return true;
    }
    if (NeedsReconnect() && !Reconnect()) return false;
    if (!Step(Sql::Begin)) {
        lastErrorCode_ = sqlite3_extended_errcode(db_);
        lastError_ = SqlError(db_, lastErrorCode_);
        return false;
    }
    bool ok = !deleteAllPending_ || Step(Sql::DeleteAll);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = Statement(value ? Sql::Upsert : Sql::Delete);
        if (!stmt) {
            ok = false;
            break;
        }
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(stmt, 2, TypeCode(*value));
            if (auto* i = std::get_if<int32_t>(&*value))
                sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&*value))
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_clear_bindings(stmt);
    }
    if (ok && Step(Sql::Commit)) {
        pending_.clear();
        deleteAllPending_ = false;
        return true;
    }
    // Taken before the rollback, which would replace it.
    lastErrorCode_ = sqlite3_extended_errcode(db_);
    lastError_ = SqlError(db_, lastErrorCode_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
}

std::string ResolveSavePath(const std::optional<std::string>& cliPath) {
    if (cliPath && !cliPath->empty()) return *cliPath;
    if (const char* env = std::getenv("FORTWAVE_SAVE"); env && *env) return env;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "fortwave" / "save.db").string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return "save.db";
    return (fs::path(home) / ".local" / "share" / "fortwave" / "save.db").string();
}

namespace {

std::unique_ptr<PrefStore>& CurrentStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

struct FailureNotice {
    std::function<void()> show;
    bool told = false; // in this spell of failing saves
    bool owed = false; // saves failed while nobody could tell the player
};

FailureNotice& Notice() {
    static FailureNotice notice;
    return notice;
}

void OnSaveEvent(PrefStore::SaveEvent event) {
    FailureNotice& n = Notice();
    if (event == PrefStore::SaveEvent::Written) {
        n.told = n.owed = false;
        SaveFolderWritten();
    } else if (event == PrefStore::SaveEvent::Failed && !n.told) {
        if (n.show) {
            n.told = true;
            n.owed = false;
            n.show();
        } else {
            n.owed = true;
        }
    }
}

void Install(std::unique_ptr<PrefStore> store) {
    if (store) store->SetListener(OnSaveEvent);
    Notice().told = Notice().owed = false;
    CurrentStore() = std::move(store);
}

} // namespace

bool PlayerPrefs::Open(const std::string& path) {
    std::string stop;
    return Open(path, stop);
}

bool PlayerPrefs::Open(const std::string& path, std::string& stop) {
    auto result = PrefStore::Open(path);
    if (!result.store) {
        if (result.unreadable) stop = result.error;
        Log::Error(result.error + (stop.empty() ? "; progress of this run will not be kept" : ""));
        UseStore(PrefStore::OpenMemory());
        return false;
    }
    UseStore(std::move(result.store));
    return true;
}

void PlayerPrefs::UseStore(std::unique_ptr<PrefStore> store) { Install(std::move(store)); }

void PlayerPrefs::SetFailureNotice(std::function<void()> notice) {
    FailureNotice& n = Notice();
    n.show = std::move(notice);
    if (n.show && n.owed) {
        n.owed = false;
        n.told = true;
        n.show();
    }
}

void PlayerPrefs::Close() {
    auto& current = CurrentStore();
    if (current) current->Save();
    current.reset();
}

PrefStore& PlayerPrefs::Store() {
    auto& current = CurrentStore();
    if (!current) Install(PrefStore::OpenMemory());
    return *current;
}

int PlayerPrefs::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
std::string PlayerPrefs::GetString(std::string_view key, const std::string& def) {
    return Store().GetString(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

} // namespace fw
