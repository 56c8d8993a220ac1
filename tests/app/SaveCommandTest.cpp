/*
 * The save command is run in process against a real save file in a temporary folder, and judged by
 * its exit code, its two output streams and what is left on disk. Tests seed the file through the
 * store itself, so the command's reading is checked apart from its writing. Exit code 0 means
 * done, 1 means the key is absent or the save can't be used, and 2 means the arguments are wrong.
 * The later tests use missing, broken and unreadable saves, and check which commands may change
 * the folder.
 */
#include "app/SaveCommand.h"
#include "TempFolderTest.h"

#include "engine/prefs/PlainUser.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace fw {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class SaveCommandTest : public TempFolderTest {
protected:
    void SetUp() override {
        // A failed assertion in the base SetUp returns from that function only, so this wrapper is
        // needed to stop here too.
        ASSERT_NO_FATAL_FAILURE(TempFolderTest::SetUp());
        path_ = Path("save.db");
    }

    // The path goes last, so the arguments under test keep their own order. Cases about --save
    // itself use RunRaw, which adds nothing.
    Outcome Run(std::vector<std::string> args) {
        args.push_back("--save");
        args.push_back(path_);
        return RunRaw(args);
    }
    static Outcome RunRaw(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunSaveCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    // The store is a local, so it is released before a command opens the same path. A failed
    // assertion leaves only this helper; the calling test goes on.
    void Seed(const std::vector<std::pair<std::string, PrefValue>>& values) {
        auto opened = PrefStore::Open(path_);
        ASSERT_TRUE(opened.store) << opened.error;
        for (const auto& [k, v] : values) opened.store->Set(k, v);
        ASSERT_TRUE(opened.store->Save());
    }

    static std::string ReadBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Directory order is unspecified, so the names are sorted to make lists comparable.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string path_;
};

TEST_F(SaveCommandTest, DumpListsEveryKeySortedWithTypeAndValue) {
    // The keys are given out of order, to show that the dump does the sorting.
    Seed({{"StageCurrentPlaypref", 10},
          {"CointCountPlaypref", 1500.0f},
          {"GemCountPlaypref", 12.5f},
          {"SceneLoading", std::string("GamePlay")},
          {"level1", std::string("{\"rooms\":\n[1]}\t\\")},
          {"IdGunTry", -1}});
    const Outcome r = Run({"dump"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Order is by byte value, so capitals come first and level1 is last. Line breaks, tabs and
    // backslashes in a string are printed as escapes, which keeps each key on one line.
    EXPECT_EQ(r.out, "CointCountPlaypref float 1500\n"
                     "GemCountPlaypref float 12.5\n"
                     "IdGunTry int -1\n"
                     "SceneLoading string GamePlay\n"
                     "StageCurrentPlaypref int 10\n"
                     "level1 string {\"rooms\":\\n[1]}\\t\\\\\n");
}

TEST_F(SaveCommandTest, GetPrintsTheValueAloneInTheGamesNumberFormat) {
    Seed({{"coins", 1500.0f}, {"half", 12.5f}, {"tenth", 0.1f}, {"stage", -7}, {"scene", std::string("Mode Arena")}});
    // Whole floats print without a fraction, and 0.1 prints in its short form although a float
    // can't hold it exactly.
    const std::pair<const char*, const char*> cases[] = {
        {"coins", "1500\n"}, {"half", "12.5\n"}, {"tenth", "0.1\n"}, {"stage", "-7\n"}, {"scene", "Mode Arena\n"},
    };
    for (const auto& [key, expected] : cases) {
        const Outcome r = Run({"get", key});
        EXPECT_EQ(r.code, 0) << key;
        EXPECT_EQ(r.out, expected) << key;
    }
    // Keys are case-sensitive, so Coins isn't coins. The word goes to the error stream, so a
    // caller reading the output never takes it for a value.
    const Outcome absent = Run({"get", "Coins"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(absent.err, "absent\n");
}

TEST_F(SaveCommandTest, SetWritesTheTypeGiven) {
    struct Case {
        const char* type;
        const char* text;
        const char* dumped;
    };
    // All cases write the same key, so each must replace the last one's type as well as its value:
    // the text 42 is first an int and later a string. An empty string is a valid value and leaves
    // the dump line ending in a space.
    const Case cases[] = {
        {"int", "42", "k int 42\n"},
        {"int", "-2147483648", "k int -2147483648\n"},
        {"float", "1500", "k float 1500\n"},
        {"float", "0.1", "k float 0.1\n"},
        {"float", "-3.5", "k float -3.5\n"},
        {"string", "42", "k string 42\n"},
        {"string", "", "k string \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.text);
        const Outcome set = Run({"set", "k", c.type, c.text});
        EXPECT_EQ(set.code, 0) << set.err;
        EXPECT_EQ(Run({"dump"}).out, c.dumped);
    }
}

TEST_F(SaveCommandTest, BadArgumentsAreUsageErrorsAndChangeNothing) {
    Seed({{"k", 1}});
    // Number cases sit at the edges: 2147483648 is one above the largest 32-bit int, and 1e39 is
    // beyond a float's maximum of about 3.4e38. Trailing letters, nan and inf are refused too, as
    // are an empty key and --yes on a command that doesn't take it.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"dump", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "k", "int"},
        {"set", "k", "bool", "1"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "int", "12abc"},
        {"set", "k", "int", "2147483648"},
        {"set", "k", "int", ""},
        {"set", "k", "float", "abc"},
        {"set", "k", "float", "1.5x"},
        {"set", "k", "float", "nan"},
        {"set", "k", "float", "inf"},
        {"set", "k", "float", "1e39"},
        {"set", "k", "string", "a", "b"},
        {"set", "", "int", "1"},
        {"get", "k", "--yes"},
        {"reset", "now"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Outcome r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
    // One dump after all the cases is enough, because a write by any of them would show here.
    EXPECT_EQ(Run({"dump"}).out, "k int 1\n");
    // Run would append a second --save with a valid path, so these cases of a missing and an empty
    // path go through RunRaw.
    for (const auto& args : {std::vector<std::string>{"dump", "--save"}, {"dump", "--save="}})
        EXPECT_EQ(RunRaw(args).code, 2);
}

TEST_F(SaveCommandTest, ResetNeedsYes) {
    Seed({{"a", 1}, {"b", 2.0f}});
    // Without --yes, reset only says how many keys it would delete, and counts as a usage error.
    const Outcome asked = Run({"reset"});
    EXPECT_EQ(asked.code, 2);
    EXPECT_NE(asked.err.find("--yes"), std::string::npos);
    EXPECT_NE(asked.err.find("2 keys"), std::string::npos) << asked.err;
    EXPECT_EQ(Run({"dump"}).out, "a int 1\nb float 2\n");

    const Outcome done = Run({"reset", "--yes"});
    EXPECT_EQ(done.code, 0) << done.err;
    EXPECT_EQ(Run({"dump"}).out, "");
}

TEST_F(SaveCommandTest, SavePathMayComeAnywhere) {
    // The three positions are tried in turn, before, within and after the command's own words, in
    // both spellings.
    EXPECT_EQ(RunRaw({"--save", path_, "set", "k", "int", "5"}).code, 0);
    EXPECT_EQ(RunRaw({"set", "--save=" + path_, "j", "string", "x"}).code, 0);
    EXPECT_EQ(RunRaw({"get", "k", "--save", path_}).out, "5\n");
    EXPECT_EQ(RunRaw({"dump", "--save=" + path_}).out, "j string x\nk int 5\n");
}

TEST_F(SaveCommandTest, ReadingAMissingSaveCreatesNothing) {
    // A missing save counts as one with no keys: dump succeeds, get finds nothing and reset has
    // nothing to do.
    EXPECT_EQ(Run({"dump"}).code, 0);
    EXPECT_EQ(Run({"get", "k"}).code, 1);
    EXPECT_EQ(Run({"reset", "--yes"}).code, 0);
    // Checked before the set below, which is the first command here allowed to create the file.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(Run({"set", "k", "int", "1"}).code, 0);
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(SaveCommandTest, OnlyResetWithYesMovesABrokenSaveAside) {
    const std::string broken = "not a save at all, but somebody's notes that happen to sit at the save path";
    std::ofstream(path_, std::ios::binary) << broken;
    // The set command belongs here too: it must fail and not replace a file it can't read as a
    // save.
    const std::vector<std::vector<std::string>> readers = {{"dump"}, {"get", "k"}, {"set", "k", "int", "1"}};
    for (const auto& args : readers) {
        SCOPED_TRACE(args[0]);
        const Outcome r = Run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("is not a valid save"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
        // The exact listing also rules out side files, such as a journal or a moved copy.
        EXPECT_EQ(FilesInDir(), std::vector<std::string>{"save.db"});
        EXPECT_EQ(ReadBytes(path_), broken);
    }

    const Outcome asked = Run({"reset"});
    EXPECT_EQ(asked.code, 2);
    EXPECT_NE(asked.err.find("--yes"), std::string::npos) << asked.err;
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"save.db"});

    // Text written straight to the process's error stream bypasses err, so it is caught here and
    // dropped.
    testing::internal::CaptureStderr();
    const Outcome done = Run({"reset", "--yes"});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(done.code, 0) << done.err;
    EXPECT_NE(done.out.find("moved the broken save aside"), std::string::npos) << done.out;
    std::string aside;
    // The end of the new name isn't fixed, so the file is found by its prefix.
    for (const auto& name : FilesInDir())
        if (name.rfind("save.db.corrupt-", 0) == 0) aside = name;
    ASSERT_FALSE(aside.empty());
    // The broken file is moved, not rewritten: its bytes survive under the new name.
    EXPECT_EQ(ReadBytes(dir_ / aside), broken);
    // With the old file out of the way, the same path takes a new save.
    EXPECT_EQ(Run({"set", "k", "int", "1"}).code, 0);
    EXPECT_EQ(Run({"get", "k"}).out, "1\n");
}

TEST_F(SaveCommandTest, ASaveThatMayNotBeReadIsLeftAndEveryCommandSaysSo) {
    Seed({{"StageCurrentPlaypref", 9}});
    const std::string original = ReadBytes(path_);
    const auto before = FilesInDir();
    {
        // Root can read a file whatever its permission bits say, so the unreadable case needs a
        // plain user. The block ends before the permissions are restored.
        AsPlainUser plain(dir_);
        fs::permissions(path_, fs::perms::none);
        // Even reset with --yes must refuse here: a save that can't be read isn't known to be
        // broken, so it isn't moved aside.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"dump"}, {"get", "StageCurrentPlaypref"}, {"set", "k", "int", "1"}, {"reset", "--yes"}}) {
            SCOPED_TRACE(args[0]);
            const Outcome r = Run(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
            EXPECT_EQ(FilesInDir(), before);
        }
    }
    // Reading must be allowed again before the bytes can be compared with the original.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), original);
    EXPECT_EQ(Run({"get", "StageCurrentPlaypref"}).out, "9\n");
}

TEST_F(SaveCommandTest, ASaveThatCannotBeOpenedFails) {
    // A folder at the save path exists but can't be opened as a file, which differs from both a
    // missing and a broken save.
    fs::create_directories(path_);
    const Outcome r = Run({"set", "k", "int", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.empty());
}

} // namespace
} // namespace fw
