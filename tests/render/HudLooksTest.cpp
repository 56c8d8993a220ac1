/*
 * Loads the GamePlay scene through the harness, draws its canvases over the rendered world and
 * checks the HUD both by its layout and by the pixels read back. Layout is in reference units and
 * pixels are half of that, so positions go through At before they are compared with a frame. Frame
 * draws the current state without advancing the game, so a test that changes something runs the
 * harness first.
 */
#include "RenderFixture.h"

#include "app/Harness.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/UIDraw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/Variable.h"
#include "game/ui/TutManager.h"
#include "game/ui/UIManager.h"

#include <limits>
#include <string>

namespace {

// The GamePlay HUD of a returning player, drawn through the real UI path at 540 x 960.
class HudLooks : public RenderTest {
protected:
    // The order matters: the preferences and the finished tutorial must be stored before the scene
    // loads, so that it starts as for a returning player.
    void SetUp() override {
        RenderTest::SetUp();
        harness = std::make_unique<fw::Harness>();
        fw::PlayerPrefs::SetInt(fw::Variable::ShowGDPR, 1);
        fw::TutManager::StoreFinished();
        ASSERT_TRUE(harness->Load("GamePlay"));
        harness->Frames(30);
        fw::UI::SetWindowSize(glm::vec2(kSize));
        ASSERT_NE(fw::UIManager::ins, nullptr);
    }
    void TearDown() override {
        // The harness goes first, while the window and renderer that the base class tears down
        // still exist.
        harness.reset();
        RenderTest::TearDown();
    }
    fw::UIManager& ui() { return *fw::UIManager::ins; }
    // The world is drawn first and the UI list over it, and the pixels are read back last, so the
    // result holds both layers.
    std::vector<uint8_t> Frame() {
        fw::render::UIDrawList list;
        fw::render::DrawCanvases(list, renderer().font());
        Draw();
        renderer().RenderUI(list, window().DrawableSize());
        return renderer().ReadPixels(window().DrawableSize());
    }
    // The pixel at a reference point (the window is half the reference).
    glm::ivec3 At(const std::vector<uint8_t>& px, glm::vec2 reference) {
        // The reference point (860, 200), for example, is read at pixel (430, 100).
        return Pixel(px, glm::ivec2(reference * 0.5f));
    }
    // Every shown text of the canvases with the size it is drawn at.
    template <class F> void ForEachShownText(F f) {
        for (fw::Canvas* canvas : fw::Canvas::All())
            canvas->ForEachShown([&](fw::UIElement& e, const fw::UIRect& rect, const fw::UIRect*) {
                auto* text = dynamic_cast<fw::Text*>(&e);
                if (!text || text->text.empty() || text->color().a <= 0.0f)
                    return;
                fw::render::TextBlock block;
                fw::render::LayoutText(renderer().font(), text->text, *text, rect, block);
                f(*text, block.size);
            });
    }
    std::unique_ptr<fw::Harness> harness;
};

TEST_F(HudLooks, SettingsIsAGearAndNoTextIsSmallerThanTheSmallestSize) {
    auto px = Frame();
    glm::vec2 centre = ui().btnSetting->rect().center();
    // The gear's teeth are white around a hole in its middle.
    EXPECT_TRUE(Near(At(px, centre + glm::vec2(0.0f, -28.0f)), {255, 255, 255}, 12)) << "a gear tooth";
    EXPECT_FALSE(Near(At(px, centre), {255, 255, 255}, 40)) << "the gear's hole";
    float smallest = std::numeric_limits<float>::max();
    std::string which;
    // The smallest text is kept along with its size, so that a failure names the text to look at.
    ForEachShownText([&](const fw::Text& t, float size) {
        EXPECT_NE(t.text, "Settings") << "the settings button carries no text";
        if (size < smallest)
            smallest = size, which = t.text;
    });
    // 28 reference units are 14 pixels of this window.
    EXPECT_GE(smallest, 28.0f) << "'" << which << "'";
}

TEST_F(HudLooks, TheStageSelectorIsInTheSettingsPanelNotOverThePlayField) {
    EXPECT_FALSE(ui().inputSelect->activeInHierarchy());
    EXPECT_FALSE(ui().btnSellect->activeInHierarchy());
    ui().ShowSettingPanel();
    // A second of play gives the panel time to open and settle before its rects are read.
    harness->RunSeconds(1.0);
    ASSERT_TRUE(ui().btnSellect->activeInHierarchy());
    // The panel's first child is the visible box, and the field must lie within its top and bottom
    // edges.
    fw::UIRect box = ui().settingPanel->children()[0]->rect();
    fw::UIRect field = ui().inputSelect->rect();
    EXPECT_GE(field.min.y, box.min.y);
    EXPECT_LE(field.max().y, box.max().y);
    EXPECT_GT(field.min.y, ui().btnVibrate->rect().max().y) << "under the switches";
    auto px = Frame();
    // The field's white plate is drawn where the layout puts it.
    EXPECT_TRUE(Near(At(px, field.min + glm::vec2(30.0f, 20.0f)), {255, 255, 255}, 20));
}

TEST_F(HudLooks, AHeldButtonIsDrawnDarker) {
    // A spot near the button's left edge, away from the gear in the middle, so that the plate's
    // own colour is compared.
    glm::vec2 at = ui().btnSetting->rect().min + glm::vec2(12.0f, 55.0f);
    glm::ivec3 up = At(Frame(), at);
    fw::Input::SetPointer(ui().btnSetting->rect().center(), true);
    // The press reaches the button only when the UI runs, so one frame must pass before the held
    // look can be drawn.
    harness->Frame();
    ASSERT_EQ(fw::UI::PressedElement(), static_cast<fw::UIElement*>(ui().btnSetting));
    glm::ivec3 held = At(Frame(), at);
    fw::Input::SetPointer(ui().btnSetting->rect().center(), false);
    // The three channels together must drop by more than 60, an average of 20 each, which is a
    // change the eye can see.
    EXPECT_LT(held.x + held.y + held.z, up.x + up.y + up.z - 60);
}

} // namespace
