/*
 * Exercises a key-value save held in an SQLite file, then the rule that picks its path, then the
 * process-wide wrapper around one store. Most tests run in a temporary folder: they open a store,
 * write, save, and read back through a second open, because only that shows what reached the disk.
 * Failures are provoked for real, by killed child processes, a second connection holding the write
 * lock, withdrawn permissions and damaged files. Two rules run through the tests: a failed save
 * loses no value, and a file that cannot be used is kept byte for byte.
 */
#include "engine/clock/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "TempFolderTest.h"
#include "engine/prefs/PlainUser.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;

namespace fw {
namespace {

// Fixture for tests that need a save file. Each test gets its own path and a frozen clock, so
// names built from the time can be compared exactly.
class PrefStoreTest : public TempFolderTest {
protected:
    void SetUp() override {
        // Stops here if the base set-up fails, since the path below is built on its folder.
        ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
        path_ = Path("save.db");
        // Files moved aside carry this time in their names, as 20261222-101500.
        LocalClock::SetFake("2026-12-22T10:15:00");
    }
    void TearDown() override {
        LocalClock::UseReal();
        // A test that stops halfway may leave the folder read-only, so write access has to come
        // back before the base class tears down.
        fs::permissions(dir_, fs::perms::owner_all);
        TempFolderTest::TearDown();
    }

    // Opens a save that is expected to be good: a file moved aside counts as a failure even if a
    // store came back. It reports without stopping, so the result may be null and callers that go
    // on using it should assert it first.
    std::unique_ptr<PrefStore> OpenOk(const std::string& path) {
        auto result = PrefStore::Open(path);
        EXPECT_TRUE(result.store) << result.error;
        EXPECT_TRUE(result.movedAsideTo.empty());
        // The move is needed because a member of a local struct is not moved implicitly on return,
        // and a unique_ptr cannot be copied.
        return std::move(result.store);
    }

    static std::string ReadBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteBytes(const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the caller's next step. Earlier content is truncated.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // Builds a database directly through SQLite, so a test can give it a schema the store would
    // not create. A failed assertion leaves only this helper, not the calling test.
    void MakeSqliteFile(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Runs `body` in a child that then dies by SIGKILL, with no chance to clean up.
    static void InChildThenKill(const std::function<void()>& body) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            raise(SIGKILL);
            // If the signal somehow did not end the child, this keeps it from running on as a
            // second copy of the test program. _exit skips the exit handlers and stream buffers
            // inherited from the parent.
            _exit(99);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A body that ends the child with an exit code instead of a signal fails here, which is
        // how a child reports that it could not get started.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    std::string path_;
};

TEST_F(PrefStoreTest, AbsentKeysGiveTheDefaultAndWritesReadBack) {
    auto store = OpenOk(":memory:");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("StageCurrentPlaypref", 1), 1);
    EXPECT_EQ(store->GetInt("IdGunTry", -1), -1);
    EXPECT_EQ(store->GetFloat("CointCountPlaypref", 0.0f), 0.0f);
    EXPECT_EQ(store->GetString("SceneLoading", "GamePlay"), "GamePlay");
    EXPECT_FALSE(store->HasKey("StageCurrentPlaypref"));
    // TypeOf gives an optional, empty for an absent key, and the earlier reads with defaults must
    // not have created the key.
    EXPECT_FALSE(store->TypeOf("StageCurrentPlaypref"));

    store->SetInt("StageCurrentPlaypref", 10);
    store->SetFloat("CointCountPlaypref", 1500.0f);
    store->SetString("SceneLoading", "ModeArena");
    EXPECT_EQ(store->GetInt("StageCurrentPlaypref", 1), 10);
    EXPECT_EQ(store->GetFloat("CointCountPlaypref", 0.0f), 1500.0f);
    EXPECT_EQ(store->GetString("SceneLoading", "GamePlay"), "ModeArena");
    EXPECT_EQ(store->TypeOf("CointCountPlaypref"), PrefType::Float);

    // Keys are case-sensitive, and a rewrite may change the type.
    EXPECT_FALSE(store->HasKey("stagecurrentplaypref"));
    store->SetString("StageCurrentPlaypref", "ten");
    EXPECT_EQ(store->TypeOf("StageCurrentPlaypref"), PrefType::String);
    // The text is not an integer, so the read gives the caller's default and not the 10 stored
    // before.
    EXPECT_EQ(store->GetInt("StageCurrentPlaypref", 1), 1);

    store->DeleteKey("SceneLoading");
    EXPECT_FALSE(store->HasKey("SceneLoading"));
    EXPECT_EQ(store->GetString("SceneLoading", "GamePlay"), "GamePlay");
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->Save());
}

TEST_F(PrefStoreTest, KeysAreSortedByByteOrder) {
    auto store = OpenOk(":memory:");
    // Written out of order on purpose. Bytes are compared one by one: capitals sort before small
    // letters, "GunId10" before "GunId2" because '1' is less than '2', and "a" before "a1" because
    // a prefix comes first.
    for (const char* k : {"b", "a1", "GunId10", "a", "GunId2", "B"}) store->SetInt(k, 1);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "GunId10", "GunId2", "a", "a1", "b"}));
}

TEST_F(PrefStoreTest, EveryValueSurvivesAReopenExactly) {
    // Values that a detour through text, a narrower range or C strings would damage. The "nul"
    // entry passes its length of 3, as the literal alone would end at the zero byte. NaN is
    // written separately because it never compares equal to itself.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"coins", 1500.0f},
        {"half", 12.5f},
        {"tenth", 0.1f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"negzero", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"intmin", std::numeric_limits<int32_t>::min()},
        {"intmax", std::numeric_limits<int32_t>::max()},
        {"empty", std::string()},
        {"layout", std::string("{\"a\":[1,2]}\nline 'two'; DROP TABLE prefs;--")},
        {"nul", std::string("a\0b", 3)},
        {"utf8", std::string("\xc3\xa9t\xc3\xa9")},
        {"key with spaces 'quoted'", 7},
    };
    {
        auto store = OpenOk(path_);
        ASSERT_TRUE(store);
        for (const auto& [k, v] : values) store->Set(k, v);
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenOk(path_);
    ASSERT_TRUE(store);
    for (const auto& [k, v] : values) {
        const auto got = store->Get(k);
        ASSERT_TRUE(got) << k;
        // The stored type must survive too. This also has to hold before std::get below, which
        // throws when the variant holds another type.
        ASSERT_EQ(got->index(), v.index()) << k;
        if (auto* f = std::get_if<float>(&v)) {
            const float g = std::get<float>(*got);
            // Compares bits, because -0.0f == 0.0f is true and a lost sign would go unnoticed.
            EXPECT_EQ(std::memcmp(&g, f, sizeof g), 0) << k << ": " << g;
        } else {
            EXPECT_EQ(*got, v) << k;
        }
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
}

// Numbers convert between int and float, while text converts in neither direction: the string "5"
// read as an int gives the default, and so does the int 7 read as a string.
TEST_F(PrefStoreTest, ReadsAcrossTypesConvertNumbersOnly) {
    auto store = OpenOk(":memory:");
    store->SetInt("i", 7);
    // This is 2^24 + 1, the first positive integer a float cannot hold, so reading it as a float
    // gives 16777216.
    store->SetInt("big", 16777217);
    store->SetFloat("f", 2.9f);
    store->SetFloat("neg", -2.9f);
    store->SetFloat("over", 3e9f);
    store->SetFloat("under", -3e9f);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("s", "5");

    EXPECT_EQ(store->GetFloat("i", -1.0f), 7.0f);
    EXPECT_EQ(store->GetFloat("big", -1.0f), 16777216.0f);
    EXPECT_EQ(store->GetInt("f", -1), 2);
    // Conversion cuts toward zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(store->GetInt("neg", -1), -2);
    // 3e9 lies above the int32 maximum of 2147483647. A plain cast would be undefined behaviour,
    // so out-of-range values are expected to stop at the nearest limit.
    EXPECT_EQ(store->GetInt("over", -1), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetInt("under", -1), std::numeric_limits<int32_t>::min());
    // NaN has no nearest integer, so it counts as unreadable and gives the default.
    EXPECT_EQ(store->GetInt("nan", -1), -1);
    EXPECT_EQ(store->GetString("i", "def"), "def");
    EXPECT_EQ(store->GetString("f", "def"), "def");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
}

TEST_F(PrefStoreTest, OnlySavedWritesSurviveAKill) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> child;
        // An empty optional means the key must be absent after the kill.
        std::vector<std::pair<std::string, std::optional<int>>> expected;
    };
    const Case cases[] = {
        {"saved write",
         [](PrefStore& s) {
             s.SetInt("StageCurrentPlaypref", 12);
             s.Save();
         },
         {{"StageCurrentPlaypref", 12}}},
        {"write after the last save",
         [](PrefStore& s) {
             s.SetInt("StageCurrentPlaypref", 12);
             s.Save();
             // Overwrites a saved 12 with an unsaved 13. After the kill the save must show 12, and
             // the key first written after the save must not exist.
             s.SetInt("StageCurrentPlaypref", 13);
             s.SetInt("ThemeCurrent", 2);
         },
         {{"StageCurrentPlaypref", 12}, {"ThemeCurrent", std::nullopt}}},
        {"saved delete",
         [](PrefStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             s.Save();
             s.DeleteKey("a");
             s.Save();
         },
         {{"a", std::nullopt}, {"b", 2}}},
        {"saved delete-all then a write",
         [](PrefStore& s) {
             s.SetInt("a", 1);
             s.Save();
             // The deletion and the later write go into one save, and their order matters: "a"
             // must be gone while "b", written after the deletion, stays.
             s.DeleteAll();
             s.SetInt("b", 2);
             s.Save();
         },
         {{"a", std::nullopt}, {"b", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path_);
        const std::string path = path_;
        InChildThenKill([&] {
            auto result = PrefStore::Open(path);
            // An ordinary exit makes the parent's check for death by signal fail, so a failed open
            // is not mistaken for a completed case.
            if (!result.store) _exit(3);
            c.child(*result.store);
            // While the store is alive: its destructor would save.
            raise(SIGKILL);
        });
        auto store = OpenOk(path_);
        ASSERT_TRUE(store);
        for (const auto& [key, value] : c.expected) {
            EXPECT_EQ(store->HasKey(key), value.has_value()) << key;
            if (value) {
                EXPECT_EQ(store->GetInt(key, -1), *value) << key;
            }
        }
        // The connection has to close before its files are removed. A killed child can leave
        // SQLite's -wal and -shm files behind, and they must not meet the next case's new
        // database. Removing a file that does not exist is no error here.
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);
    }
}

TEST_F(PrefStoreTest, ClosingNormallyKeepsUnsavedWrites) {
    // The temporary store dies at the end of this statement, and its destructor does the saving.
    // The next line opens the file afresh.
    OpenOk(path_)->SetInt("TutMove", 1);
    EXPECT_EQ(OpenOk(path_)->GetInt("TutMove", 0), 1);
}

TEST_F(PrefStoreTest, AFailedSaveKeepsItsWritesForTheNextSave) {
    auto store = OpenOk(path_);
    ASSERT_TRUE(store);
    store->SetFloat("CointCountPlaypref", 250.0f);
    ASSERT_TRUE(store->Save());

    // Another connection holding the write lock makes the save time out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write and block nobody yet.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetFloat("CointCountPlaypref", 300.0f);
    {
        LogCapture log;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(log.Contains("could not save"));
    }
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Reads see the newer value although the disk still holds 250.
    EXPECT_EQ(store->GetFloat("CointCountPlaypref"), 300.0f);
    // Releases the lock without changing anything, so the next save can go through with the write
    // that was kept.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    // Read through a second connection while the first is still open: committed, not
    // merely written on close.
    EXPECT_EQ(OpenOk(path_)->GetFloat("CointCountPlaypref"), 300.0f);
}

TEST_F(PrefStoreTest, ASaveThatCannotBeWrittenKeepsEveryValueAndWritesThemAllOnceItCan) {
    struct Case {
        const char* name;
        // Called twice per case, with null before the open and with the store after it. Each case
        // acts on just one of the calls.
        std::function<void(PrefStore*)> block;   // before the open when the store is null
        std::function<void(PrefStore&)> unblock;
    };
    const fs::path dir = dir_;
    const std::string path = path_;
    const Case cases[] = {
        {"a read-only file",
         [path](PrefStore* store) {
             // Permissions are checked when a file is opened, so a descriptor opened earlier would
             // keep its write access. That is why this happens before the store opens.
             if (!store) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
         },
         [path](PrefStore&) { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write); }},
        {"a read-only folder",
         [dir](PrefStore* store) {
             if (!store) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [dir](PrefStore&) { fs::permissions(dir, fs::perms::owner_all); }},
        {"a full disk",
         [](PrefStore* store) {
             if (store) store->LimitToCurrentSizeForTests();
         },
         [](PrefStore& store) { store.LimitToCurrentSizeForTests(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so no file or permission carries over.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto store = OpenOk(path_);
            ASSERT_TRUE(store);
            store->SetInt("StageCurrentPlaypref", 7);
            ASSERT_TRUE(store->Save());
        }
        // Comes after the first save, so that the existing file changes owner too and the
        // permission changes below are allowed. Being declared before the stores, it is destroyed
        // after them, so they also close under the plain identity.
        AsPlainUser plain(dir_);
        c.block(nullptr);
        LogCapture log;
        auto store = OpenOk(path_);
        ASSERT_TRUE(store);
        // The progress already saved is what the player plays on.
        EXPECT_EQ(store->GetInt("StageCurrentPlaypref", 1), 7);
        c.block(store.get());

        // Each write needs pages the file does not have.
        constexpr int kWrites = 60;
        for (int i = 0; i < kWrites; ++i) {
            // Each value is longer than a 4096-byte page, so it cannot fit into space left over in
            // the file. The letter depends on the index, so mixed-up values would show.
            store->SetString("level" + std::to_string(i), std::string(5000, static_cast<char>('a' + i % 26)));
            store->SetFloat("CointCountPlaypref", static_cast<float>(i * 10));
            EXPECT_FALSE(store->Save()) << i;
        }
        EXPECT_TRUE(store->SaveFailing());
        EXPECT_EQ(store->FailedSaves(), kWrites);
        // The last round has i = 59, so the latest value is 590, although none of the 60 saves
        // succeeded.
        EXPECT_EQ(store->GetFloat("CointCountPlaypref"), (kWrites - 1) * 10.0f);
        int logged = 0;
        for (const auto& [level, line] : log.lines) logged += line.find("could not save") != std::string::npos;
        EXPECT_EQ(logged, 1) << "one line per spell of failures, not one per write";

        c.unblock(*store);
        // One more write and a single save must carry this value and the whole backlog of 60
        // failed rounds.
        store->SetInt("StageCurrentPlaypref", 8);
        EXPECT_TRUE(store->Save()) << store->LastError();
        EXPECT_FALSE(store->SaveFailing());

        // The first store is still open, so what is read here was committed by the save and not by
        // closing.
        auto reopened = OpenOk(path_);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetInt("StageCurrentPlaypref", 1), 8);
        EXPECT_EQ(reopened->GetFloat("CointCountPlaypref"), (kWrites - 1) * 10.0f);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 5000
        // characters.
        for (int i = 0; i < kWrites; ++i)
            EXPECT_TRUE(reopened->GetString("level" + std::to_string(i)) ==
                        std::string(5000, static_cast<char>('a' + i % 26)))
                << i;
    }
}

TEST_F(PrefStoreTest, ASaveThatMayNotBeReadStaysWhereItIs) {
    {
        auto store = OpenOk(path_);
        ASSERT_TRUE(store);
        // Saved when the store closes at the end of this scope, before the bytes are recorded.
        store->SetInt("StageCurrentPlaypref", 23);
    }
    const std::string original = ReadBytes(path_);
    {
        AsPlainUser plain(dir_);
        // With no permission bits even the owner cannot open the file. Being unreadable says
        // nothing about the content, so the save must be refused and not treated as corrupt.
        fs::permissions(path_, fs::perms::none);
        auto result = PrefStore::Open(path_);
        EXPECT_FALSE(result.store);
        EXPECT_TRUE(result.unreadable);
        EXPECT_TRUE(result.movedAsideTo.empty());
        EXPECT_NE(result.error.find("cannot be read"), std::string::npos) << result.error;

        std::string stop;
        EXPECT_FALSE(PlayerPrefs::Open(path_, stop));
        EXPECT_EQ(stop, result.error);
        // This fixture does not close the shared store in its teardown, so the test does it here.
        PlayerPrefs::Close();
    }
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), original);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    EXPECT_EQ(OpenOk(path_)->GetInt("StageCurrentPlaypref", 1), 23);
}

TEST_F(PrefStoreTest, AFileThatIsNotASaveIsMovedAsideUntouched) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // From files that are no database at all to sound databases whose tables are not the expected
    // ones. The first entry passes its length of 12 because it begins with a zero byte.
    const Case cases[] = {
        {"garbage bytes", [this] { WriteBytes(std::string("\x00\xff garbage \x7f", 12) + std::string(5000, 'x')); }},
        {"a truncated header", [this] { WriteBytes("SQLite format 3"); }},
        {"a database of something else",
         [this] { MakeSqliteFile("CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1)"); }},
        {"a prefs table of another shape",
         [this] { MakeSqliteFile("CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b')"); }},
        {"a prefs table without a primary key",
         [this] { MakeSqliteFile("CREATE TABLE prefs (key TEXT, type INTEGER, value);"); }},
        {"a damaged database",
         [this] {
             MakeSqliteFile("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                            "INSERT INTO prefs VALUES ('a', 0, 1);");
             std::string bytes = ReadBytes(path_);
             // Past the 100-byte header: page 1's b-tree header and the schema.
             for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        // Taken before the open, to prove that moving the file aside changes none of its bytes.
        const std::string original = ReadBytes(path_);

        LogCapture log;
        testing::internal::CaptureStderr();
        auto result = PrefStore::Open(path_);
        const std::string stderrText = testing::internal::GetCapturedStderr();

        ASSERT_TRUE(result.store) << result.error;
        // The path plus the frozen time. The folder is emptied for each case, so the name is free
        // every time and needs no counter.
        const std::string aside = path_ + ".corrupt-20261222-101500";
        EXPECT_EQ(result.movedAsideTo, aside);
        EXPECT_EQ(ReadBytes(aside), original);
        EXPECT_NE(stderrText.find(aside), std::string::npos) << stderrText;
        EXPECT_TRUE(log.Contains(aside));

        // The replacement store starts empty at the original path, and the steps below show that
        // it really saves there.
        EXPECT_TRUE(result.store->Keys().empty());
        result.store->SetInt("StageCurrentPlaypref", 3);
        ASSERT_TRUE(result.store->Save());
        result.store.reset();
        EXPECT_EQ(OpenOk(path_)->GetInt("StageCurrentPlaypref", 1), 3);
    }
}

TEST_F(PrefStoreTest, ASecondBrokenFileInTheSameSecondGetsItsOwnName) {
    WriteBytes("first broken file, long enough to look like something at all........................................");
    // Moves the first file aside and leaves a new save at the path. The store closes at the end of
    // this statement, so the next write can replace that save with broken bytes.
    ASSERT_TRUE(PrefStore::Open(path_).store);
    WriteBytes("second broken file, also long enough to be taken for a database header by nobody at all............");
    testing::internal::CaptureStderr();
    auto result = PrefStore::Open(path_);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.store);
    // The clock stands still, so both names would be equal. The second gets "-2", and the check
    // below shows that the first was not overwritten.
    EXPECT_EQ(result.movedAsideTo, path_ + ".corrupt-20261222-101500-2");
    EXPECT_EQ(ReadBytes(path_ + ".corrupt-20261222-101500").substr(0, 5), "first");
    EXPECT_EQ(ReadBytes(path_ + ".corrupt-20261222-101500-2").substr(0, 6), "second");
}

TEST_F(PrefStoreTest, ValidSavesAreNeverMovedAside) {
    // An empty file, and a save with tables of other services beside ours.
    WriteBytes("");
    // SQLite takes a file of zero bytes as an empty database, so it is a valid new save.
    EXPECT_TRUE(OpenOk(path_));
    {
        auto store = OpenOk(path_);
        store->SetInt("level_best", 4);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE events (time TEXT, name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(OpenOk(path_)->GetInt("level_best", 0), 4);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST_F(PrefStoreTest, OpenCreatesMissingFoldersAndRefusesAFolder) {
    const std::string deep = (dir_ / "a" / "b" / "save.db").string();
    auto store = OpenOk(deep);
    ASSERT_TRUE(store);
    EXPECT_TRUE(fs::exists(deep));

    fs::create_directories(dir_ / "folder.db");
    // A folder at the save's path gives an error and no store, and the folder stays in place.
    auto result = PrefStore::Open((dir_ / "folder.db").string());
    EXPECT_FALSE(result.store);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));

    std::ofstream(dir_ / "plain-file") << "keep me";
    // The parent is an ordinary file, so the missing folder cannot be created. The open must fail
    // without moving or replacing that file.
    result = PrefStore::Open((dir_ / "plain-file" / "save.db").string());
    EXPECT_FALSE(result.store);
    EXPECT_TRUE(result.movedAsideTo.empty());
    EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "keep me");
}

// Clears the variables that decide the save path, so the tests do not depend on the user's
// environment, and puts them back afterwards.
class SavePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            // Copies the text, because the pointer from getenv may stop being valid once the
            // environment changes. The optional keeps unset apart from set but empty, so each is
            // restored as it was.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static constexpr const char* kVars[] = {"FORTWAVE_SAVE", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(SavePathTest, CommandLineThenEnvironmentThenXdgThenHome) {
    struct Case {
        std::optional<std::string> cli;
        const char* fortwaveSave;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first usable source wins. An empty string counts as not given, for the command line as
    // well as the variables, and a relative XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"/cli/save.db", "/env/save.db", "/xdg", "/home/p", "/cli/save.db"},
        {std::nullopt, "/env/save.db", "/xdg", "/home/p", "/env/save.db"},
        {std::nullopt, nullptr, "/xdg", "/home/p", "/xdg/fortwave/save.db"},
        {std::nullopt, "", "", "/home/p", "/home/p/.local/share/fortwave/save.db"},
        {std::nullopt, nullptr, "relative/dir", "/home/p", "/home/p/.local/share/fortwave/save.db"},
        {std::string(), nullptr, nullptr, "/home/p", "/home/p/.local/share/fortwave/save.db"},
    };
    for (const auto& c : cases) {
        // All three variables are set or cleared for every case, so nothing remains from the one
        // before. A null means unset, while "" is really set to empty.
        for (auto [name, value] : {std::pair{"FORTWAVE_SAVE", c.fortwaveSave}, {"XDG_DATA_HOME", c.xdg},
                                   {"HOME", c.home}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(ResolveSavePath(c.cli), c.expected);
    }
}

class PlayerPrefsTest : public PrefStoreTest {
protected:
    void TearDown() override {
        // The store is shared by the whole process, so it is closed before the folder is torn down
        // and before another test can see its values.
        PlayerPrefs::Close();
        PrefStoreTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, WorksBeforeAnySaveIsOpened) {
    PlayerPrefs::Close();
    PlayerPrefs::SetFloat("GemCountPlaypref", 5.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("GemCountPlaypref", 0.0f), 5.0f);
    // With no file behind it, saving still reports success, so callers need no special case. The
    // values last only until Close, as the final check shows.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("GemCountPlaypref"));
}

TEST_F(PlayerPrefsTest, WritesGoToTheOpenedSave) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetInt("IdGunCurrent", 3);
    PlayerPrefs::SetString("level1", "{}");
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second connection while the first is open, which shows that Save committed the values.
    auto other = OpenOk(path_);
    EXPECT_EQ(other->GetInt("IdGunCurrent", 1), 3);
    EXPECT_EQ(other->GetString("level1"), "{}");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("IdGunCurrent"));
}

TEST_F(PlayerPrefsTest, ThePlayerIsToldOncePerSpellOfFailedSaves) {
    ASSERT_TRUE(PlayerPrefs::Open(path_));
    PlayerPrefs::SetFailureNotice(nullptr);
    int told = 0;
    // Writes `count` new large values under keys numbered from `from`, each with its own failing
    // save. Calls use fresh numbers, so every write needs more room in the file.
    auto failWrites = [](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            PlayerPrefs::SetString("level" + std::to_string(i), std::string(5000, 'x'));
            EXPECT_FALSE(PlayerPrefs::Save());
        }
    };
    PlayerPrefs::Store().LimitToCurrentSizeForTests();
    // Before the HUD is there the telling waits for it.
    failWrites(0, 3);
    PlayerPrefs::SetFailureNotice([&told] { ++told; });
    // Three saves failed before there was a notice. Setting one delivers the waiting message at
    // once, and as a single message.
    EXPECT_EQ(told, 1);
    failWrites(3, 20);
    EXPECT_EQ(told, 1);

    PlayerPrefs::Store().LimitToCurrentSizeForTests(false);
    // A successful save ends the spell without a message of its own. The next failure then starts
    // a new spell and is told again, which brings the count to 2.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(told, 1);
    PlayerPrefs::Store().LimitToCurrentSizeForTests();
    failWrites(23, 5);
    EXPECT_EQ(told, 2);
    // The notice refers to the local counter, and the shared store outlives this function, so it
    // is removed before the counter goes away.
    PlayerPrefs::SetFailureNotice(nullptr);
}

TEST_F(PlayerPrefsTest, AnUnopenableSaveFallsBackToMemory) {
    fs::create_directories(dir_ / "folder.db");
    LogCapture log;
    // The open reports failure and logs the path, but the wrapper stays usable: later writes,
    // reads and saves work in memory, so the game can go on.
    EXPECT_FALSE(PlayerPrefs::Open((dir_ / "folder.db").string()));
    EXPECT_TRUE(log.Contains("folder.db"));
    PlayerPrefs::SetInt("IsSound", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", 1), 0);
    EXPECT_TRUE(PlayerPrefs::Save());
}

} // namespace
} // namespace fw
