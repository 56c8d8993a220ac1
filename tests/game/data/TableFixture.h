#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Task.h"
#include "game/data/ManagerAsset.h"
#include "game/data/Tables.h"

namespace fw::testing {

// A private asset root in a temporary folder, with empty table caches and
// load counts, so each test decides exactly which tables exist.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fw_tables_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "tables");
        std::filesystem::create_directories(root / "text");
        AssetStore::SetRoot(root);
        TableCaches::ResetAllForTests();
        ManagerAsset::ResetLoadCounts();
        MainQueue::Clear();
    }

    void TearDown() override {
        TableCaches::ResetAllForTests();
        ManagerAsset::ResetLoadCounts();
        MainQueue::Clear();
        AssetStore::SetRoot({});
        std::filesystem::remove_all(root);
    }

    void WriteFile(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void WriteTable(const std::string& address, const std::string& text) {
        WriteFile("tables/" + address + ".json", text);
    }

    // Pumps the main queue until the task is done; fails the test if it never is.
    template <class T> const Task<T>& Finish(const Task<T>& task) {
        EXPECT_TRUE(RunUntilDone(task, 50)) << "task never completed";
        return task;
    }

    std::filesystem::path root;
};

} // namespace fw::testing
