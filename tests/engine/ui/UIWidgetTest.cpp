/*
 * Checks the image's fill geometry and colour limits and the way a text formats numbers, mostly
 * through tables of inputs and expected results. The fill cases share one image on a canvas, while
 * the colour and number cases need no canvas at all and use elements made on the stack.
 */
#include "UIFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace fw;

namespace {

TEST_F(UITest, FillAmountCutsTheDrawnRectFromItsOrigin) {
    // Expected geometry per row. A quarter of 400 leaves a width of 100, starting at 100 or,
    // reversed, at 500 - 100 = 400. A vertical fill grows from the lower edge, so half of 100
    // starts at y 250, and reversed it starts at 200. A radial fill keeps the whole rect and gives
    // 0.25 * 360 = 90 degrees. Amounts of 3 and -1 count as 1 and 0.
    struct Case {
        FillMethod method;
        bool reversed;
        float amount;
        glm::vec2 min, size;
        float degrees;
    };
    // The image spans (100, 200) to (500, 300).
    const Case cases[] = {
        {FillMethod::Horizontal, false, 0.25f, {100, 200}, {100, 100}, 0},
        {FillMethod::Horizontal, true, 0.25f, {400, 200}, {100, 100}, 0},
        {FillMethod::Vertical, false, 0.5f, {100, 250}, {400, 50}, 0},
        {FillMethod::Vertical, true, 0.5f, {100, 200}, {400, 50}, 0},
        {FillMethod::Radial360, false, 0.25f, {100, 200}, {400, 100}, 90},
        {FillMethod::Horizontal, false, 3.0f, {100, 200}, {400, 100}, 0},
        {FillMethod::Vertical, false, -1.0f, {100, 300}, {400, 0}, 0},
    };
    Canvas& canvas = MakeCanvas();
    auto* bar = Add<Image>(canvas.root(), "bar", {100, 200}, {400, 100});
    for (const Case& c : cases) {
        // All three settings are written for each row, as the image still carries those of the row
        // before.
        bar->fillMethod = c.method;
        bar->fillReversed = c.reversed;
        bar->SetFillAmount(c.amount);
        EXPECT_GE(bar->fillAmount(), 0.0f);
        EXPECT_LE(bar->fillAmount(), 1.0f);
        UIRect drawn = bar->DrawnRect();
        std::string what =
            std::to_string(static_cast<int>(c.method)) + (c.reversed ? " reversed " : " ") + std::to_string(c.amount);
        EXPECT_NEAR(drawn.min.x, c.min.x, 1e-3f) << what;
        EXPECT_NEAR(drawn.min.y, c.min.y, 1e-3f) << what;
        EXPECT_NEAR(drawn.size.x, c.size.x, 1e-3f) << what;
        EXPECT_NEAR(drawn.size.y, c.size.y, 1e-3f) << what;
        EXPECT_NEAR(bar->FillDegrees(), c.degrees, 1e-3f) << what;
    }
}

TEST_F(UITest, ColoursStayWithinRangeSoAnAlphaOfAHundredIsOpaque) {
    Image image;
    image.SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    image.SetAlpha(100.0f);
    EXPECT_EQ(image.color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "the colour is kept, the alpha clamped";
    // Every channel is held to 0 to 1, not just the alpha.
    image.SetColor({-1.0f, 2.0f, 0.5f, 0.5f});
    EXPECT_EQ(image.color(), glm::vec4(0.0f, 1.0f, 0.5f, 0.5f));
}

TEST_F(UITest, NumbersOnTextsReadTheGamesWay) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole values show no decimal point, a million shows no exponent, and fractions show no
    // trailing zeros.
    const Case cases[] = {{1500.0f, "1500"}, {12.5f, "12.5"},   {0.1f, "0.1"},  {-3.0f, "-3"},
                          {0.0f, "0"},       {1e6f, "1000000"}, {2.25f, "2.25"}};
    Text counter;
    for (const Case& c : cases) {
        counter.SetNumber(c.value);
        EXPECT_EQ(counter.text, c.text);
    }
}

} // namespace
