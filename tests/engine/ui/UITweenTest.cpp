/*
 * Drives tweens on an image and a scroll view through simulated frames, checking the values they
 * write, their completion callbacks and how they end early. The fixture builds a canvas with a bar
 * and a scrollable strip, and Seconds turns a duration into whole frames. Most of the early-end
 * cases count callbacks to prove that a tween whose target has gone stays silent.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITween.h"

using namespace fw;

namespace {

class UITweenTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Canvas& canvas = MakeCanvas();
        bar = Add<Image>(canvas.root(), "bar", {0, 0}, {400, 40});
        carousel = Add<ScrollRect>(canvas.root(), "carousel", {0, 100}, {200, 200});
        strip = Add<UIElement>(*carousel, "strip", {0, 0}, {1500, 200});
        carousel->SetContent(strip);
    }
    // Assumes 60 frames a second and rounds to the nearest: 0.25 s gives 15.5, cut to 15 frames.
    // Without the half, a product just under a whole number would lose a frame.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            Frame();
    }

    Image* bar;
    ScrollRect* carousel;
    UIElement* strip;
};

TEST_F(UITweenTest, ScaleFillAndScrollReachTheirEndsWithOneCallbackEach) {
    int done = 0;
    UITween::Scale(*bar, 0.0f, 0.3f).SetEase(Ease::InOutQuart).OnComplete([&] { ++done; });
    UITween::Fill(*bar, 0.25f, 0.5f).OnComplete([&] { ++done; });
    // The strip is 1500 wide in a view of 200, which leaves 1300 to scroll, so 7/13 stands for an
    // offset of 700.
    UITween::ScrollHorizontal(*carousel, 7.0f / 13.0f, 0.2f).OnComplete([&] { ++done; });
    // A tenth of a second lies inside even the shortest of the three tweens; the later half second
    // carries all of them past their ends.
    Seconds(0.1f);
    EXPECT_GT(bar->localScale.x, 0.0f);
    EXPECT_LT(bar->localScale.x, 1.0f);
    EXPECT_LT(bar->fillAmount(), 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(bar->localScale, glm::vec3(0.0f));
    EXPECT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_NEAR(carousel->horizontalNormalizedPosition(), 7.0f / 13.0f, 1e-5f);

    UITween::Scroll(*carousel, {0.0f, 0.0f}, 0.2f);
    Seconds(0.3f);
    EXPECT_NEAR(strip->rect().min.x, 0.0f, 1e-3f);
}

TEST_F(UITweenTest, ATweenOnADestroyedElementEndsWithoutWritingOrCallingBack) {
    int done = 0;
    TweenHandle scale = UITween::Scale(*bar, 2.0f, 1.0f).OnComplete([&] { ++done; });
    TweenHandle fill = UITween::Fill(*bar, 0.0f, 1.0f).OnComplete([&] { ++done; });
    Seconds(0.25f);
    ASSERT_TRUE(scale.IsActive());
    glm::vec3 scaleThen = bar->localScale;
    float fillThen = bar->fillAmount();

    // Destroyed but not yet freed: advance the tweens by hand before the UI's frame frees it.
    bar->Destroy();
    // The clock is moved by hand because a normal frame would free the bar. Half a second takes
    // the tweens from 0.25 to 0.75 of their run, so a write would show as a changed value.
    Time::frameCount++;
    Time::time += 0.5;
    Tweens::Advance();
    EXPECT_EQ(bar->localScale, scaleThen);
    EXPECT_EQ(bar->fillAmount(), fillThen);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fill.IsActive());

    Seconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Tweens::IsTweening(bar));
}

TEST_F(UITweenTest, ATweenEndsWithItsCanvas) {
    int done = 0;
    TweenHandle h = UITween::ScrollHorizontal(*carousel, 1.0f, 1.0f).OnComplete([&] { ++done; });
    Seconds(0.2f);
    // Only the canvas's object is destroyed here; the tween's target, the scroll view, goes with
    // it as a descendant.
    scene().Destroy(carousel->canvas()->gameObject());
    Seconds(1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(UITweenTest, KilledByItsElement) {
    UITween::Fill(*bar, 0.0f, 1.0f);
    Seconds(0.2f);
    // The result counts the tweens ended, and the fill is the only one on the bar.
    EXPECT_EQ(Tweens::Kill(bar, true), 1);
    EXPECT_EQ(bar->fillAmount(), 0.0f) << "completing on kill sets the end value";
}

} // namespace
