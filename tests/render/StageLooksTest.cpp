// A stage in play, drawn: the shots and effects a gun makes must reach the screen.
#include "RenderFixture.h"

#include "app/Harness.h"
#include "engine/core/Inspect.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/UIDraw.h"
#include "engine/render/UIDrawList.h"
#include "game/data/Variable.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <string>

using namespace fw;

namespace {

class StageLooks : public RenderTest, public ::testing::WithParamInterface<int> {};

// Each gun fights the first stage; within its first seconds of firing its shots or
// beams and their effects are drawn (particles or lines), as the player sees them.
TEST_P(StageLooks, AGunInPlayPutsItsEffectsOnScreen) {
    const int gun = GetParam();
    Harness harness(Harness::Options{3, std::string("2026-12-22T10:00:00")});
    PlayerPrefs::SetInt(Variable::IdGunCurrent, gun);
    PlayerPrefs::Save();
    ASSERT_TRUE(harness.Load("GamePlay"));
    ASSERT_TRUE(Inspect::Call("EnemySpawnManager.StartStage"));
    render::UIDrawList ui;
    size_t mostParticles = 0, mostLines = 0;
    std::vector<uint8_t> busiest;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        harness.Frame();
        if (frame % 10 != 0)
            continue;
        renderer().RenderScene(window().DrawableSize());
        const render::RenderStats& stats = renderer().stats();
        size_t shown = stats.particles + stats.lineSegments;
        if (shown > mostParticles + mostLines) {
            mostParticles = stats.particles;
            mostLines = stats.lineSegments;
            ui.Clear();
            render::DrawCanvases(ui, renderer().font());
            renderer().RenderUI(ui, window().DrawableSize());
            busiest = renderer().ReadPixels(window().DrawableSize());
        }
    }
    EXPECT_GT(mostParticles + mostLines, 0u) << "gun " << gun;
    if (const char* dir = std::getenv("FW_EFFECT_SHOTS"); dir && !busiest.empty()) {
        glm::ivec2 size = window().DrawableSize();
        std::string path = std::string(dir) + "/stage_gun" + std::to_string(gun) + ".png";
        stbi_write_png(path.c_str(), size.x, size.y, 4, busiest.data(), size.x * 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, StageLooks, ::testing::Range(1, 21));

} // namespace
