#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

enum class PrefType { Int, Float, String };

// "int", "float", "string": the names the save tool prints and accepts.
const char* PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view name);

using PrefValue = std::variant<int32_t, float, std::string>;

// The player's save: typed values under text keys, in one SQLite table
// `prefs(key TEXT PRIMARY KEY, type INTEGER, value)` (type 0 int, 1 float, 2 string).
//
// Every read is served from memory, loaded at Open. Writes change memory at once and
// are queued; Save() writes the queue in one transaction. The database runs in WAL
// mode with synchronous=NORMAL, so once Save() returns true the values survive the
// process being killed. Queuing rather than holding a transaction open between
// writes means the file is never write-locked while the game is merely playing, so
// the save tool and other connections can still write to it.
//
// A save that cannot be written (a full disk, a read-only file or folder) keeps its
// queue: memory holds every value, and each later Save() tries again (reopening the
// file when it was opened read-only), writing everything still queued at once.
//
// Main thread only.
class PrefStore {
public:
    struct OpenResult {
        std::unique_ptr<PrefStore> store; // null when the save could not be opened at all
        std::string error;                // why, when store is null
        std::string movedAsideTo;         // set when a broken file was moved out of the way
        // The file is there but may not be read (permissions): it holds the player's
        // progress, so it stays where it is and nothing should play over it.
        bool unreadable = false;
        // The file is not a valid save and was left in place (KeepBroken).
        bool broken = false;
    };

    enum class Broken { MoveAside, Keep };

    // Opens or creates the save at `path` (":memory:" for a throwaway one), creating
    // missing parent folders. A file that is not a valid save is renamed to
    // "<path>.corrupt-YYYYMMDD-HHMMSS" (local clock) and a fresh save begins; this is
    // reported on stderr and in the log. With Broken::Keep such a file is left alone
    // and the open fails instead. Nothing is ever deleted. A save that can be read but
    // not written opens with its values; its saves fail until the file is writable.
    static OpenResult Open(const std::string& path, Broken broken = Broken::MoveAside);
    static std::unique_ptr<PrefStore> OpenMemory();

    // Writes what is still queued; a normal shutdown keeps everything.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    const std::string& Path() const { return path_; }

    // Reads. A key stored as the other numeric type converts (int to float exactly,
    // float to int by truncation); a number asked for as text, or text asked for as a
    // number, gives the default, as does an absent key.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;
    std::optional<PrefValue> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;
    // Sorted by byte order.
    std::vector<std::string> Keys() const;

    // Writes; each replaces the key's value and type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, PrefValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the queued writes. On failure (disk full, a read-only file or folder,
    // the file locked for longer than the busy timeout) the queue is kept for the next
    // Save, the error is logged and false is returned; memory keeps the new values
    // either way.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }

    // The last Save could not write; cleared by the next one that does.
    bool SaveFailing() const { return failing_; }
    // Saves that failed since the store was opened, and the last reason.
    int FailedSaves() const { return failedSaves_; }
    const std::string& LastError() const { return lastError_; }

    // Told around every Save that has something to write: Writing before the commit
    // (memory then holds exactly what it commits), then Written or Failed.
    enum class SaveEvent { Writing, Written, Failed };
    void SetListener(std::function<void(SaveEvent)> listener) { listener_ = std::move(listener); }

    // A full disk, for tests: the file may not grow past the pages it has now, on this
    // connection and any the store reopens.
    void LimitToCurrentSizeForTests(bool limit = true);

private:
    PrefStore(sqlite3* db, std::string path, std::map<std::string, PrefValue, std::less<>> values);

    enum class Sql { Begin, Commit, Upsert, Delete, DeleteAll, Count };
    // Prepared once per store and reset for reuse: Save runs after every write in play.
    sqlite3_stmt* Statement(Sql which);
    bool Step(Sql which);
    bool ExecPending();
    // A connection that cannot write (opened on a read-only file or folder, or one
    // that hit an I/O error) is replaced by a fresh one before a retry.
    bool NeedsReconnect() const;
    bool Reconnect();
    void Tell(SaveEvent event) const;

    sqlite3* db_;
    std::string path_;
    bool inMemory_ = false;
    bool failing_ = false;
    int failedSaves_ = 0;
    int lastErrorCode_ = 0;
    bool limitPages_ = false;
    std::function<void(SaveEvent)> listener_;
    std::map<std::string, PrefValue, std::less<>> values_;
    // Queued since the last successful Save: a value to write, or nullopt to delete.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool deleteAllPending_ = false;
    std::string lastError_;
    sqlite3_stmt* statements_[static_cast<int>(Sql::Count)] = {};
};

// Where the save lives: `cliPath` (from --save) if given, else $FORTWAVE_SAVE, else
// $XDG_DATA_HOME/fortwave/save.db, else ~/.local/share/fortwave/save.db.
std::string ResolveSavePath(const std::optional<std::string>& cliPath);

// The game-facing face of the current save. Until Open or UseStore is called, a
// throwaway in-memory save stands in, so code that reads or writes before start-up
// (or in a tool without a save) never crashes.
class PlayerPrefs {
public:
    // Opens the save at `path` and makes it current. On failure the game keeps
    // playing on an in-memory save; the reason is logged and false returned. When the
    // save exists but may not be read, `stop` says why: the caller should not play
    // over the player's progress.
    static bool Open(const std::string& path);
    static bool Open(const std::string& path, std::string& stop);
    static void UseStore(std::unique_ptr<PrefStore> store);
    // Saves and closes the current save; an in-memory one takes its place.
    static void Close();
    static PrefStore& Store();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, const std::string& def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Shows the player that progress is not being saved: called once when saves
    // start failing, and again only after one has worked in between. A failure
    // before a notice is set is told as soon as one is.
    static void SetFailureNotice(std::function<void()> notice);
};

} // namespace fw
