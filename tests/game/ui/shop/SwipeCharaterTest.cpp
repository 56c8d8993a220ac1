/*
 * Checks a list that, left alone, eases to its nearest child, enlarges and recolours it, and
 * glides to a clicked child unless a hold takes over. The fixture builds the scroll list by hand
 * and hands it to the component; the tests then advance it frame by frame and compare the
 * normalized scroll position with multiples of 0.25.
 */
#include "engine/ui/UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/shop/SwipeCharater.h"

namespace {

using fw::SwipeCharater;

// Five children of 200 over a view of 200: positions 0, 0.25, 0.5, 0.75, 1.
class SwipeTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        fw::Canvas& canvas = MakeCanvas();
        scroll = Add<fw::ScrollRect>(canvas.root(), "list", {100, 400}, {200, 300});
        scroll->vertical = false;
        // 1000 of content in a view of 200 leaves 800 to scroll, so one child is 200 / 800 = 0.25.
        content = Add<fw::UIElement>(*scroll, "content", {0, 0}, {1000, 300});
        scroll->SetContent(content);
        for (int i = 0; i < 5; ++i) {
            auto* item = Add<fw::Button>(*content, "item", {200.0f * i, 0}, {200, 300});
            Add<fw::Image>(*item, "picture", {50, 50}, {100, 100});
            items.push_back(item);
        }
        swipe = scene().CreateObject("swipe")->AddComponent<SwipeCharater>();
        swipe->scrollbar = scroll;
        swipe->content = content;
        swipe->colors = {glm::vec4(0.2f, 0.2f, 0.2f, 1.0f), glm::vec4(1.0f, 0.9f, 0.1f, 1.0f)};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    float At() const { return scroll->horizontalNormalizedPosition(); }

    fw::ScrollRect* scroll;
    fw::UIElement* content;
    std::vector<fw::Button*> items;
    SwipeCharater* swipe;
};

TEST_F(SwipeTest, LetGoItEasesToTheNearestChildWhichGrows) {
    struct Case {
        float from;
        int nearest;
    };
    for (Case c : {Case{0.3f, 1}, Case{0.9f, 4}, Case{0.05f, 0}, Case{0.6f, 2}}) {
        scroll->SetHorizontalNormalizedPosition(c.from);
        Frame();
        // A tenth of the way per frame, not there at once.
        EXPECT_GT(std::fabs(At() - c.nearest * 0.25f), 0.0f) << c.from;
        // If a tenth of the gap goes each frame, 0.9 to the power of 120 remains, far below the
        // tolerance.
        Frames(120);
        EXPECT_NEAR(At(), c.nearest * 0.25f, 1e-3f) << c.from;
        EXPECT_EQ(swipe->Nearest(), c.nearest);
        for (int i = 0; i < 5; ++i) {
            bool chosen = i == c.nearest;
            EXPECT_NEAR(items[i]->localScale.x, chosen ? 1.0f : 0.8f, 1e-3f) << i;
            EXPECT_NEAR(items[i]->children()[0]->localScale.x, chosen ? 1.2f : 1.0f, 1e-3f) << i;
            EXPECT_EQ(items[i]->color(), swipe->colors[chosen ? 1 : 0]) << i;
        }
    }
}

TEST_F(SwipeTest, AClickEasesOverASecondAndAHoldTakesOver) {
    Frames(30);
    swipe->WhichBtnClicked(items[3]);
    Frames(30); // half a second: halfway
    EXPECT_NEAR(At(), 0.375f, 0.02f);
    // 61 frames with the 30 before, one more than the glide's second.
    Frames(31);
    EXPECT_NEAR(At(), 0.75f, 1e-3f);
    EXPECT_EQ(swipe->Nearest(), 3);
    // A second click, interrupted by a hold: the list follows the pointer, not the click.
    swipe->WhichBtnClicked(items[0]);
    Frames(10);
    float held = At();
    // The centre of the list: {100, 400} plus half of {200, 300}.
    Down({200, 550});
    Move({150, 550});
    Move({100, 550});
    EXPECT_GT(At(), held) << "dragged left, the list moves on towards the end";
    Up({100, 550});
    Frames(120);
    EXPECT_NEAR(At(), swipe->Nearest() * 0.25f, 1e-3f);
    // Ending on 0 would mean the interrupted click had carried on after the release.
    EXPECT_NE(swipe->Nearest(), 0);
}

} // namespace
