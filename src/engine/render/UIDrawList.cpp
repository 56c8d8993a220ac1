/*
 * Turns drawing calls into quads of one common layout, appended in call order, so later calls
 * paint over earlier ones. The public calls all end in Add, which packs the kind together with
 * three extra values whose meaning depends on it, such as a sweep or a corner radius.
 */
#include "engine/render/UIDrawList.h"

#include "engine/render/Font.h"

#include <algorithm>

namespace fw::render {

void UIDrawList::Add(glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color, const UIRect* clip, UIQuadKind kind,
                     glm::vec3 extra) {
    // An unclipped quad gets a clip rect far beyond any screen.
    glm::vec4 c = clip ? glm::vec4(clip->min, clip->max()) : glm::vec4(-1e6f, -1e6f, 1e6f, 1e6f);
    // The clip is copied into the quad, so callers may pass the address of a local.
    quads_.push_back({glm::vec4(min, max), uv, color, c, glm::vec4(static_cast<float>(kind), extra)});
}

void UIDrawList::Rect(const UIRect& r, glm::vec4 color, const UIRect* clip) {
    Add(r.min, r.max(), glm::vec4(0.0f), color, clip, UIQuadKind::Solid);
}

void UIDrawList::RadialRect(const UIRect& r, glm::vec4 color, float share, bool reversed, const UIRect* clip) {
    Add(r.min, r.max(), glm::vec4(0.0f), color, clip, UIQuadKind::Radial, glm::vec3(share, reversed ? 1.0f : 0.0f, 1.0f));
}

void UIDrawList::Shape(const UIRect& r, UIQuadKind kind, glm::vec4 color, const UIRect* clip, float share,
                       bool reversed) {
    // A share of 1 or more is sent as 1 with the sweep flag off; 0.25 is sent as it is with the
    // flag on.
    bool swept = share < 1.0f;
    Add(r.min, r.max(), glm::vec4(0.0f), color, clip, kind,
        glm::vec3(swept ? share : 1.0f, reversed ? 1.0f : 0.0f, swept ? 1.0f : 0.0f));
}

void UIDrawList::RoundRect(const UIRect& r, float radius, glm::vec4 color, const UIRect* clip, float softness) {
    float grow = std::max(0.0f, softness);
    // The radius is capped at half the shorter side of the ungrown rect: 30 asked of a 100 by 40
    // rect becomes 20, whatever the softness.
    float most = std::min(r.size.x, r.size.y) * 0.5f;
    Add(r.min - grow, r.max() + grow, glm::vec4(0.0f), color, clip, UIQuadKind::RoundRect,
        glm::vec3(std::clamp(radius, 0.0f, most), grow, 0.0f));
}

void UIDrawList::Disc(glm::vec2 center, float radius, glm::vec4 color, const UIRect* clip) {
    Add(center - radius, center + radius, glm::vec4(0.0f), color, clip, UIQuadKind::Disc);
}

void UIDrawList::Ring(glm::vec2 center, float radius, glm::vec4 color, const UIRect* clip) {
    Add(center - radius, center + radius, glm::vec4(0.0f), color, clip, UIQuadKind::Ring);
}

void UIDrawList::Text(const Font& font, std::string_view text, glm::vec2 topLeft, float height, glm::vec4 color,
                      const UIRect* clip) {
    // Reused between calls to save allocations, so it must be cleared before each layout.
    static thread_local std::vector<Font::Quad> quads;
    quads.clear();
    font.Layout(text, height, quads);
    for (const auto& q : quads)
        Add(topLeft + q.min, topLeft + q.max, glm::vec4(q.uvMin, q.uvMax), color, clip, UIQuadKind::Glyph);
}

} // namespace fw::render
