#include "engine/render/UIDraw.h"

#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fw::render {
namespace {

glm::vec2 AlignedTopLeft(TextAlign a, const UIRect& box, glm::vec2 size) {
    int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return box.min + (box.size - size) * glm::vec2(0.5f * static_cast<float>(column), 0.5f * static_cast<float>(row));
}

} // namespace

void DrawCanvases(UIDrawList& list, const Font& font) {
    for (Canvas* canvas : Canvas::All()) {
        canvas->ForEachShown([&](UIElement& element, const UIRect& rect, const UIRect* clip) {
            if (auto* image = dynamic_cast<Image*>(&element)) {
                if (image->color().a <= 0.0f || image->fillAmount() <= 0.0f)
                    return;
                if (image->fillMethod == FillMethod::Radial360 && image->fillAmount() < 1.0f)
                    list.RadialRect(rect, image->color(), image->fillAmount(), image->fillReversed, clip);
                else
                    list.Rect(image->DrawnRect(), image->color(), clip);
            } else if (auto* text = dynamic_cast<Text*>(&element)) {
                if (text->text.empty() || text->color().a <= 0.0f)
                    return;
                glm::vec2 at = AlignedTopLeft(text->alignment, rect, font.Measure(text->text, text->fontSize));
                if (text->shadow)
                    list.Text(font, text->text, at + text->shadowOffset, text->fontSize, text->shadowColor, clip);
                list.Text(font, text->text, at, text->fontSize, text->color(), clip);
            }
        });
    }
}

} // namespace fw::render
