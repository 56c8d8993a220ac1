#pragma once

#include "engine/ui/UIElement.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace fw::render {

class Font;

// What the interface draws in one frame, in reference pixels (1080 x 1920, top
// left origin), in back-to-front order. The renderer draws the whole list with
// one instanced call; how canvases turn into it lives with the interface code.
struct UIQuad {
    glm::vec4 rect; // min x, min y, max x, max y
    glm::vec4 uv;   // atlas rect for glyphs; unused otherwise
    glm::vec4 color;
    glm::vec4 clip;   // the rect outside which nothing of the quad shows
    // x: kind; y the share a sweep shows, z 1 when it runs anticlockwise, w 1 when a
    // shape is swept (a Radial rect always is)
    glm::vec4 params;
};

// Shapes fill their quad: a disc and a ring touch its edges, a diamond its edge
// midpoints, and a triangle stands on the bottom edge with its apex at the top.
// A RoundRect's corners are rounded by its radius; with a softness its edge fades
// over that many reference pixels each way, as a drop shadow does. Icons are
// drawn from distance functions in the UI shader, so they stay sharp at any size
// and never leave the one UI draw call.
enum class UIQuadKind {
    Solid = 0,
    Glyph = 1,
    Disc = 2,
    Ring = 3,
    Radial = 4,
    Diamond = 5,
    Triangle = 6,
    RoundRect = 7,
    Gear = 8,
    Play = 9,
    Replay = 10,
    Video = 11,
    Lock = 12,
    Close = 13,
    Heart = 14,
    Chevron = 15,
    Coin = 16,
    Ally = 17,
    Shield = 18,
    Flag = 19,
    Bag = 20,
    Checklist = 21,
    Wrench = 22,
};

class UIDrawList {
public:
    void Clear() { quads_.clear(); }
    bool empty() const { return quads_.empty(); }
    const std::vector<UIQuad>& quads() const { return quads_; }

    void Rect(const UIRect& r, glm::vec4 color, const UIRect* clip = nullptr);
    // A filled circle, and a ring whose band is the outer fifth of the radius.
    void Disc(glm::vec2 center, float radius, glm::vec4 color, const UIRect* clip = nullptr);
    void Ring(glm::vec2 center, float radius, glm::vec4 color, const UIRect* clip = nullptr);
    // The part of a rect swept clockwise from twelve o'clock (anticlockwise when reversed).
    void RadialRect(const UIRect& r, glm::vec4 color, float share, bool reversed, const UIRect* clip = nullptr);
    // A shape over the rect; a share below one shows only the part swept clockwise
    // from twelve o'clock (anticlockwise when reversed).
    void Shape(const UIRect& r, UIQuadKind kind, glm::vec4 color, const UIRect* clip = nullptr, float share = 1.0f,
               bool reversed = false);
    // A rect with rounded corners; with a softness, its blurred shadow (the rect is
    // grown by the softness so the fade fits).
    void RoundRect(const UIRect& r, float radius, glm::vec4 color, const UIRect* clip = nullptr,
                   float softness = 0.0f);
    // Text with its box's top left at `topLeft` and lines `height` pixels apart.
    void Text(const Font& font, std::string_view text, glm::vec2 topLeft, float height, glm::vec4 color,
              const UIRect* clip = nullptr);

private:
    void Add(glm::vec2 min, glm::vec2 max, glm::vec4 uv, glm::vec4 color, const UIRect* clip, UIQuadKind kind,
             glm::vec3 extra = glm::vec3(0.0f));
    std::vector<UIQuad> quads_;
};

} // namespace fw::render
