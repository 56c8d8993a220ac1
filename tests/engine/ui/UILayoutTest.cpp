/*
 * Checks how elements get their rectangles on a 1080 x 1920 reference screen with y growing
 * downwards. A rect follows from the parent's rect, the anchors, the pivot, the position and the
 * size, with each ancestor's scale applied on the way down. The tests change those inputs and read
 * rect() straight away, without running a frame. The last ones cover the mapping between window
 * and reference pixels and elements placed by an object in the world.
 */
#include "UIFixture.h"

#include "engine/ui/Image.h"

#include <optional>

using namespace fw;

namespace {

// Compares with a small tolerance, since scaling and anchoring leave float rounding in the result.
void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

TEST_F(UITest, RectsFollowAnchorsPivotsPositionAndSizeDelta) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, size;
    };
    // The size is the span between the anchors plus sizeDelta. The pivot sits at that fraction of
    // the span, moved by the position. For the bottom right corner: 1080 - 10 - 100 = 970 and 1920
    // - 10 - 50 = 1860. For the shifted lower half, the anchors span 1080 x 960 around (540,
    // 1440); the shift moves the centre to (550, 1420), so the minimum is (10, 940).
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {200, 100}},
        {"top left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {20, 30}, {100, 50}},
        {"bottom right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860}, {100, 50}},
        {"right pivot at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {200, 100},
         {340, 910},
         {200, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1040, 1880}},
        {"top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 150}, {0, 40}, {1080, 150}},
        {"lower half, shifted", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {10, -20}, {0, 0}, {10, 940}, {1080, 960}},
    };
    Canvas& canvas = MakeCanvas();
    // The same cases inside a panel in the top left quarter land in its space.
    UIElement* panel = Add<UIElement>(canvas.root(), "panel", {0, 0}, {540, 960});
    for (const Case& c : cases) {
        for (UIElement* parent : {&canvas.root(), panel}) {
            UIElement* e = parent->AddChild<UIElement>(c.what);
            e->SetAnchors(c.anchorMin, c.anchorMax);
            e->pivot = c.pivot;
            e->anchoredPosition = c.position;
            e->sizeDelta = c.sizeDelta;
            // The expected numbers in the table hold for the full screen only. The panel's copies
            // are found by name after the loop and have their own numbers.
            if (parent == panel)
                continue;
            ExpectRect(e->rect(), c.min, c.size, c.what);
        }
    }
    // In the panel: anchors span half the reference size on each axis.
    ExpectRect(panel->Find("centred point")->rect(), {170, 430}, {200, 100}, "centred in the panel");
    // The anchors span the panel's 540 x 960, and the -40 on each axis leaves 500 x 920.
    ExpectRect(panel->Find("stretched with a margin")->rect(), {20, 20}, {500, 920}, "stretched in the panel");
    ExpectRect(panel->Find("bottom right corner")->rect(), {430, 900}, {100, 50}, "corner of the panel");
}

TEST_F(UITest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
    Canvas& canvas = MakeCanvas();
    UIElement* panel = canvas.root().AddChild("panel");
    // Neither anchors nor pivot are set, and the rect shows that a new element is centred: 540 -
    // 200 = 340 and 960 - 200 = 760.
    panel->sizeDelta = {400, 400};
    UIElement* child = Add<UIElement>(*panel, "child", {0, 0}, {100, 100});
    ExpectRect(panel->rect(), {340, 760}, {400, 400}, "unscaled panel");
    ExpectRect(child->rect(), {340, 760}, {100, 100}, "unscaled child");

    panel->localScale = glm::vec3(0.5f);
    ExpectRect(panel->rect(), {440, 860}, {200, 200}, "panel at half scale keeps its centre");
    // The child's corner lies on the panel's corner, so it moves from (340, 760) to (440, 860) as
    // the panel shrinks around its centre.
    ExpectRect(child->rect(), {440, 860}, {50, 50}, "child moves and shrinks with it");

    child->localScale = glm::vec3(2.0f);
    // The scales multiply, 0.5 * 2 = 1, which brings back 100 x 100. The corner stays put because
    // the child's pivot is there.
    ExpectRect(child->rect(), {440, 860}, {100, 100}, "child's own scale is about its top left pivot");
}

TEST_F(UITest, ReparentingKeepsTheRectOnScreenUnlessAskedNotTo) {
    Canvas& canvas = MakeCanvas();
    UIElement* home = Add<UIElement>(canvas.root(), "home", {100, 1500}, {600, 300});
    UIElement* overlay = canvas.root().AddChild("overlay");
    overlay->Stretch();
    // With a scale other than 1 on the new parent, keeping the rect on screen takes more than a
    // shift of the position; the size has to be compensated as well.
    overlay->localScale = glm::vec3(0.8f);
    UIElement* button = home->AddChild("button");
    button->SetAnchors({1, 1}, {1, 1});
    button->pivot = {0.25f, 0.75f};
    button->anchoredPosition = {-50, -40};
    button->sizeDelta = {120, 80};
    UIRect before = button->rect();

    button->SetParent(overlay);
    EXPECT_EQ(button->parent(), overlay);
    EXPECT_EQ(button->siblingIndex(), 0);
    ExpectRect(button->rect(), before.min, before.size, "lifted above the overlay");
    button->SetParent(home);
    ExpectRect(button->rect(), before.min, before.size, "put back");
    // The round trip must restore the original layout values and not merely an equal rect, or
    // repeated lifting would let them drift.
    EXPECT_NEAR(button->anchoredPosition.x, -50, 1e-3f);
    EXPECT_NEAR(button->sizeDelta.y, 80, 1e-3f);

    button->SetParent(overlay, false);
    EXPECT_NEAR(button->rect().size.x, 120 * 0.8f, 1e-3f)
        << "the layout values stay and the new parent's scale applies";
    // Accepting this would make a cycle in the tree, and any walk up the parents would never end.
    button->SetParent(button);
    EXPECT_EQ(button->parent(), overlay) << "an element cannot go under itself";
}

TEST_F(UITest, WindowFitLetterboxesAndMapsBothWays) {
    struct Case {
        glm::vec2 window;
        float scale;
        glm::vec2 offset;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the offset is half of what
    // is left over. For 1920 x 1080 that is 0.5625; the picture is 607.5 wide, and (1920 - 607.5)
    // / 2 = 656.25.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}},          {{540, 960}, 0.5f, {0, 0}},           {{1080, 2400}, 1.0f, {0, 240}},
        {{1920, 1080}, 0.5625f, {656.25f, 0}}, {{720, 1600}, 2.0f / 3.0f, {0, 160}}, {{1200, 1920}, 1.0f, {60, 0}},
    };
    for (const Case& c : cases) {
        UI::SetWindowSize(c.window);
        ScreenFit fit = UI::Fit();
        EXPECT_NEAR(fit.scale, c.scale, 1e-5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(fit.offset.x, c.offset.x, 1e-3f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(fit.offset.y, c.offset.y, 1e-3f) << c.window.x << "x" << c.window.y;
        // The bars on opposite sides are equal, so the window size less the offset is the far
        // corner of the picture.
        glm::vec2 farCorner = UI::WindowToReference(c.window - c.offset);
        EXPECT_NEAR(farCorner.x, 1080, 1e-2f);
        EXPECT_NEAR(farCorner.y, 1920, 1e-2f);
        glm::vec2 p{123, 1456};
        glm::vec2 back = UI::WindowToReference(UI::ReferenceToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST_F(UITest, WorldSpaceElementsSitOverTheirObjectUntilItCannotBeSeen) {
    Canvas& canvas = MakeCanvas();
    GameObject* enemy = scene().CreateObject("enemy");
    enemy->transform.localPosition = {5, 0, 10};
    auto* bar = canvas.root().AddChild<Image>("healthBar");
    bar->sizeDelta = {100, 20};
    bar->anchoredPosition = {0, -30};
    // The offset is in world units and the anchored position in reference pixels, added after the
    // projection. The camera looks straight down, so the 2 units of height do not move the bar at
    // first.
    bar->FollowWorld(enemy, {0, 2, 0});
    auto* fill = bar->AddChild<Image>("fill");
    fill->Stretch();

    // 40 units over 1920 pixels: 48 pixels a unit, world +z up the screen.
    ExpectRect(bar->rect(), {780 - 50, 480 - 30 - 10}, {100, 20}, "headless camera above the origin");
    ExpectRect(fill->rect(), bar->rect().min, bar->rect().size, "children lay out in it");
    EXPECT_EQ(UI::HitTest({780, 440}), fill);

    // An empty result means that the point cannot be seen. The followed point is (5, 2, 10), which
    // maps to (50, 20); less the 30 pixels and half the bar's size, that gives (0, -20).
    UI::SetProjection([](const glm::vec3& p) -> std::optional<glm::vec2> {
        if (p.z < 0)
            return std::nullopt;
        return glm::vec2(p.x * 10, p.y * 10);
    });
    ExpectRect(bar->rect(), {0, -20}, {100, 20}, "the game's projection");
    enemy->transform.localPosition = {5, 0, -1};
    EXPECT_FALSE(bar->IsShown()) << "behind the camera";
    EXPECT_FALSE(fill->IsShown());
    // Hiding by projection leaves the active flags alone, so code that needs to know whether an
    // element is visible has to ask IsShown.
    EXPECT_TRUE(fill->activeInHierarchy());
    EXPECT_EQ(UI::HitTest(bar->rect().center()), nullptr);

    enemy->transform.localPosition = {5, 0, 10};
    EXPECT_TRUE(bar->IsShown());
    enemy->SetActive(false);
    EXPECT_FALSE(bar->IsShown()) << "its object is inactive";
    enemy->SetActive(true);
    scene().Destroy(enemy);
    // Destroying takes effect at the end of a frame, so one has to pass before the bar can lose
    // its object.
    Frame();
    EXPECT_FALSE(bar->IsShown()) << "its object is gone";
    bar->StopFollowing();
    EXPECT_TRUE(bar->IsShown());
}

} // namespace
