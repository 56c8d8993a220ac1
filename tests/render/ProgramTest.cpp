#include "game/ui/TutManager.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <cmath>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// An empty folder of its own for one test's files.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!px)
            return false;
        rgb.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        stbi_image_free(px);
        return true;
    }
    // Pixels within `tolerance` of `color` inside the rect [x0, x1) x [y0, y1).
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance = 8) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3];
                n += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                     std::abs(p[2] - b) <= tolerance;
            }
        return n;
    }
};

// The program itself, in this test's display: through the boot into the base,
// a few seconds of play, then the frame written and the program gone. The HUD's
// colours are flat, so its pieces are found by colour where the layout puts them
// (reference pixels halved for the 540 x 960 window).
TEST(Program, AfterTheBootTheScreenshotShowsTheBaseWithItsHudAndPlayButton) {
    fs::path dir = FreshDir("fw_program_shot");
    fs::path shot = dir / "shot.png", save = dir / "save.db";
    std::string output;
    // As a returning player: the consent question of the first start was answered and the tutorial is behind.
    ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " save --save " + save.string() + " set showGDPR int 1", output), 0)
        << output;
    for (const char* key : fw::TutManager::FinishedKeys())
        ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " save --save " + save.string() + " set " + key + " int 1", output),
                  0)
            << output;
    ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " play --save " + save.string() + " --screenshot " + shot.string() +
                             " --after 6",
                         output),
              0)
        << output;
    EXPECT_NE(output.find("wrote"), std::string::npos) << output;
    Shot s;
    ASSERT_TRUE(s.Load(shot.string())) << output;
    ASSERT_EQ(s.w, 540);
    ASSERT_EQ(s.h, 960);
    std::set<int> colours;
    for (size_t i = 0; i + 2 < s.rgb.size(); i += 97 * 3)
        colours.insert(s.rgb[i] << 16 | s.rgb[i + 1] << 8 | s.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "a lit world, not a cleared screen";
    // The coin and gem counters along the top: their icons and their white figures.
    EXPECT_GT(s.Count(20, 25, 70, 75, 255, 204, 38), 600) << "coin icon";
    EXPECT_GT(s.Count(195, 25, 245, 75, 166, 89, 255), 400) << "gem icon";
    EXPECT_GT(s.Count(65, 30, 120, 70, 255, 255, 255, 30), 20) << "coin count";
    // The play button at the bottom, green with its white caption.
    EXPECT_GT(s.Count(160, 800, 380, 890, 51, 191, 77), 10000) << "play button";
    EXPECT_GT(s.Count(160, 800, 380, 890, 255, 255, 255, 30), 300) << "PLAY caption";
}

TEST(Program, WindowSizeOptionIsObeyedAndBadSizesAreRefused) {
    fs::path dir = FreshDir("fw_program_size");
    fs::path shot = dir / "small.png";
    std::string output;
    ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " --window 300x400 --save " + (dir / "save.db").string() +
                             " --screenshot " + shot.string(),
                         output),
              0)
        << output;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << output;
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);

    output.clear();
    EXPECT_EQ(RunCommand(std::string(FW_BINARY) + " play --window huge", output), 2) << output;
    EXPECT_NE(output.find("--window wants WIDTHxHEIGHT"), std::string::npos) << output;
}

TEST(Program, BenchFramesPlaysTheBusyStageAndReportsItsFrames) {
    std::string output;
    ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " play --bench-frames 20", output), 0) << output;
    EXPECT_NE(output.find("20 frames of a busy stage (150 enemies, 500 shots"), std::string::npos) << output;
    for (const char* line : {"frame CPU", "99th percentile", "draw calls: mean"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;

    output.clear();
    EXPECT_EQ(RunCommand(std::string(FW_BINARY) + " play --bench-frames none", output), 2) << output;
    EXPECT_NE(output.find("--bench-frames wants a number"), std::string::npos) << output;
}

TEST(Program, StatsLineIsDrawnAlongTheBottom) {
    fs::path dir = FreshDir("fw_program_stats");
    fs::path plain = dir / "plain.png", stats = dir / "stats.png";
    std::string output;
    for (const auto& [shot, extra] : {std::pair{plain, ""}, std::pair{stats, " --stats"}})
        ASSERT_EQ(RunCommand(std::string(FW_BINARY) + " play --bench-frames 3 --screenshot " + shot.string() + extra,
                             output),
                  0)
            << output;
    Shot a, b;
    ASSERT_TRUE(a.Load(plain.string()) && b.Load(stats.string())) << output;
    // The line's pale yellow figures over its dark band, in the bottom 30 pixels only.
    EXPECT_EQ(a.Count(0, 930, 540, 960, 255, 255, 153, 40), 0);
    EXPECT_GT(b.Count(0, 930, 540, 960, 255, 255, 153, 40), 200);
    EXPECT_EQ(b.Count(0, 0, 540, 900, 255, 255, 153, 10), a.Count(0, 0, 540, 900, 255, 255, 153, 10));
}
