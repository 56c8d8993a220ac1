/*
 * Bakes a TrueType file into one atlas and a table of glyphs, then measures, wraps and places
 * UTF-8 text from that table. Load must succeed before text has a size. It fills the members only
 * after its last failure check, so a failed call leaves an earlier font in use. The text methods
 * step through the string with NextCodepoint, look glyphs up with Find and add up advances in
 * baked pixels. The ratio of the wanted height to the baked height then converts the sums to the
 * caller's units.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fw::render {

// Needs i < s.size(), and moves i by at least one byte, so loops over a string end. The bytes C3
// A9 give 3 from the lead byte, then (3 << 6) | 0x29 = 233, which is é.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i++);
    if (b < 0x80)
        return b;
    // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead. A
    // sequence cut off by the end of the string fails here too, before anything past the end is
    // read.
    int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size())
        return 0xFFFD;
    // Keeps the payload bits of the lead byte: five for one extra byte, four for two, three for
    // three.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        uint8_t c = byte(i);
        // The offending byte is not consumed, so a plain letter after a broken sequence is still
        // decoded by the next call.
        if ((c & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

bool Font::Load(const std::string& path, std::string& error, float bakedPixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font " + path + " is missing or unreadable";
        bool dejaVu = path == kDefaultFontPath || path.find("DejaVu") != std::string::npos;
        if (dejaVu)
            error += std::string(" (it comes with the Debian package ") + kDefaultFontPackage + ")";
        else
            error += std::string(" (the default font, ") + kDefaultFontPath + ", comes with the Debian package " +
                     kDefaultFontPackage + ")";
        return false;
    }
    // The font info keeps pointing into this buffer, so it has to live until the vertical metrics
    // are read below.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "font " + path + " is not a TrueType font";
        return false;
    }
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // Stride 0 means rows without gaps. The padding of 2 keeps filtered sampling of one glyph from
    // picking up its neighbour.
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = "font " + path + ": cannot start the atlas";
        return false;
    }
    // Has to come before the ranges are packed. Glyphs get twice the texels each way, while their
    // offsets and advances stay in baked pixels.
    stbtt_PackSetOversampling(&pack, 2, 2);
    // 32 to 126 is 95 characters and 160 to 255 is 96; the control codes between the ranges are
    // left out. Find relies on these same bounds.
    std::vector<stbtt_packedchar> ascii(95), latin(96);
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {bakedPixelHeight, 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {bakedPixelHeight, 160, nullptr, 96, latin.data(), 0, 0};
    int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    // Ends the packing before the result is looked at, so its working memory is released on
    // failure as well.
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "font " + path + ": the glyphs do not fit the atlas";
        return false;
    }
    auto convert = [](const std::vector<stbtt_packedchar>& in, std::vector<Glyph>& out) {
        out.clear();
        const float inv = 1.0f / kAtlasSize;
        for (const auto& c : in)
            out.push_back(
                {c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv, c.xadvance});
    };
    convert(ascii, ascii_);
    convert(latin, latin_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // This scale makes ascent to descent span bakedPixelHeight, so the baked height is the height
    // of one line without its gap.
    float scale = stbtt_ScaleForPixelHeight(&info, bakedPixelHeight);
    ascent_ = static_cast<float>(ascent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    bakedHeight_ = bakedPixelHeight;
    atlas_ = std::move(atlas);
    return true;
}

// Characters outside both ranges, control codes and U+FFFD included, fall back to '?'. Null comes
// back only while no glyphs are loaded.
const Font::Glyph* Font::Find(uint32_t cp) const {
    if (cp >= 32 && cp <= 126 && !ascii_.empty())
        return &ascii_[cp - 32];
    if (cp >= 160 && cp <= 255 && !latin_.empty())
        return &latin_[cp - 160];
    return ascii_.empty() ? nullptr : &ascii_['?' - 32];
}

// Appends to out without clearing it. The first baseline sits ascent_ below the top, which puts
// the box's top at y = 0. At height 32 with a baked height of 64, k is 0.5.
void Font::Layout(std::string_view text, float height, std::vector<Quad>& out) const {
    if (!loaded())
        return;
    const float k = height / bakedHeight_;
    float penX = 0.0f, baseline = ascent_;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            penX = 0.0f;
            baseline += bakedHeight_ + lineGap_;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g)
            continue;
        // Spaces advance the pen and leave no ink; their padded atlas cell would be an empty quad.
        if (cp != ' ' && cp != 0xA0 && g->x1 > g->x0)
            out.push_back({glm::vec2(penX + g->x0, baseline + g->y0) * k,
                           glm::vec2(penX + g->x1, baseline + g->y1) * k,
                           {g->u0, g->v0},
                           {g->u1, g->v1}});
        penX += g->advance;
    }
}

// Follows the same pen steps as Layout, so the box fits the text it places. Empty text is one line
// high and has no width, and a trailing '\n' adds a line.
glm::vec2 Font::Measure(std::string_view text, float height) const {
    if (!loaded())
        return glm::vec2(0.0f);
    const float k = height / bakedHeight_;
    float width = 0.0f, line = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        if (const Glyph* g = Find(cp))
            line += g->advance;
    }
    width = std::max(width, line);
    return {width * k, (static_cast<float>(lines) * bakedHeight_ + static_cast<float>(lines - 1) * lineGap_) * k};
}

float Font::Advance(uint32_t cp) const {
    const Glyph* g = Find(cp);
    return g ? g->advance : 0.0f;
}

float Font::LineAdvance(float height) const {
    return (bakedHeight_ + lineGap_) * (height / bakedHeight_);
}

// A '\n' is not treated as a break here: it would add the width of '?'.
float Font::LineWidth(std::string_view line, float height) const {
    if (!loaded())
        return 0.0f;
    float width = 0.0f;
    for (size_t i = 0; i < line.size();)
        width += Advance(NextCodepoint(line, i));
    return width * (height / bakedHeight_);
}

// Goes through the text once, remembering the last space so a line can be broken there without
// measuring again. Empty text gives one empty line.
void Font::Wrap(std::string_view text, float height, float maxWidth, std::vector<std::string_view>& lines) const {
    lines.clear();
    // Spaces at the end of a line take no room on screen, so they are left out of it.
    auto emit = [&](size_t from, size_t to) {
        while (to > from && text[to - 1] == ' ')
            --to;
        lines.push_back(text.substr(from, to - from));
    };
    // In baked pixels, so the loop needs no scaling.
    const float limit = maxWidth > 0.0f && loaded() ? maxWidth * bakedHeight_ / height : 0.0f;
    size_t lineStart = 0;
    float width = 0.0f;
    size_t space = std::string_view::npos; // the last space on the line
    float widthAfterSpace = 0.0f;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            emit(lineStart, at);
            lineStart = i;
            width = 0.0f;
            space = std::string_view::npos;
            continue;
        }
        float advance = Advance(cp);
        // A space never causes a break itself, so spaces may hang over the limit; emit trims them.
        if (cp == ' ') {
            width += advance;
            space = at;
            widthAfterSpace = width;
            continue;
        }
        // A word is never split: one wider than the line has the line to itself and
        // runs past it, as a long number in a narrow counter should stay whole.
        if (limit > 0.0f && width + advance > limit && space != std::string_view::npos && space > lineStart) {
            emit(lineStart, space);
            lineStart = space + 1;
            // What remains is the part of the current word already read. With letters 20 wide, a
            // space 10 and a limit of 120, "aaaa bbbb" breaks at the second b: 110 - 90 leaves 20
            // for the first.
            width -= widthAfterSpace;
            space = std::string_view::npos;
        }
        width += advance;
    }
    emit(lineStart, text.size());
}

} // namespace fw::render
