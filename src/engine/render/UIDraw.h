#pragma once

#include "engine/render/UIDrawList.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Text;
}

namespace fw::render {

class Font;

// Every shown element of every live canvas, in draw order, into the list: images
// in their colour, or their sprite's shape, cut by their fill; texts from the font
// atlas wrapped in their rect, aligned, fitted and shadowed; buttons darker while
// held and grey when not interactable; scroll views clipping their content with a
// bar showing where they are; input fields with their placeholder and, while
// focused, a blinking caret. Elements that follow a world object are drawn where
// the UI's projection puts them.
void DrawCanvases(UIDrawList& list, const Font& font);

// What an Image whose sprite names it draws: a shape over its rect, its colour
// multiplied by the tint. The game ships no pictures, so sprites are shapes; an
// image naming no registered sprite shows its plain colour. A later registration
// of a name replaces the earlier one.
struct SpriteLook {
    UIQuadKind shape = UIQuadKind::Solid;
    glm::vec4 tint{1.0f};
};
void RegisterSprite(const std::string& name, SpriteLook look);
// Null for a name never registered.
const SpriteLook* FindSprite(std::string_view name);

// A held button's colour, and one that cannot be pressed.
glm::vec4 PressedColor(glm::vec4 color);
glm::vec4 DisabledColor(glm::vec4 color);

// A text laid out in a rect, in reference pixels.
struct TextLine {
    std::string_view text;
    glm::vec2 topLeft{0.0f};
    float width = 0.0f;
};
struct TextBlock {
    float size = 0.0f; // the line height used, after any best fit
    float lineAdvance = 0.0f;
    std::vector<TextLine> lines;
};
// `text` set out with `style`'s size, alignment, wrapping, best fit and spacing in `rect`.
void LayoutText(const Font& font, std::string_view text, const Text& style, const UIRect& rect, TextBlock& out);

} // namespace fw::render
