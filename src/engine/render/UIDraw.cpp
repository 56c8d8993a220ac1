/*
 * Walks the canvases and turns their elements into quads in a draw list, whose order is the
 * painting order. DrawCanvases passes two visitors: the first draws images and texts, the second
 * the scroll bars, placeholders and carets. Images take a shape and tint from a table of sprites
 * shared by name, then their state colour, and go to the list as a plate, a sweep, a cut shape or
 * a plain rect. Texts are first laid out into a TextBlock by LayoutText, and the quads come from
 * that block, so the caret can be placed from the same layout as the label's text.
 */
#include "engine/render/UIDraw.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace fw::render {
namespace {

constexpr float kPressedShade = 0.7f;
constexpr float kCaretPeriod = 1.0f; // seconds; the caret shows for the first half
constexpr float kFieldPadding = 16.0f;
constexpr float kBarThickness = 10.0f;
constexpr float kBarInset = 4.0f;
// Keeps the thumb visible on long content: a 392 pixel track showing 400 of 8000 pixels would give
// a thumb of 19.6, which becomes 40.
constexpr float kBarMinLength = 40.0f;

// The stand-ins for the pictures the game's images name.
std::map<std::string, SpriteLook, std::less<>>& Sprites() {
    // Built on first use, so a registration made during another file's static initialisation still
    // finds the defaults in place and overrides them. The transparent std::less<> lets a
    // string_view be looked up without building a string.
    static std::map<std::string, SpriteLook, std::less<>> sprites = [] {
        std::map<std::string, SpriteLook, std::less<>> m;
        // The currencies keep the colours the HUD and the world give them.
        const glm::vec4 gold{1.0f, 0.8f, 0.15f, 1.0f}, purple{0.65f, 0.35f, 1.0f, 1.0f};
        const glm::vec4 red{0.95f, 0.25f, 0.2f, 1.0f}, orange{1.0f, 0.55f, 0.1f, 1.0f};
        const glm::vec4 green{0.3f, 0.9f, 0.35f, 1.0f}, violet{0.7f, 0.3f, 0.95f, 1.0f};
        m["coin"] = {UIQuadKind::Coin, gold};
        m["gem"] = {UIQuadKind::Diamond, purple};
        m["iconBoss"] = {UIQuadKind::Diamond, violet};
        const std::pair<const char*, glm::vec4> markers[] = {
            {"indicator", glm::vec4(1.0f)}, {"indicatorEnemy", red}, {"indicatorBomb", orange}, {"indicatorHealth", green}};
        // Each marker yields two entries of one tint: "indicatorBomb" becomes an orange ring and
        // "indicatorBombArrow" an orange chevron.
        for (const auto& [name, tint] : markers) {
            m[name] = {UIQuadKind::Ring, tint};
            m[std::string(name) + "Arrow"] = {UIQuadKind::Chevron, tint};
        }
        m["Arrow"] = {UIQuadKind::Chevron, glm::vec4(1.0f)};
        // The interface's icons, white so that the image's colour is theirs.
        const std::pair<const char*, UIQuadKind> icons[] = {
            {"iconSetting", UIQuadKind::Gear}, {"iconPlay", UIQuadKind::Play},   {"iconReplay", UIQuadKind::Replay},
            {"iconVideo", UIQuadKind::Video},  {"iconLock", UIQuadKind::Lock},   {"iconClose", UIQuadKind::Close},
            {"iconCoin", UIQuadKind::Coin},    {"iconGem", UIQuadKind::Diamond}, {"iconHeart", UIQuadKind::Heart},
            {"iconChevron", UIQuadKind::Chevron}, {"iconAlly", UIQuadKind::Ally},
            {"iconSurvival", UIQuadKind::Shield},  {"iconArena", UIQuadKind::Flag},
            {"iconItems", UIQuadKind::Bag},        {"iconMission", UIQuadKind::Checklist},
            {"iconFixAll", UIQuadKind::Wrench}};
        for (const auto& [name, kind] : icons)
            m[name] = {kind, glm::vec4(1.0f)};
        return m;
    }();
    return sprites;
}

// Rects that do not meet give an empty rect, never a negative size: spans 0 to 10 and 20 to 30
// give lo 20, and hi is raised from 10 to 20, so the size is 0.
UIRect Intersect(const UIRect& a, const UIRect& b) {
    glm::vec2 lo = glm::max(a.min, b.min), hi = glm::max(lo, glm::min(a.max(), b.max()));
    return {lo, hi - lo};
}

// The last line counts only its own size, not the advance below it: three lines of size 20 with an
// advance of 24 make 20 + 2 * 24 = 68. The empty case comes first because size() - 1 would wrap
// round.
float BlockHeight(const TextBlock& b) {
    return b.lines.empty() ? 0.0f : b.size + b.lineAdvance * static_cast<float>(b.lines.size() - 1);
}

// The lines of `text` at one size; their positions come later.
void Break(const Font& font, std::string_view text, const Text& style, float width, float size, TextBlock& out) {
    static thread_local std::vector<std::string_view> lines;
    font.Wrap(text, size, style.wrap ? width : 0.0f, lines);
    out.size = size;
    out.lineAdvance = font.LineAdvance(size) * style.lineSpacing;
    out.lines.clear();
    for (std::string_view line : lines)
        out.lines.push_back({line, glm::vec2(0.0f), font.LineWidth(line, size)});
}

// Width is tested as well as height, since unwrapped text can run past the side while its height
// still fits. The half pixel of slack stops rounding from forcing another, smaller size.
bool Fits(const TextBlock& b, const UIRect& rect) {
    float widest = 0.0f;
    for (const auto& line : b.lines)
        widest = std::max(widest, line.width);
    return widest <= rect.size.x + 0.5f && BlockHeight(b) <= rect.size.y + 0.5f;
}

// Disabled wins over pressed, so a button switched off while held turns grey, not dark. An input
// field only greys; holding it changes nothing.
glm::vec4 FieldColor(const UIElement& element, glm::vec4 color, UIElement* pressed) {
    if (auto* button = dynamic_cast<const Button*>(&element)) {
        if (!button->interactable)
            return DisabledColor(color);
        if (pressed == &element)
            return PressedColor(color);
    } else if (auto* field = dynamic_cast<const InputField*>(&element)) {
        if (!field->interactable)
            return DisabledColor(color);
    }
    return color;
}

// An image naming a sprite nobody registered says so once, and shows a rounded square.
const SpriteLook& MissingSprite(const std::string& name) {
    static std::set<std::string, std::less<>> told;
    static const SpriteLook square{UIQuadKind::RoundRect, glm::vec4(1.0f)};
    // insert() reports true only for a name not yet in the set, which limits the warning to one
    // per name although this runs on each draw. A sprite registered later is found first by
    // FindSprite and no longer gets here.
    if (told.insert(name).second)
        Log::Warn("UI: no shape for the sprite '" + name + "'; it is drawn as a rounded square");
    return square;
}

// A plate with rounded corners and its soft shadow; held, it sinks a little.
void DrawPlate(UIDrawList& list, const Image& image, UIRect rect, glm::vec4 color, const UIRect* clip, bool held) {
    // The inset is 3% of the size on each side, so a 200 by 100 plate shrinks to 188 by 94 about
    // the same centre. The shadow's offset drops to 0.4 of its length, which makes the plate look
    // closer to the surface.
    if (held) {
        glm::vec2 inset = rect.size * 0.03f;
        rect = {rect.min + inset, rect.size - 2.0f * inset};
    }
    if (image.shadowSoftness > 0.0f && image.shadowColor.a > 0.0f) {
        glm::vec4 shade = image.shadowColor;
        // The shadow fades with its plate; otherwise a nearly transparent plate would leave a full
        // shadow behind.
        shade.a *= color.a;
        glm::vec2 offset = held ? image.shadowOffset * 0.4f : image.shadowOffset;
        list.RoundRect({rect.min + offset, rect.size}, image.cornerRadius, shade, clip, image.shadowSoftness);
    }
    list.RoundRect(rect, image.cornerRadius, color, clip);
}

void DrawImage(UIDrawList& list, const Image& image, const UIRect& rect, const UIRect* clip, UIElement* pressed) {
    glm::vec4 color = FieldColor(image, image.color(), pressed);
    const SpriteLook* look = image.sprite.empty() ? nullptr : FindSprite(image.sprite);
    if (!look && !image.sprite.empty())
        look = &MissingSprite(image.sprite);
    UIQuadKind shape = look ? look->shape : UIQuadKind::Solid;
    if (look)
        color *= look->tint;
    float fill = image.fillAmount();
    if (color.a <= 0.0f || fill <= 0.0f)
        return;
    // A radial fill of 1 is a whole image, so it takes the ordinary paths below and keeps its
    // rounded corners and shadow.
    bool radial = image.fillMethod == FillMethod::Radial360 && fill < 1.0f;
    if (shape == UIQuadKind::RoundRect && !radial) {
        // The radius comes from the full rect, not the filled part, so the corners do not change
        // as the fill moves: 20% of the shorter side, or 16 for 200 by 80.
        float side = std::min(rect.size.x, rect.size.y);
        list.RoundRect(image.DrawnRectIn(rect), side * 0.2f, color, clip);
        return;
    }
    if (shape == UIQuadKind::Solid && !radial && (image.cornerRadius > 0.0f || image.shadowSoftness > 0.0f)) {
        // A plate that is the picture of its button (a disc under an icon) is held and
        // greyed with it.
        bool held = pressed == &image;
        auto* owner = image.raycastTarget ? nullptr : dynamic_cast<const Button*>(image.parent());
        // Only a fully transparent button hands its state to the child. One with a colour of its
        // own shows the state itself, and the child then keeps its colour. A child that is a
        // raycast target is not considered.
        if (owner && owner->color().a <= 0.0f) {
            if (!owner->interactable)
                color = DisabledColor(color);
            else if (pressed == owner)
                color = PressedColor(color), held = true;
        }
        DrawPlate(list, image, image.DrawnRectIn(rect), color, clip, held);
        return;
    }
    if (shape == UIQuadKind::Solid || shape == UIQuadKind::Glyph || shape == UIQuadKind::Radial ||
        shape == UIQuadKind::RoundRect) {
        // A sweep gets the full rect, because the share does the cutting; other fills shrink the
        // rect itself.
        if (radial)
            list.RadialRect(rect, color, fill, image.fillReversed, clip);
        else
            list.Rect(image.DrawnRectIn(rect), color, clip);
        return;
    }
    if (radial) {
        list.Shape(rect, shape, color, clip, fill, image.fillReversed);
    } else if (fill < 1.0f) {
        // A shape is cut, not squeezed: it keeps its place and shows only the filled part.
        UIRect cut = image.DrawnRectIn(rect);
        // A quad carries a single clip rect, so the fill's cut and the inherited clip have to be
        // merged into one.
        if (clip)
            cut = Intersect(cut, *clip);
        list.Shape(rect, shape, color, &cut);
    } else {
        list.Shape(rect, shape, color, clip);
    }
}

void DrawBlock(UIDrawList& list, const Font& font, const TextBlock& block, const Text& style, glm::vec4 color,
               const UIRect* clip) {
    if (color.a <= 0.0f)
        return;
    // The outline is four copies shifted diagonally, at (-2, -2), (2, -2), (-2, 2) and (2, 2) for
    // an outline of 2. It goes in first, then the drop shadow, then the text, since later quads
    // cover earlier ones.
    if (style.shadow && style.outline > 0.0f) {
        glm::vec4 shade = style.shadowColor;
        shade.a *= color.a;
        const float o = style.outline;
        const glm::vec2 around[4] = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
        for (const auto& line : block.lines)
            for (glm::vec2 d : around)
                list.Text(font, line.text, line.topLeft + d, block.size, shade, clip);
    }
    if (style.shadow) {
        glm::vec4 shade = style.shadowColor;
        shade.a *= color.a;
        for (const auto& line : block.lines)
            list.Text(font, line.text, line.topLeft + style.shadowOffset, block.size, shade, clip);
    }
    for (const auto& line : block.lines)
        list.Text(font, line.text, line.topLeft, block.size, color, clip);
}

void DrawText(UIDrawList& list, const Font& font, const Text& text, const UIRect& rect, const UIRect* clip) {
    if (text.text.empty())
        return;
    glm::vec4 color = text.color();
    // A label on a button that cannot be pressed fades with it.
    if (auto* button = const_cast<Text&>(text).GetInParents<Button>(); button && !button->interactable)
        color.a *= 0.6f;
    static thread_local TextBlock block;
    LayoutText(font, text.text, text, rect, block);
    DrawBlock(list, font, block, text, color, clip);
}

// A thin bar along the right edge (vertical) and the bottom (horizontal) of a
// scroll view whose content is larger than it, its thumb where the view stands.
void DrawScrollBars(UIDrawList& list, ScrollRect& scroll, const UIRect& rect, const UIRect* clip) {
    UIElement* content = scroll.content();
    if (!content || !content->activeInHierarchy())
        return;
    glm::vec2 contentSize = content->rect().size;
    glm::vec2 at = scroll.normalizedPosition();
    float alpha = scroll.moving() ? 0.8f : 0.45f;
    for (int axis = 0; axis < 2; ++axis) {
        bool enabled = axis == 0 ? scroll.horizontal : scroll.vertical;
        // Content must exceed the view by more than half a pixel, which hides the bar on rounding
        // noise and also keeps the division below away from zero.
        if (!enabled || contentSize[axis] <= rect.size[axis] + 0.5f)
            continue;
        int across = 1 - axis;
        UIRect track;
        track.min[axis] = rect.min[axis] + kBarInset;
        track.size[axis] = std::max(0.0f, rect.size[axis] - 2.0f * kBarInset);
        track.min[across] = rect.max()[across] - kBarInset - kBarThickness;
        track.size[across] = kBarThickness;
        list.Rect(track, glm::vec4(0.0f, 0.0f, 0.0f, alpha * 0.4f), clip);
        // The thumb takes the share of the track that the view takes of the content: a 400 pixel
        // view on 1000 has a track of 392 and a thumb of 156.8, leaving 235.2 pixels of travel.
        float length = std::clamp(track.size[axis] * rect.size[axis] / contentSize[axis], kBarMinLength,
                                  track.size[axis]);
        UIRect thumb = track;
        thumb.size[axis] = length;
        thumb.min[axis] = track.min[axis] + (track.size[axis] - length) * at[axis];
        list.Rect(thumb, glm::vec4(1.0f, 1.0f, 1.0f, alpha), clip);
    }
}

// The placeholder of an empty field and the caret of a focused one, set out as the
// field's label sets out its text so the caret sits right after the last character.
void DrawFieldOverlay(UIDrawList& list, const Font& font, InputField& field, const UIRect& rect,
                      const UIRect* clip) {
    bool focused = field.isFocused();
    bool placeholder = field.text().empty() && !field.placeholder.empty();
    static thread_local Text fallback;
    Text* label = field.textComponent();
    const Text* style = label && label->activeInHierarchy() ? label : nullptr;
    // A field with a label has it draw the text; one without draws its own.
    if (!focused && !placeholder && (style || field.text().empty()))
        return;
    UIRect box = style ? label->rect() : UIRect{rect.min + kFieldPadding, glm::max(glm::vec2(0.0f), rect.size - 2.0f * kFieldPadding)};
    if (!style) {
        fallback.alignment = TextAlign::MiddleLeft;
        // The font follows the height of the padded box: a field 80 high leaves 48, giving a size
        // of 38.4.
        fallback.fontSize = std::max(10.0f, box.size.y * 0.8f);
        fallback.SetColor({0.1f, 0.1f, 0.1f, 1.0f});
        style = &fallback;
        if (!field.text().empty()) {
            static thread_local TextBlock shown;
            LayoutText(font, field.text(), *style, box, shown);
            DrawBlock(list, font, shown, *style, style->color(), clip);
        }
    }
    static thread_local TextBlock block;
    if (placeholder) {
        glm::vec4 faded = style->color();
        faded.a *= 0.45f;
        LayoutText(font, field.placeholder, *style, box, block);
        for (const auto& line : block.lines)
            list.Text(font, line.text, line.topLeft, block.size, faded, clip);
    }
    // Unscaled time keeps the caret blinking whatever the game's time scale. It shows at 3.2
    // seconds and is hidden at 3.7.
    if (!focused || std::fmod(static_cast<float>(Time::unscaledTime), kCaretPeriod) >= kCaretPeriod * 0.5f)
        return;
    // Laid out again from the field's own text, because the block may still hold the placeholder,
    // whose end is not where typing continues.
    LayoutText(font, field.text(), *style, box, block);
    if (block.lines.empty())
        return;
    const TextLine& last = block.lines.back();
    float width = std::max(3.0f, block.size * 0.08f);
    UIRect caret{{last.topLeft.x + last.width + 2.0f, last.topLeft.y}, {width, block.size}};
    list.Rect(caret, style->color(), clip);
}

} // namespace

void RegisterSprite(const std::string& name, SpriteLook look) {
    Sprites()[name] = look;
}

const SpriteLook* FindSprite(std::string_view name) {
    auto& sprites = Sprites();
    auto it = sprites.find(name);
    // The pointer stays good while other names are registered, as map nodes do not move;
    // registering the same name again changes the look it points to.
    return it == sprites.end() ? nullptr : &it->second;
}

glm::vec4 PressedColor(glm::vec4 color) {
    return {glm::vec3(color) * kPressedShade, color.a};
}

glm::vec4 DisabledColor(glm::vec4 color) {
    // Weighs the channels by perceived brightness, then moves 80% of the way to that grey and
    // darkens. Pure red has a grey of 0.3 and ends at (0.352, 0.192, 0.192), with alpha at 0.7 of
    // its value.
    float grey = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
    return {glm::mix(glm::vec3(color), glm::vec3(grey), 0.8f) * 0.8f, color.a * 0.7f};
}

void LayoutText(const Font& font, std::string_view text, const Text& style, const UIRect& rect, TextBlock& out) {
    float size = std::max(1.0f, style.fontSize);
    Break(font, text, style, rect.size.x, size, out);
    if (style.bestFit) {
        float smallest = std::clamp(style.minFontSize, 1.0f, size);
        // Each step takes off 6% but at least 1, so the loop must end: 40 goes to 37.6, while 10
        // goes to 9. Each size is broken into lines afresh because the wrapping changes with it.
        // At the smallest size the text is kept even if it does not fit.
        while (size > smallest && !Fits(out, rect)) {
            size = std::max(smallest, size - std::max(1.0f, size * 0.06f));
            Break(font, text, style, rect.size.x, size, out);
        }
    }
    // The alignment's value is read as a 3 by 3 grid, row by row. Column and row 0, 1 and 2 put 0,
    // half or all of the spare space before the text: 60 spare pixels in height give offsets of 0,
    // 30 or 60.
    int column = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
    float y = rect.min.y + (rect.size.y - BlockHeight(out)) * 0.5f * static_cast<float>(row);
    for (auto& line : out.lines) {
        line.topLeft = {rect.min.x + (rect.size.x - line.width) * 0.5f * static_cast<float>(column), y};
        y += out.lineAdvance;
    }
}

void DrawCanvases(UIDrawList& list, const Font& font) {
    // The visitors capture one pointer, which std::function keeps without allocating.
    struct Frame {
        UIDrawList& list;
        const Font& font;
        UIElement* pressed;
    } frame{list, font, UI::PressedElement()};
    // The visitors reach the frame through this pointer to a local, so they must not be kept
    // beyond this call. The pressed element is read once, so all canvases agree on it.
    const Frame* f = &frame;
    const Canvas::Visitor before = [f](UIElement& element, const UIRect& rect, const UIRect* clip) {
        if (auto* image = dynamic_cast<Image*>(&element))
            DrawImage(f->list, *image, rect, clip, f->pressed);
        else if (auto* text = dynamic_cast<Text*>(&element))
            DrawText(f->list, f->font, *text, rect, clip);
    };
    const Canvas::Visitor after = [f](UIElement& element, const UIRect& rect, const UIRect* clip) {
        if (auto* scroll = dynamic_cast<ScrollRect*>(&element))
            DrawScrollBars(f->list, *scroll, rect, clip);
        else if (auto* field = dynamic_cast<InputField*>(&element))
            DrawFieldOverlay(f->list, f->font, *field, rect, clip);
    };
    for (Canvas* canvas : Canvas::All())
        canvas->ForEachShown(before, &after);
}

} // namespace fw::render
