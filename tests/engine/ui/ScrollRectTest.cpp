/*
 * Drives a scroll view with a simulated pointer, one frame per pointer step, and checks where the
 * content lies and when movement is reported as over. A press turns into a drag once the pointer
 * has gone far enough; letting go then either stops the content or leaves it gliding until it
 * slows down or meets an edge. Offset measures the result from the rects on screen. Screen y grows
 * downwards, so dragging up, with negative steps, scrolls further into the content.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace fw;

namespace {

// A 400 x 800 viewport at (100, 400) over a 400 x 3000 column with a button at its top.
class ScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // SetUp also runs in the middle of a test that rebuilds the view between cases, so the
        // counts must start again here.
        itemClicks = movementEnds = 0;
        Canvas& canvas = MakeCanvas();
        board = Add<ScrollRect>(canvas.root(), "board", {100, 400}, {400, 800});
        content = Add<UIElement>(*board, "content", {0, 0}, {400, 3000});
        board->SetContent(content);
        item = Add<Button>(*content, "item", {0, 0}, {400, 100});
        item->onClick.AddListener([this] { ++itemClicks; });
        board->onMovementEnd.AddListener([this] { ++movementEnds; });
    }

    // Drags from `from` by `step` each frame.
    void DragFrames(glm::vec2 from, glm::vec2 step, int frames) {
        Down(from);
        for (int i = 1; i <= frames; ++i)
            Move(from + step * static_cast<float>(i));
    }
    // How far the content's top has moved above the viewport's top, in reference pixels: 0 at the
    // start, growing as the view scrolls down. It comes from the final rects, so it includes any
    // scale.
    float Offset() const { return board->rect().min.y - content->rect().min.y; }

    ScrollRect* board;
    UIElement* content;
    Button* item;
    int itemClicks = 0;
    int movementEnds = 0;
};

TEST_F(ScrollTest, NormalisedPositionsSpanTheOverflowAndStayInRange) {
    board->SetNormalizedPosition({0.0f, 0.5f});
    // The overflow is 3000 - 800 = 2200, so half of it is 1100. The 2.0 requested further down is
    // limited to 1, which gives the full 2200.
    EXPECT_NEAR(Offset(), 1100, 1e-3f);
    EXPECT_NEAR(board->verticalNormalizedPosition(), 0.5f, 1e-6f);
    board->SetNormalizedPosition({0.7f, 2.0f});
    EXPECT_NEAR(Offset(), 2200, 1e-3f);
    EXPECT_EQ(board->normalizedPosition(), glm::vec2(0.0f, 1.0f)) << "no horizontal overflow, so x stays 0";

    // Under a half scale the overflow is half as many reference pixels, and as many layout units.
    board->localScale = glm::vec3(0.5f);
    board->SetVerticalNormalizedPosition(0.5f);
    // At half scale the viewport is 400 pixels high and the content 1500, an overflow of 1100 and
    // a half of 550. The anchored position is in the unscaled units of the parent, so it still
    // reads -1100.
    EXPECT_NEAR(Offset(), 550, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition.y, -1100, 1e-3f);
}

TEST_F(ScrollTest, ADragGlidesOnAfterLettingGoAndReportsItsEndOnce) {
    // The press lands on the button, and the ten steps end at y 50, well above the viewport's top
    // at 400. A drag therefore keeps its view after the pointer has left it.
    DragFrames({300, 450}, {0, -40}, 10);
    EXPECT_TRUE(board->dragging());
    EXPECT_NEAR(Offset(), 400, 1e-3f) << "the content follows the pointer from where it went down";
    Up({300, 50});
    EXPECT_EQ(itemClicks, 0) << "a press that became a drag presses nothing";
    EXPECT_TRUE(board->moving());
    float atRelease = Offset();
    Frame();
    EXPECT_GT(Offset(), atRelease) << "it glides on";
    float speedBefore = glm::length(board->velocity());
    Frame();
    EXPECT_LT(glm::length(board->velocity()), speedBefore) << "and slows down";

    int frames = 0;
    // The frame limit turns a glide that never stops into a failed check instead of an endless
    // loop.
    while (board->moving() && frames < 1200) {
        EXPECT_EQ(movementEnds, 0) << "not while it moves";
        Frame();
        ++frames;
    }
    EXPECT_FALSE(board->moving());
    EXPECT_EQ(movementEnds, 1);
    float rest = Offset();
    EXPECT_GT(rest, atRelease + 500);
    Frame();
    Frame();
    EXPECT_EQ(movementEnds, 1);
    EXPECT_EQ(Offset(), rest);
}

TEST_F(ScrollTest, AGlideStopsAtTheEdge) {
    // Leaves an overflow of only 200. The drag uses up 160 of it, so the glide has 40 pixels
    // before the edge.
    content->sizeDelta.y = 1000;
    DragFrames({300, 900}, {0, -40}, 4);
    Up({300, 740});
    for (int i = 0; i < 600 && board->moving(); ++i)
        Frame();
    EXPECT_FALSE(board->moving());
    EXPECT_NEAR(board->verticalNormalizedPosition(), 1.0f, 1e-6f);
    EXPECT_EQ(movementEnds, 1);
}

// Frames skip the glide pass while no view glides, so a view taken away mid-glide
// must not keep the pass alive, nor end it for another view still gliding.
TEST_F(ScrollTest, AViewDestroyedMidGlideLeavesTheOtherGliding) {
    ScrollRect* other = Add<ScrollRect>(*board->parent(), "other", {600, 400}, {400, 800});
    UIElement* otherContent = Add<UIElement>(*other, "content", {0, 0}, {400, 3000});
    other->SetContent(otherContent);
    int otherEnds = 0;
    other->onMovementEnd.AddListener([&] { ++otherEnds; });
    DragFrames({300, 450}, {0, -40}, 10);
    Up({300, 50});
    // The second view is dragged by direct calls, because the single pointer has just been used
    // for the first. The last argument of Drag is the frame time, here the same sixtieth of a
    // second as a real frame.
    other->BeginDrag({800, 450});
    for (int i = 1; i <= 10; ++i)
        other->Drag({800, 450.0f - 40.0f * static_cast<float>(i)}, 1.0f / 60.0f);
    other->EndDrag();
    ASSERT_TRUE(board->moving());
    ASSERT_TRUE(other->moving());
    ASSERT_TRUE(ScrollRect::AnyGliding());
    // The board pointer must not be used after the next frame, so everything below reads the other
    // view.
    board->Destroy();
    Frame();
    float before = other->rect().min.y - otherContent->rect().min.y;
    Frame();
    EXPECT_GT(other->rect().min.y - otherContent->rect().min.y, before) << "the other view glides on";
    for (int i = 0; i < 1200 && other->moving(); ++i)
        Frame();
    EXPECT_FALSE(other->moving());
    EXPECT_EQ(otherEnds, 1);
    EXPECT_FALSE(ScrollRect::AnyGliding()) << "nothing glides any more";
}

TEST_F(ScrollTest, WithoutSpeedAtTheReleaseTheMovementEndsThere) {
    struct Case {
        const char* what;
        bool inertia;
        int stillFrames;
    };
    const Case cases[] = {{"no inertia", false, 0}, {"held still before letting go", true, 90}};
    for (const Case& c : cases) {
        board->inertia = c.inertia;
        DragFrames({300, 900}, {0, -40}, 5);
        // Holding the pointer on the last drag point for 90 frames lets the measured speed die
        // away before the release.
        for (int i = 0; i < c.stillFrames; ++i)
            Move({300, 700});
        Up({300, 700});
        EXPECT_FALSE(board->moving()) << c.what;
        EXPECT_EQ(movementEnds, 1) << c.what;
        EXPECT_NEAR(Offset(), 200, 1e-3f) << c.what;
        // Builds a fresh view, so that the next case starts at offset 0 with no movement counted.
        // The member pointers change here too.
        TearDown();
        SetUp();
    }
}

TEST_F(ScrollTest, ASmallWobblePressesTheButtonInside) {
    Down({300, 450});
    // About 8 pixels of travel, too little to count as a drag, so the content stays exactly at 0
    // and the release still clicks.
    Move({305, 444});
    Up({305, 444});
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(Offset(), 0.0f);
    EXPECT_EQ(movementEnds, 0);
}

} // namespace
