/*
 * Checks how text, images, buttons, scroll views and input fields become quads, by reading the
 * draw list and never a rendered frame. Most tests add elements to one canvas, rebuild the list
 * and compare the kind, rect, clip and colour of its quads. Input is simulated through the pointer
 * state followed by an engine tick, or through direct UI calls. Coordinates are reference pixels
 * with y growing downwards, and the rects and clips hold their minimum corner in x, y and their
 * maximum in z, w.
 */
#include "engine/render/UIDraw.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace fw;
using render::UIQuad;
using render::UIQuadKind;

namespace {

// The kind travels as a float in params.x; adding a half before the cast rounds it, so 2.999 still
// reads as 3.
UIQuadKind KindOf(const UIQuad& q) { return static_cast<UIQuadKind>(static_cast<int>(q.params.x + 0.5f)); }

// How canvases turn into the draw list, without GL: one canvas in an empty scene,
// the font the renderer uses, and the pointer driven through the frame.
class UIDrawTest : public ::testing::Test {
protected:
    // Loading the font needs no window, and one copy serves the whole suite because layout only
    // reads it.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(font_.Load(render::kDefaultFontPath, error)) << error;
    }
    // The canvas is made last, in the scene that the reset leaves behind. canvas_ does not own it.
    void SetUp() override {
        Engine::ResetForTests();
        UI::Install();
        Input::Reset();
        canvas_ = SceneManager::GetActiveScene().CreateObject("UI")->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        Engine::ResetForTests();
    }

    // With both anchors and the pivot at zero, anchoredPosition is the offset of the element's top
    // left corner from its parent's, and sizeDelta is its full size. A child at (10, 0) in a field
    // at (100, 100) therefore starts at (110, 100).
    template <class T> T* Add(UIElement& parent, const char* name, glm::vec2 topLeft, glm::vec2 size) {
        T* e = parent.AddChild<T>(name);
        e->anchorMin = e->anchorMax = e->pivot = glm::vec2(0.0f);
        e->anchoredPosition = topLeft;
        e->sizeDelta = size;
        return e;
    }
    template <class T> T* Add(const char* name, glm::vec2 topLeft, glm::vec2 size) {
        return Add<T>(canvas_->root(), name, topLeft, size);
    }
    // Rebuilds the list on each call, so a changed element shows at once. The reference is to the
    // list's own storage, so the next draw overwrites what it refers to; copy quads that must
    // outlast it.
    const std::vector<UIQuad>& Draw() {
        list_.Clear();
        render::DrawCanvases(list_, font_);
        return list_.quads();
    }
    // Redraws and returns copies, which stay valid through later draws.
    std::vector<UIQuad> Of(UIQuadKind kind) {
        std::vector<UIQuad> out;
        for (const auto& q : Draw())
            if (KindOf(q) == kind)
                out.push_back(q);
        return out;
    }
    // The bounds of every glyph quad drawn.
    glm::vec4 InkBounds() {
        // Starts inside out so that the first glyph sets all four sides. With no glyphs it stays
        // that way, with the right side far left of the left one.
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const auto& q : Of(UIQuadKind::Glyph))
            b = {std::min(b.x, q.rect.x), std::min(b.y, q.rect.y), std::max(b.z, q.rect.z), std::max(b.w, q.rect.w)};
        return b;
    }
    void Frame() {
        // The tick has to see the pointer and key state before EndFrame closes that frame's input.
        Engine::Tick(Engine::kHeadlessFrame);
        Input::EndFrame();
    }
    // One call is one frame, so a click takes two: one with the pointer down and one with it up at
    // the same place.
    void Pointer(glm::vec2 p, bool down) {
        Input::SetPointer(p, down);
        Frame();
    }

    inline static render::Font font_;
    Canvas* canvas_ = nullptr;
    render::UIDrawList list_;
};

const char* const kSentence = "May our sponsors use data about this device to choose the videos you are offered?";

TEST(FontWrap, LinesStayWithinTheWidthAndLoseNoCharacters) {
    // This test stands outside the fixture, so it loads a font of its own.
    render::Font font;
    std::string error;
    ASSERT_TRUE(font.Load(render::kDefaultFontPath, error)) << error;
    struct Case {
        const char* text;
        float width;
        // A range and not an exact count, because the breaks depend on the font's glyph widths.
        size_t minLines, maxLines;
    };
    const Case cases[] = {
        {kSentence, 400.0f, 3, 4},
        {kSentence, 120.0f, 8, 16},
        {"Supercalifragilisticexpialidocious", 150.0f, 1, 1}, // one word wider than the line stays whole
        {"a Supercalifragilisticexpialidocious b", 150.0f, 3, 3},
        {"two\nlines", 2000.0f, 2, 2},
        {"  lead and trail  ", 2000.0f, 1, 1},
        {"", 100.0f, 1, 1},
    };
    // The lines are views and not copies; the case texts are literals, so they outlive them.
    std::vector<std::string_view> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        font.Wrap(c.text, 40.0f, c.width, lines);
        EXPECT_GE(lines.size(), c.minLines);
        EXPECT_LE(lines.size(), c.maxLines);
        std::string joined;
        for (std::string_view line : lines) {
            // A single word may be wider than the line because words are not split, so the width
            // limit is tested only on lines that hold a space.
            bool oneWord = line.find(' ') == std::string_view::npos;
            if (!oneWord) {
                EXPECT_LE(font.LineWidth(line, 40.0f), c.width + 0.01f) << "'" << line << "'";
            }
            EXPECT_FALSE(!line.empty() && line.back() == ' ') << "trailing space kept in '" << line << "'";
            for (char ch : line)
                if (ch != ' ')
                    joined += ch;
        }
        // Spaces and newlines are left out on both sides, since a break may swallow them:
        // "two\nlines" is compared as "twolines".
        std::string expected;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ' && *p != '\n')
                expected += *p;
        EXPECT_EQ(joined, expected) << "every character is on some line, in order";
    }
    // A width of zero turns wrapping off, where one might expect a line for each word.
    font.Wrap(kSentence, 40.0f, 0.0f, lines);
    EXPECT_EQ(lines.size(), 1u) << "no width, no wrapping";
}

TEST_F(UIDrawTest, AWrappedTextStaysInsideItsRectAndAnUnwrappedOneRunsPast) {
    auto* text = Add<Text>("body", {100.0f, 200.0f}, {400.0f, 600.0f});
    text->text = kSentence;
    text->fontSize = 40.0f;
    glm::vec4 ink = InkBounds();
    // The rect runs from x = 100 to x = 500, with half a pixel allowed for rounding.
    EXPECT_GE(ink.x, 100.0f - 0.5f);
    EXPECT_LE(ink.z, 500.0f + 0.5f);
    EXPECT_GT(ink.w - ink.y, 100.0f) << "it took several lines";
    text->wrap = false;
    ink = InkBounds();
    EXPECT_TRUE(ink.x < 100.0f || ink.z > 500.0f) << "one long line, centred on the rect, spills over it";
}

TEST_F(UIDrawTest, AlignmentPlacesEachLineInTheRect) {
    struct Case {
        TextAlign align;
        float left, right, top, bottom; // the ink's expected gap to each edge: < 0 means "do not care"
    };
    const UIRect box{{100.0f, 100.0f}, {600.0f, 400.0f}};
    const Case cases[] = {
        {TextAlign::UpperLeft, 0.0f, -1.0f, 0.0f, -1.0f},
        {TextAlign::MiddleRight, -1.0f, 0.0f, -1.0f, -1.0f},
        {TextAlign::LowerCenter, -1.0f, -1.0f, -1.0f, 0.0f},
    };
    auto* text = Add<Text>("label", box.min, box.size);
    text->text = "Level 12";
    text->fontSize = 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        text->alignment = c.align;
        glm::vec4 ink = InkBounds();
        // The ink sits a few pixels inside the line box (side bearings, ascent above capitals, descent).
        const float slack = 0.35f * text->fontSize;
        if (c.left >= 0.0f) {
            EXPECT_NEAR(ink.x - box.min.x, 0.0f, slack);
        }
        if (c.right >= 0.0f) {
            EXPECT_NEAR(box.max().x - ink.z, 0.0f, slack);
        }
        if (c.top >= 0.0f) {
            EXPECT_NEAR(ink.y - box.min.y, 0.0f, slack);
        }
        if (c.bottom >= 0.0f) {
            EXPECT_NEAR(box.max().y - ink.w, 0.0f, slack);
        }
    }
    text->alignment = TextAlign::MiddleCenter;
    glm::vec4 ink = InkBounds();
    // The box's centre is at x = 100 + 600 / 2 = 400; side bearings can shift the ink slightly off
    // it.
    EXPECT_NEAR((ink.x + ink.z) * 0.5f, box.center().x, 4.0f);
}

TEST_F(UIDrawTest, BestFitShrinksTheTextUntilItFits) {
    auto* text = Add<Text>("fit", {0.0f, 0.0f}, {300.0f, 120.0f});
    text->text = kSentence;
    text->fontSize = 80.0f;
    // Measured once without best fit, to prove that the text really has to shrink.
    glm::vec4 ink = InkBounds();
    EXPECT_GT(ink.w - ink.y, 120.0f) << "at its own size it is taller than the rect";
    text->bestFit = true;
    text->minFontSize = 8.0f;
    ink = InkBounds();
    EXPECT_GE(ink.y, -0.5f);
    EXPECT_LE(ink.w, 120.5f);
    EXPECT_LE(ink.z - ink.x, 300.5f);
    render::TextBlock block;
    // Calls the layout directly, because the quads do not tell which font size was chosen.
    render::LayoutText(font_, text->text, *text, text->rect(), block);
    EXPECT_LT(block.size, 80.0f);
    EXPECT_GE(block.size, 8.0f);
    // Best fit only shrinks: two letters would have room to grow in this rect but stay at 80.
    text->text = "ok";
    render::LayoutText(font_, text->text, *text, text->rect(), block);
    EXPECT_FLOAT_EQ(block.size, 80.0f) << "a text that fits keeps its size";
}

TEST_F(UIDrawTest, AShadowIsDrawnFirstOffsetAndFadesWithTheText) {
    auto* text = Add<Text>("coins", {0.0f, 0.0f}, {400.0f, 100.0f});
    text->text = "1500";
    text->shadow = true;
    text->shadowOffset = {4.0f, 5.0f};
    text->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    auto glyphs = Of(UIQuadKind::Glyph);
    // Four digits drawn twice give eight quads, the shadow's four first so that the text covers
    // them. Quads 0 and 4 are thus the same digit.
    ASSERT_EQ(glyphs.size(), 8u);
    const UIQuad &shadow = glyphs[0], &front = glyphs[4];
    EXPECT_NEAR(shadow.rect.x - front.rect.x, 4.0f, 1e-3f);
    EXPECT_NEAR(shadow.rect.y - front.rect.y, 5.0f, 1e-3f);
    EXPECT_EQ(glm::vec3(shadow.color), glm::vec3(text->shadowColor));
    // The shadow's own alpha is multiplied by the text's 0.5, so the two fade together.
    EXPECT_FLOAT_EQ(shadow.color.a, text->shadowColor.a * 0.5f);
    EXPECT_EQ(front.color, text->color());
}

TEST_F(UIDrawTest, FillAmountsCutTheQuadOrClipTheShape) {
    struct Case {
        const char* sprite;
        FillMethod method;
        bool reversed;
        UIQuadKind kind;
        glm::vec4 drawn; // the visible part: the quad for a plain image, the clip for a shape
    };
    // A 400 x 200 image at (100, 100), a quarter filled.
    const Case cases[] = {
        {"", FillMethod::Horizontal, false, UIQuadKind::Solid, {100, 100, 200, 300}},
        {"", FillMethod::Horizontal, true, UIQuadKind::Solid, {400, 100, 500, 300}},
        {"", FillMethod::Vertical, false, UIQuadKind::Solid, {100, 250, 500, 300}},
        {"", FillMethod::Vertical, true, UIQuadKind::Solid, {100, 100, 500, 150}},
        {"coin", FillMethod::Horizontal, false, UIQuadKind::Coin, {100, 100, 200, 300}},
    };
    auto* image = Add<Image>("bar", {100.0f, 100.0f}, {400.0f, 200.0f});
    image->SetFillAmount(0.25f);
    // The image reaches to (500, 300), so a quarter is 100 wide or 50 high. Horizontal fill grows
    // from the left and vertical from the bottom, which gives y from 250 to 300; reversed starts
    // at the opposite edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sprite '" << c.sprite << "' method " << static_cast<int>(c.method)
                                        << " reversed " << c.reversed);
        image->sprite = c.sprite;
        image->fillMethod = c.method;
        image->fillReversed = c.reversed;
        const auto& quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(KindOf(quads[0]), c.kind);
        if (c.kind == UIQuadKind::Solid) {
            EXPECT_EQ(quads[0].rect, c.drawn);
        } else {
            // Narrowing a coin's quad would squash the coin, so its quad stays whole and the clip
            // does the cutting.
            EXPECT_EQ(quads[0].rect, glm::vec4(100, 100, 500, 300)) << "the shape keeps its whole rect";
            EXPECT_EQ(quads[0].clip, c.drawn);
        }
    }
    image->sprite.clear();
    image->fillMethod = FillMethod::Radial360;
    const auto& quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(KindOf(quads[0]), UIQuadKind::Radial);
    // A radial fill cannot be expressed as a smaller rect, so the fraction is passed along in
    // params.y.
    EXPECT_FLOAT_EQ(quads[0].params.y, 0.25f);
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().empty()) << "an empty fill draws nothing";
}

TEST_F(UIDrawTest, SpritesDrawAsTheirRegisteredShapes) {
    auto* image = Add<Image>("icon", {0.0f, 0.0f}, {100.0f, 100.0f});
    image->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    struct Case {
        const char* sprite;
        UIQuadKind kind;
    };
    // A name with no shape shows a plain rounded square rather than nothing.
    const Case cases[] = {{"coin", UIQuadKind::Coin},
                          {"gem", UIQuadKind::Diamond},
                          {"indicatorEnemy", UIQuadKind::Ring},
                          {"indicatorEnemyArrow", UIQuadKind::Chevron},
                          {"iconSetting", UIQuadKind::Gear},
                          {"noSuchSprite", UIQuadKind::RoundRect}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        image->sprite = c.sprite;
        const auto& quads = Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(KindOf(quads[0]), c.kind);
        // An unknown name has no registered look and the lookup gives null; the tint is then white
        // and the image's own colour comes through unchanged.
        const render::SpriteLook* look = render::FindSprite(c.sprite);
        glm::vec4 tint = look ? look->tint : glm::vec4(1.0f);
        EXPECT_EQ(quads[0].color, image->color() * tint);
    }
    // A look can also be added at run time, after which its name draws like the built-in ones.
    render::RegisterSprite("testStar", {UIQuadKind::Diamond, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)});
    image->sprite = "testStar";
    EXPECT_EQ(KindOf(Draw()[0]), UIQuadKind::Diamond);
}

TEST_F(UIDrawTest, AButtonIsDarkerWhileHeldAndGreyWhenNotInteractable) {
    auto* button = Add<Button>("btnPlay", {100.0f, 100.0f}, {300.0f, 120.0f});
    const glm::vec4 green{0.2f, 0.8f, 0.3f, 1.0f};
    button->SetColor(green);
    // The label covers the whole button, so a press at its middle hits both, and it is the button
    // that must count as pressed.
    auto* label = Add<Text>(*button, "label", {0.0f, 0.0f}, {300.0f, 120.0f});
    label->text = "PLAY";
    // A parent is drawn before its children, so the first quad is the button's own background.
    auto colorOfButton = [&] { return Draw().front().color; };

    EXPECT_EQ(colorOfButton(), green);
    // The button spans x from 100 to 400 and y from 100 to 220: (200, 150) is on it and (700, 900)
    // is not.
    Pointer({200.0f, 150.0f}, true);
    EXPECT_EQ(UI::PressedElement(), button);
    EXPECT_EQ(colorOfButton(), render::PressedColor(green));
    EXPECT_LT(colorOfButton().g, green.g);
    Pointer({700.0f, 900.0f}, true);
    EXPECT_EQ(colorOfButton(), green) << "held, but the pointer slid off it";
    // The pointer was never released, so sliding back on darkens the button again without a new
    // press.
    Pointer({200.0f, 150.0f}, true);
    EXPECT_EQ(colorOfButton(), render::PressedColor(green));
    Pointer({200.0f, 150.0f}, false);
    EXPECT_EQ(colorOfButton(), green) << "let go";

    button->interactable = false;
    glm::vec4 grey = colorOfButton();
    EXPECT_EQ(grey, render::DisabledColor(green));
    // Greyer means a smaller gap between the channels; green starts with 0.8 - 0.2 = 0.6.
    EXPECT_LT(grey.g - grey.r, green.g - green.r) << "greyer";
    Pointer({200.0f, 150.0f}, true);
    EXPECT_EQ(colorOfButton(), grey) << "a greyed button does not show pressed";
    auto glyphs = Of(UIQuadKind::Glyph);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_LT(glyphs[0].color.a, label->color().a) << "its label fades with it";
}

TEST_F(UIDrawTest, AScrollViewClipsItsContentAndItsBarFollowsThePosition) {
    auto* scroll = Add<ScrollRect>("scroll", {100.0f, 100.0f}, {400.0f, 500.0f});
    scroll->horizontal = false;
    auto* content = Add<UIElement>(*scroll, "content", {0.0f, 0.0f}, {400.0f, 2000.0f});
    scroll->SetContent(content);
    // The row lies at y 1300 to 1400, well below the viewport's end at 600. Its quad is in the
    // list all the same, and only the clip hides it.
    auto* row = Add<Image>(*content, "row", {0.0f, 1200.0f}, {400.0f, 100.0f});
    row->SetColor({1.0f, 0.0f, 0.0f, 1.0f});

    auto rowQuad = [&] {
        for (const auto& q : Draw())
            if (q.color == row->color())
                return q;
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is recorded
        // and an empty quad handed back.
        ADD_FAILURE() << "row not drawn";
        return UIQuad{};
    };
    EXPECT_EQ(rowQuad().clip, glm::vec4(100.0f, 100.0f, 500.0f, 600.0f)) << "clipped to the viewport";
    // The row is red, so the first quad with white in its colour channels is the bar; its alpha is
    // left out of the test.
    auto thumb = [&] {
        for (const auto& q : Draw())
            if (q.color.r == 1.0f && q.color.g == 1.0f && q.color.b == 1.0f)
                return q.rect;
        ADD_FAILURE() << "no scroll thumb";
        return glm::vec4(0.0f);
    };
    glm::vec4 top = thumb();
    // The thumb's track keeps 4 pixels from either end of the viewport, from 104 to 596.
    EXPECT_NEAR(top.y, 104.0f, 0.5f);
    EXPECT_GT(top.x, 480.0f) << "along the right edge";
    // The track is 492 long and a quarter of the content is in view, so the thumb is 123 long.
    EXPECT_NEAR(top.w - top.y, (500.0f - 8.0f) * 500.0f / 2000.0f, 0.5f) << "as long as the share in view";
    // Position 1 is the bottom of the content and 0 the top.
    scroll->SetVerticalNormalizedPosition(1.0f);
    glm::vec4 bottom = thumb();
    EXPECT_NEAR(bottom.w, 596.0f, 0.5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    glm::vec4 middle = thumb();
    // Halfway, the thumb is centred on the viewport: 100 + 500 / 2 = 350.
    EXPECT_NEAR((middle.y + middle.w) * 0.5f, 350.0f, 0.5f);

    // At 300 the content is shorter than the 500 high viewport.
    content->sizeDelta = {400.0f, 300.0f};
    for (const auto& q : Draw())
        EXPECT_NE(q.color, glm::vec4(1.0f)) << "no bar when everything is in view";
}

TEST_F(UIDrawTest, AFocusedFieldTakesTypedTextAndShowsACaretAfterIt) {
    auto* field = Add<InputField>("inputSelect", {100.0f, 100.0f}, {400.0f, 90.0f});
    auto* label = Add<Text>(*field, "Text", {10.0f, 0.0f}, {380.0f, 90.0f});
    label->alignment = TextAlign::MiddleLeft;
    label->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    // From here on the field writes its text into this label, and the caret takes the label's
    // colour.
    field->SetTextComponent(label);
    field->placeholder = "Stage";
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Time::unscaledTime = 0.1; // the caret's visible half of its blink

    // Placeholder glyphs are recognised by an alpha below the label's; typed text has the label's
    // full alpha and is not counted.
    auto placeholderGlyphs = [&] {
        int n = 0;
        for (const auto& q : Of(UIQuadKind::Glyph))
            n += q.color.a < label->color().a ? 1 : 0;
        return n;
    };
    // The caret is a solid quad in the label's colour. Glyphs share that colour but differ in
    // kind, and no match means the caret is hidden.
    auto caret = [&]() -> std::optional<glm::vec4> {
        for (const auto& q : Draw())
            if (KindOf(q) == UIQuadKind::Solid && q.color == label->color())
                return q.rect;
        return std::nullopt;
    };
    EXPECT_EQ(placeholderGlyphs(), 5) << "'Stage', faded, in an empty field";
    EXPECT_FALSE(caret());
    UI::TypeText("1");
    EXPECT_EQ(field->text(), "") << "nothing is focused yet";

    // Focus comes from a full click, so the press and the release each get a frame.
    Pointer({300.0f, 140.0f}, true);
    Pointer({300.0f, 140.0f}, false);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(UI::WantsTextInput());
    auto empty = caret();
    ASSERT_TRUE(empty);
    // The label starts 10 pixels into the field, at x = 100 + 10.
    EXPECT_NEAR(empty->x, 110.0f, 4.0f) << "at the start of an empty left-aligned line";

    UI::TypeText("12");
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(label->text, "12");
    EXPECT_EQ(placeholderGlyphs(), 0);
    auto after = caret();
    ASSERT_TRUE(after);
    // Only glyphs count as ink, so the caret does not widen the bounds it is compared with.
    glm::vec4 ink = InkBounds();
    EXPECT_GE(after->x, ink.z - 1.0f) << "right after the last character";
    EXPECT_LT(after->x, ink.z + 12.0f);
    UI::Backspace();
    EXPECT_EQ(field->text(), "1");
    // With one character gone the caret has to move back to the left.
    EXPECT_LT(caret()->x, after->x);

    Time::unscaledTime = 0.7;
    EXPECT_FALSE(caret()) << "the blink's hidden half";
    // Past one second the blink has started over, so the caret is visible again.
    Time::unscaledTime = 1.1;
    EXPECT_TRUE(caret());

    // Submitting reports the final text to the listener and gives up focus, which also ends the
    // wish for text input and hides the caret.
    UI::Submit();
    EXPECT_EQ(ended, "1");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(UI::WantsTextInput());
    EXPECT_FALSE(caret());
}

TEST_F(UIDrawTest, AFieldWithoutALabelDrawsItsOwnTextInsideItsBox) {
    auto* field = Add<InputField>("name", {100.0f, 100.0f}, {400.0f, 90.0f});
    Time::unscaledTime = 0.0;
    // Presses the field directly, with no pointer position or frames involved.
    UI::Press(*field);
    ASSERT_TRUE(field->isFocused());
    UI::TypeText("Ranger");
    glm::vec4 ink = InkBounds();
    EXPECT_GT(ink.z, ink.x) << "the typed text is drawn";
    EXPECT_GE(ink.x, 100.0f);
    EXPECT_LE(ink.z, 500.0f);
    EXPECT_GE(ink.y, 100.0f);
    // The box is 90 high, so it ends at y = 190.
    EXPECT_LE(ink.w, 190.0f);
    UI::Submit();
    EXPECT_GT(Of(UIQuadKind::Glyph).size(), 0u) << "still shown once the edit ends";
}

TEST_F(UIDrawTest, AWorldSpaceElementIsDrawnWhereItsObjectIsSeen) {
    UI::UseOrthographicFromAbove(glm::vec3(0.0f), 40.0f);
    GameObject* target = SceneManager::GetActiveScene().CreateObject("enemy");
    target->transform.SetPosition({5.0f, 0.0f, 0.0f});
    auto* bar = canvas_->root().AddChild<Image>("hpBar");
    bar->sizeDelta = {100.0f, 20.0f};
    bar->FollowWorld(target, glm::vec3(0.0f, 0.0f, 2.0f));
    // The view is 40 units high over 1920 reference pixels, which makes 48 pixels per unit.
    const float ppu = 1920.0f / 40.0f;
    auto quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    glm::vec2 centre = (glm::vec2(quads[0].rect.x, quads[0].rect.y) + glm::vec2(quads[0].rect.z, quads[0].rect.w)) * 0.5f;
    // The screen's centre is (540, 960). Five units along x give 540 + 240 = 780, and the offset
    // of 2 along z goes up the screen, to 960 - 96 = 864.
    EXPECT_NEAR(centre.x, 540.0f + 5.0f * ppu, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f - 2.0f * ppu, 0.01f);
    target->SetActive(false);
    EXPECT_TRUE(Draw().empty()) << "not drawn while its object is hidden";
}

} // namespace
