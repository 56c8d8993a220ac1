#include "RenderFixture.h"

#include "engine/render/UIDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using namespace fw;

namespace {

// Canvases drawn through the GL path: shapes, sweeps and clips decided per pixel.
// The window is half the reference size, so reference (x, y) is pixel (x / 2, y / 2).
TEST_F(RenderTest, ShapesSweepsAndScrollClipsShowOnScreen) {
    auto* canvas = scene().CreateObject("UI")->AddComponent<Canvas>();
    auto add = [&](UIElement& parent, const char* sprite, glm::vec2 topLeft, glm::vec2 size, glm::vec4 color) {
        auto* image = parent.AddChild<Image>(sprite);
        image->anchorMin = image->anchorMax = image->pivot = glm::vec2(0.0f);
        image->anchoredPosition = topLeft;
        image->sizeDelta = size;
        image->sprite = sprite;
        image->SetColor(color);
        return image;
    };
    const glm::vec4 white{1.0f};
    render::RegisterSprite("pixelTestDiamond", {render::UIQuadKind::Diamond, white});
    render::RegisterSprite("pixelTestTriangle", {render::UIQuadKind::Triangle, white});
    add(canvas->root(), "pixelTestDiamond", {100.0f, 100.0f}, {200.0f, 200.0f}, white);
    add(canvas->root(), "pixelTestTriangle", {400.0f, 100.0f}, {200.0f, 200.0f}, white);
    add(canvas->root(), "indicatorArrow", {100.0f, 1000.0f}, {200.0f, 200.0f}, white);
    Image* dial = add(canvas->root(), "", {700.0f, 100.0f}, {200.0f, 200.0f}, white);
    dial->fillMethod = FillMethod::Radial360;
    dial->SetFillAmount(0.25f);
    auto* scroll = canvas->root().AddChild<ScrollRect>("scroll");
    scroll->anchorMin = scroll->anchorMax = scroll->pivot = glm::vec2(0.0f);
    scroll->anchoredPosition = {100.0f, 600.0f};
    scroll->sizeDelta = {400.0f, 200.0f};
    add(*scroll, "", {0.0f, 100.0f}, {400.0f, 400.0f}, {1.0f, 0.0f, 0.0f, 1.0f});

    render::UIDrawList list;
    render::DrawCanvases(list, renderer().font());
    Draw();
    renderer().RenderUI(list, window().DrawableSize());
    auto px = renderer().ReadPixels(window().DrawableSize());
    const glm::ivec3 w{255, 255, 255}, red{255, 0, 0};
    auto at = [&](float x, float y) { return Pixel(px, {static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f)}); };

    EXPECT_TRUE(Near(at(200, 200), w)) << "the diamond's middle";
    EXPECT_FALSE(Near(at(110, 110), w)) << "the diamond leaves its corners";
    EXPECT_TRUE(Near(at(500, 270), w)) << "the triangle's wide base";
    EXPECT_FALSE(Near(at(420, 120), w)) << "beside the triangle's apex";
    EXPECT_TRUE(Near(at(850, 150), w)) << "the dial's first quarter, clockwise from twelve";
    EXPECT_FALSE(Near(at(750, 150), w)) << "the quarter before twelve is not yet swept";
    EXPECT_FALSE(Near(at(850, 250), w));
    EXPECT_TRUE(Near(at(200, 1065), w)) << "the chevron's point";
    EXPECT_TRUE(Near(at(135, 1130), w)) << "the chevron's left arm";
    EXPECT_FALSE(Near(at(200, 1140), w)) << "inside the chevron's V";
    EXPECT_TRUE(Near(at(300, 750), red)) << "content inside the viewport";
    EXPECT_FALSE(Near(at(300, 850), red)) << "content below the viewport is clipped";
}

} // namespace

namespace {

// The side buttons' pictures: each a shape of its own, with a part inside it white and a
// part of its square left clear, and neither an empty square nor a filled one.
TEST_F(RenderTest, TheSideButtonsIconsDrawTheirShapes) {
    struct Case {
        const char* sprite;
        glm::vec2 inside;  // in the icon's square, -1 to 1 with y down
        glm::vec2 outside; // a gap or a hole of the shape
    };
    const Case cases[] = {{"iconAlly", {0.0f, -0.38f}, {0.0f, 0.12f}},     // the head; the neck's gap
                          {"iconSurvival", {0.0f, 0.0f}, {0.65f, 0.75f}},  // the shield; beside its point
                          {"iconArena", {0.2f, -0.4f}, {0.2f, 0.5f}},      // the cloth; under it
                          {"iconItems", {0.0f, 0.3f}, {0.0f, -0.5f}},      // the bag; inside its handle
                          {"iconMission", {0.45f, 0.2f}, {0.0f, 0.5f}},    // the board; its cut line
                          {"iconFixAll", {-0.2f, 0.2f}, {0.63f, -0.63f}}}; // the handle; the jaw
    auto* canvas = scene().CreateObject("UI")->AddComponent<Canvas>();
    const float side = 200.0f;
    auto corner = [](size_t i) {
        return glm::vec2(100.0f + 300.0f * static_cast<float>(i % 3), 100.0f + 300.0f * static_cast<float>(i / 3));
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* image = canvas->root().AddChild<Image>(cases[i].sprite);
        image->anchorMin = image->anchorMax = image->pivot = glm::vec2(0.0f);
        image->anchoredPosition = corner(i);
        image->sizeDelta = {side, side};
        image->sprite = cases[i].sprite;
    }
    render::UIDrawList list;
    render::DrawCanvases(list, renderer().font());
    Draw();
    renderer().RenderUI(list, window().DrawableSize());
    auto px = renderer().ReadPixels(window().DrawableSize());
    const glm::ivec3 w{255, 255, 255};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.sprite);
        const glm::vec2 topLeft = corner(i);
        auto at = [&](glm::vec2 l) {
            glm::vec2 ref = topLeft + (l + 1.0f) * 0.5f * side;
            return Pixel(px, {static_cast<int>(ref.x / 2.0f), static_cast<int>(ref.y / 2.0f)});
        };
        EXPECT_TRUE(Near(at(c.inside), w));
        EXPECT_FALSE(Near(at(c.outside), w, 40));
        int white = 0, all = 0;
        for (float y = -0.95f; y < 1.0f; y += 0.1f)
            for (float x = -0.95f; x < 1.0f; x += 0.1f, ++all)
                white += Near(at({x, y}), w, 40) ? 1 : 0;
        EXPECT_GT(white, all * 15 / 100) << "the shape draws something";
        EXPECT_LT(white, all * 85 / 100) << "the shape is not a plain square";
    }
}

} // namespace
