#pragma once

namespace fw::render {

class Font;
class UIDrawList;

// Every shown element of every live canvas, in draw order, into the list:
// images as coloured rects cut by their fill, texts from the font atlas with
// their alignment and shadow, clipped by their scroll views. Sprites have no
// pictures yet (the game ships none), so an image shows its colour.
void DrawCanvases(UIDrawList& list, const Font& font);

} // namespace fw::render
