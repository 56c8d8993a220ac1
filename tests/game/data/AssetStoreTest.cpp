/*
 * Checks how assets are found by folder and address, first through the direct AssetStore calls and
 * then through the ManagerAsset tasks built on the same lookup. The tests write files below the
 * fixture's root and read them back. A refused address and an absent file give the same error
 * text, and a task delivers its result or error when the main queue is pumped, not at the call.
 */
#include "TableFixture.h"

#include "engine/log/Log.h"

namespace fw::testing {
namespace {

using AssetStoreTest = TableFixture;

TEST_F(AssetStoreTest, OnlyPlainNamesAreAddresses) {
    struct Case {
        // A std::string and not a char pointer, since one case holds a zero byte. That case passes
        // its length of 3; without it the text would end after "a", which is a valid address.
        std::string address;
        bool valid;
    };
    // Accepted are ASCII letters, digits and underscores, at least one of them. Dots, slashes,
    // blanks, hyphens, control characters and bytes above ASCII are refused.
    const Case cases[] = {
        {"GunStats", true},     {"level1", true}, {"_a_B_9", true}, {"7", true},       {"", false},
        {"../x", false},        {"a/b", false},   {"..", false},    {"a.b", false},    {"a b", false},
        {"/etc/passwd", false}, {"a\\b", false},  {"a-b", false},   {"Gun\nx", false}, {std::string("a\0b", 3), false},
        {"caf\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetStore::IsValidAddress(c.address), c.valid) << "[" << c.address << "]";
}

TEST_F(AssetStoreTest, RefusedAddressesNeverReachTheFileSystem) {
    // Each of these would name a real file if it were joined onto the path.
    WriteFile("secret.json", "[]");
    // The files exist, so a failed load can be put down to the address rule and not to an absent
    // file.
    WriteFile("tables/sub/inner.json", "[]");
    WriteFile("tables/dot.x.json", "[]");
    for (std::string address : {"../secret", "sub/inner", "dot.x", ""}) {
        AssetText asset = AssetStore::LoadText("tables", address);
        EXPECT_FALSE(asset.ok) << address;
        // The message repeats the address as it was given and does not tell a refusal from an
        // absence.
        EXPECT_EQ(asset.error, "missing asset: " + address);
        EXPECT_TRUE(asset.text.empty());
    }
}

TEST_F(AssetStoreTest, LoadsTextByFolderAndAddress) {
    WriteTable("GunStats", "[{\"id\": 1}]");
    WriteFile("text/level1.json", "{\"layout\": true}");

    AssetText table = AssetStore::LoadText("tables", "GunStats");
    ASSERT_TRUE(table.ok) << table.error;
    EXPECT_EQ(table.text, "[{\"id\": 1}]");
    EXPECT_EQ(AssetStore::LoadText("text", "level1").text, "{\"layout\": true}");

    // The folder is part of the address space: a table is not a text.
    EXPECT_FALSE(AssetStore::LoadText("text", "GunStats").ok);
}

TEST_F(AssetStoreTest, AbsentOrUnreadableAssetsAreMissing) {
    // A directory with the name of an asset file: the path exists but has no text to read, so it
    // must count as missing.
    std::filesystem::create_directories(root / "tables" / "Folder.json");
    for (std::string address : {"Nope", "Folder"}) {
        AssetText asset = AssetStore::LoadText("tables", address);
        EXPECT_FALSE(asset.ok);
        EXPECT_EQ(asset.error, "missing asset: " + address);
    }
}

TEST_F(AssetStoreTest, ManagerAssetCompletesOnALaterPump) {
    WriteTable("GunStats", "[1]");
    // The progress callback fails the test if it is called, as this load is expected to report
    // none.
    auto task = ManagerAsset::LoadAssetAsync("GunStats", [](float, float, float) { ADD_FAILURE() << "progress"; });
    EXPECT_FALSE(task.IsDone());
    // The task stays open until the queue runs, even though the file is already there, so callers
    // can rely on never being completed inside the call.
    MainQueue::RunPending();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "[1]");
}

TEST_F(AssetStoreTest, ManagerAssetFailsWithTheStoreErrorAndLogsIt) {
    // Capturing starts before the loads, so a message logged at any point of them is caught.
    LogCapture log;
    auto missing = ManagerAsset::LoadAssetAsync("Absent");
    auto refused = ManagerAsset::LoadAssetAsync("../tables/Absent");
    EXPECT_FALSE(missing.IsDone());
    Finish(missing);
    Finish(refused);
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Error(), "missing asset: Absent");
    EXPECT_EQ(refused.Error(), "missing asset: ../tables/Absent");
    EXPECT_TRUE(log.Contains("missing asset: Absent"));
}

TEST_F(AssetStoreTest, TextResourcesComeFromTheTextFolder) {
    WriteFile("text/level2.json", "{\"a\": 1}");
    // The same address exists in both folders with different text, so reading from the wrong one
    // would show in the result.
    WriteTable("level2", "wrong folder");
    auto task = ManagerAsset::LoadTextResource("level2");
    ASSERT_FALSE(Finish(task).Failed()) << task.Error();
    EXPECT_EQ(task.Result(), "{\"a\": 1}");
    EXPECT_EQ(Finish(ManagerAsset::LoadTextResource("level9")).Error(), "missing asset: level9");
}

} // namespace
} // namespace fw::testing
