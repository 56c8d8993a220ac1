#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultFontPackage = "fonts-dejavu-core";

// One typeface baked once into a single-channel atlas: printable ASCII and
// Latin-1, which covers every text the game writes. Knows nothing of GL; the
// renderer uploads the atlas.
class Font {
public:
    // False with a message naming the path (and the package that ships the default font).
    bool Load(const std::string& path, std::string& error, float bakedPixelHeight = 64.0f);
    bool loaded() const { return !atlas_.empty(); }

    struct Quad {
        glm::vec2 min, max;     // in the caller's units, y growing downwards from the text box's top
        glm::vec2 uvMin, uvMax; // atlas coordinates
    };
    // Lays out UTF-8 text (lines split at '\n') with the line height `height`, the
    // box's top left at the origin. Characters outside the atlas show as '?'.
    void Layout(std::string_view text, float height, std::vector<Quad>& out) const;
    glm::vec2 Measure(std::string_view text, float height) const;
    // How far apart the tops of two lines are at line height `height`.
    float LineAdvance(float height) const;
    // The width of one line (no '\n' in it).
    float LineWidth(std::string_view line, float height) const;
    // Splits the text into lines no wider than maxWidth: at '\n', and at the last
    // space that fits (the space is dropped, as are spaces ending a line). Words stay
    // whole, so a word wider than maxWidth has a line of its own that is wider.
    // maxWidth <= 0 breaks at '\n' only. The views point into `text`; `lines` is
    // cleared first.
    void Wrap(std::string_view text, float height, float maxWidth, std::vector<std::string_view>& lines) const;

    const std::vector<uint8_t>& atlas() const { return atlas_; }
    int atlasSize() const { return kAtlasSize; }

private:
    static constexpr int kAtlasSize = 1024;
    struct Glyph {
        float x0, y0, x1, y1; // offsets from the pen at the baseline, baked pixels
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph* Find(uint32_t codepoint) const;
    float Advance(uint32_t codepoint) const;

    std::vector<uint8_t> atlas_;
    std::vector<Glyph> ascii_; // 32..126
    std::vector<Glyph> latin_; // 160..255
    float bakedHeight_ = 64.0f;
    float ascent_ = 0.0f; // baked pixels from the line's top to its baseline
    float lineGap_ = 0.0f;
};

// Decodes one code point and advances; malformed bytes come back as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace fw::render
