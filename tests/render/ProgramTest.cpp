#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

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

// The program itself, in this test's display: open the window, play a second of
// the game's first scene, write the frame and quit.
TEST(Program, ScreenshotAfterASecondIsAPortraitFrameWithSomethingOnIt) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "fw_program_shot";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    std::string output;
    int status = RunCommand(std::string(FW_BINARY) + " play --save " + (dir / "save.db").string() + " --screenshot " +
                                shot.string() + " --after 1",
                            output);
    ASSERT_EQ(status, 0) << output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << output;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 97)
        colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 20u) << "more than a cleared screen";
    EXPECT_NE(output.find("wrote"), std::string::npos) << output;
}

TEST(Program, WindowSizeOptionIsObeyedAndBadSizesAreRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "fw_program_size";
    fs::remove_all(dir);
    fs::create_directories(dir);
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
