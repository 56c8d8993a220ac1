#include "app/BusyStage.h"
#include "app/Cli.h"
#include "app/Harness.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <sstream>

// The frame benchmarks are only worth their figures if the scene stays as busy
// as it claims for the whole run.
TEST(BusyStage, KeepsItsCrowdAndItsShotsForTheWholeRun) {
    fw::Log::SetQuiet(true);
    fw::Harness harness;
    fw::BusyStage stage;
    std::string error;
    ASSERT_TRUE(stage.Start(harness, fw::BusyStage::kEnemies, error)) << error;
    EXPECT_EQ(stage.EnemiesAlive(), fw::BusyStage::kEnemies);
    for (int frame = 0; frame < 120; ++frame) {
        stage.TopUp(fw::BusyStage::kShots);
        EXPECT_GE(stage.ShotsInFlight(), fw::BusyStage::kShots);
        harness.Frame();
    }
    EXPECT_EQ(stage.EnemiesAlive(), fw::BusyStage::kEnemies);
    fw::Log::SetQuiet(false);
}

// Without a display the frame benchmark still runs, timing the update alone.
TEST(BusyStage, HeadlessBenchFramesReportsTheUpdateAndRefusesBadCounts) {
    std::ostringstream out, err;
    ASSERT_EQ(fw::app::RunCli({"play", "--bench-frames", "5"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("5 frames of a busy stage (150 enemies, 500 shots in flight), headless"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("99th percentile"), std::string::npos) << out.str();
    for (const char* bad : {"0", "-3", "many", "5x"}) {
        std::ostringstream o, e;
        EXPECT_EQ(fw::app::RunCli({"play", "--bench-frames", bad}, o, e), 2) << bad;
        EXPECT_NE(e.str().find("--bench-frames wants a number"), std::string::npos) << bad << ": " << e.str();
    }
}
