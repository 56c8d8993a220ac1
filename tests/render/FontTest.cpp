/*
 * Checks the font's measuring, its layout into textured quads and the UTF-8 decoding of text.
 * Sizes are compared with one another, not with fixed numbers, so the tests lean little on the
 * exact shapes of the font.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

using namespace fw::render;

class FontTest : public ::testing::Test {
protected:
    // The font is loaded once and shared by the tests of this fixture, which only read from it.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(font_.Load(kDefaultFontPath, error)) << error;
    }
    inline static Font font_;
};

TEST_F(FontTest, MeasuresByAdvanceAndLines) {
    glm::vec2 one = font_.Measure("W", 40.0f), three = font_.Measure("WWW", 40.0f);
    EXPECT_GT(one.x, 10.0f);
    // Width is a plain sum of advances, so three equal letters are three times as wide as one.
    EXPECT_NEAR(three.x, 3.0f * one.x, 0.01f);
    EXPECT_NEAR(font_.Measure("W", 80.0f).x, 2.0f * one.x, 0.01f);
    EXPECT_GT(font_.Measure("W\nW", 40.0f).y, 1.9f * one.y);
    EXPECT_GT(font_.Measure("i", 40.0f).x, 0.0f);
    EXPECT_LT(font_.Measure("i", 40.0f).x, one.x);
}

TEST_F(FontTest, LaysOutOneQuadPerInkedGlyphLeftToRight) {
    std::vector<Font::Quad> quads;
    font_.Layout("a b", 40.0f, quads);
    // The space moves the pen but has no ink, so three characters give two quads.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[0].max.x, quads[1].min.x + 1.0f);
    EXPECT_GE(quads[0].min.y, 0.0f) << "the box's top is the origin, and ink is below it";
    EXPECT_LE(quads[0].max.y, 40.0f * 1.3f);
    for (auto& q : quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
}

TEST_F(FontTest, LatinOneAndUnknownCharacters) {
    std::vector<Font::Quad> accented, unknown, question;
    font_.Layout("\xC3\xA9", 40.0f, accented);    // é
    font_.Layout("\xE2\x82\xAC", 40.0f, unknown); // the euro sign is outside the atlas
    font_.Layout("?", 40.0f, question);
    ASSERT_EQ(accented.size(), 1u);
    ASSERT_EQ(unknown.size(), 1u);
    // A character outside the atlas is drawn as a question mark, which shows as the same place in
    // the texture.
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
    EXPECT_NE(accented[0].uvMin, question[0].uvMin);
}

TEST(Font, MissingFileNamesThePathAndThePackage) {
    // Two paths are tried to show that the message carries the path it was given.
    for (const char* path : {"/nonexistent/font.ttf", "/nonexistent/dejavu/DejaVuSans.ttf"}) {
        SCOPED_TRACE(path);
        Font missing;
        std::string error;
        EXPECT_FALSE(missing.Load(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
        EXPECT_FALSE(missing.loaded());
    }
    Font f;
    std::string error;
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf", error));
    std::vector<Font::Quad> quads;
    // Layout on a font that failed to load yields no quads, so text goes missing but nothing
    // crashes.
    f.Layout("text", 10.0f, quads);
    EXPECT_TRUE(quads.empty());
}

TEST(Font, Utf8Decoding) {
    // Sequences of one, two, three and four bytes, then 0xFF, which UTF-8 never uses. The two
    // bytes C3 A9 give 0x03 * 64 + 0x29 = 0xE9.
    std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\xFF";
    size_t i = 0;
    EXPECT_EQ(NextCodepoint(s, i), 0x41u);
    EXPECT_EQ(NextCodepoint(s, i), 0xE9u);
    EXPECT_EQ(NextCodepoint(s, i), 0x20ACu);
    EXPECT_EQ(NextCodepoint(s, i), 0x1F642u);
    EXPECT_EQ(NextCodepoint(s, i), 0xFFFDu);
    EXPECT_EQ(i, s.size());
    // The text ends one byte short of a three-byte sequence; decoding must give the replacement
    // character and not read past the end.
    std::string cut = "\xE2\x82";
    i = 0;
    EXPECT_EQ(NextCodepoint(cut, i), 0xFFFDu);
}
