#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/ui/HudStyle.h"
#include "game/ui/indicators/ShadowText.h"

#include <algorithm>

#include <glm/glm.hpp>

#include <string>

namespace fw::hud {

// The pieces every HUD of the game is laid out from (portrait reference pixels), so the
// play scenes' interfaces share one look.
inline const glm::vec4 kPanelColor{0.11f, 0.13f, 0.18f, 0.96f};
inline const glm::vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline const glm::vec4 kBarColor{0.0f, 0.0f, 0.0f, 0.35f};
inline const glm::vec4 kPlayColor{0.2f, 0.75f, 0.3f, 1.0f};
inline const glm::vec4 kBossColor{0.85f, 0.18f, 0.15f, 1.0f};
inline const glm::vec4 kSideColor{0.2f, 0.45f, 0.85f, 1.0f};
inline const glm::vec4 kModeColor{0.9f, 0.5f, 0.1f, 1.0f};
inline const glm::vec4 kAdsColor{0.95f, 0.65f, 0.1f, 1.0f};
inline const glm::vec4 kCloseColor{0.55f, 0.2f, 0.2f, 1.0f};
inline const glm::vec4 kOnColor{0.25f, 0.7f, 0.3f, 1.0f};
inline const glm::vec4 kOffColor{0.45f, 0.45f, 0.5f, 1.0f};
inline const glm::vec4 kSkyColor{0.45f, 0.7f, 0.95f, 1.0f};
inline const glm::vec4 kShadowColor{0.0f, 0.0f, 0.0f, 0.6f};

// The band of the portrait reference between the top bar (counters, settings, stage
// bar) and the bottom buttons: the camera keeps the base's doors inside it.
inline constexpr float kPlayFieldTop = 320.0f;
inline constexpr float kPlayFieldBottom = 1650.0f;

// Places an element by one point of its parent: `anchor` is both the anchor and
// the pivot, so `pos` is the offset of that corner or edge, in reference pixels.
template <class T>
T* Put(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
       bool active = true) {
    T* e = parent->AddChild<T>(name);
    e->anchorMin = e->anchorMax = e->pivot = anchor;
    e->anchoredPosition = pos;
    e->sizeDelta = size;
    e->SetActive(active);
    return e;
}

// A group that lays out its children and lets the pointer through.
inline UIElement* Group(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                 bool active = true) {
    return Put<UIElement>(parent, name, anchor, pos, size, active);
}

// `blocks`: whether it keeps the pointer from what lies under it (a plain marking does not).
inline Image* Box(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
           const glm::vec4& color, bool active = true, bool blocks = true) {
    auto* image = Put<Image>(parent, name, anchor, pos, size, active);
    image->SetColor(color);
    image->raycastTarget = blocks;
    image->cornerRadius = std::min(size.x, size.y) >= 300.0f ? kStyle.panelRadius : kStyle.badgeRadius;
    return image;
}

// A plate that is pressed: rounded, with a drop shadow.
inline void ButtonLook(Image* plate, float radius = kStyle.buttonRadius) {
    plate->cornerRadius = radius;
    plate->shadowOffset = kStyle.shadowOffset;
    plate->shadowSoftness = kStyle.shadowSoftness;
    plate->shadowColor = kStyle.shadowColor;
}

// A full-screen layer: a dimmed backdrop that keeps the pointer from the HUD beneath.
inline Image* Overlay(UIElement* parent, const std::string& name, const glm::vec4& color = kDimColor) {
    auto* image = parent->AddChild<Image>(name);
    image->Stretch();
    image->SetColor(color);
    image->SetActive(false);
    return image;
}

inline UIElement* FullScreen(UIElement* parent, const std::string& name) {
    UIElement* e = parent->AddChild<UIElement>(name);
    e->Stretch();
    e->SetActive(false);
    return e;
}

inline Text* Label(UIElement* parent, const std::string& name, const std::string& text, float fontSize,
            TextAlign align = TextAlign::MiddleCenter) {
    auto* label = parent->AddChild<Text>(name);
    label->Stretch();
    label->text = text;
    label->fontSize = std::max(fontSize, kStyle.smallestText);
    label->alignment = align;
    label->shadow = true;
    label->outline = kStyle.outline;
    label->shadowColor = kStyle.outlineColor;
    return label;
}

inline Text* TextAt(UIElement* parent, const std::string& name, const std::string& text, float fontSize, glm::vec2 anchor,
             glm::vec2 pos, glm::vec2 size) {
    auto* label = Put<Text>(parent, name, anchor, pos, size);
    label->text = text;
    label->fontSize = std::max(fontSize, kStyle.smallestText);
    label->shadow = true;
    label->outline = kStyle.outline;
    label->shadowColor = kStyle.outlineColor;
    return label;
}

inline Button* Btn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const glm::vec4& color, const std::string& caption, float fontSize = 40.0f, bool active = true) {
    auto* button = Put<Button>(parent, name, anchor, pos, size, active);
    button->SetColor(color);
    ButtonLook(button);
    if (!caption.empty())
        Label(button, "Text", caption, fontSize);
    return button;
}

// A white icon from the sprite registry, centred on its parent and passing taps to it.
inline Image* Icon(UIElement* parent, const std::string& sprite, float size, glm::vec4 color = glm::vec4(1.0f)) {
    Image* icon = Put<Image>(parent, sprite, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size});
    icon->sprite = sprite;
    icon->SetColor(color);
    icon->raycastTarget = false;
    return icon;
}

// An icon at one point of its parent (`anchor` is anchor and pivot, as in Put).
inline Image* IconAt(UIElement* parent, const std::string& sprite, float size, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec4 color = glm::vec4(1.0f)) {
    Image* icon = Icon(parent, sprite, size, color);
    icon->anchorMin = icon->anchorMax = icon->pivot = anchor;
    icon->anchoredPosition = pos;
    return icon;
}

// What marks a button that plays a rewarded video: the video icon over its top left
// corner, where it covers none of the caption.
inline Image* VideoMark(UIElement* button) {
    return IconAt(button, "iconVideo", 60.0f, {0.0f, 0.0f}, {-16.0f, -16.0f});
}

// A close button: the cross on the red plate.
inline Button* CloseBtn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, float size) {
    Button* button = Btn(parent, name, anchor, pos, {size, size}, kCloseColor, "");
    Icon(button, "iconClose", size * 0.6f);
    return button;
}

// Gives a built HUD its world's colours: every plate laid in the kit's panel or bar colour,
// and the side buttons' discs in the kit's side colour, take the palette's.
inline void ApplyPalette(UIElement& e, const WorldPalette& palette) {
    if (auto* image = dynamic_cast<Image*>(&e)) {
        if (image->color() == kPanelColor)
            image->SetColor(palette.panel);
        else if (image->color() == kBarColor)
            image->SetColor(palette.bar);
        else if (image->color() == kSideColor && e.name == "Disc")
            image->SetColor(palette.accent);
    }
    for (auto& child : e.children())
        ApplyPalette(*child, palette);
}

// A counter at the top: a bar with the currency's icon and its shadowed number.
inline ShadowText* Counter(UIElement* parent, const char* bar, const char* icon, const char* sprite, const char* textName,
                    glm::vec2 pos, float width) {
    Image* back = Box(parent, bar, {0.0f, 0.0f}, pos, {width, 100.0f}, kBarColor);
    back->cornerRadius = kStyle.barRadius;
    // The sprite carries the currency's colour, as on the flying tokens.
    Image* picture = Box(back, icon, {0.0f, 0.5f}, {12.0f, 0.0f}, {76.0f, 76.0f}, glm::vec4(1.0f));
    picture->raycastTarget = false;
    picture->sprite = sprite;
    auto* number = Put<ShadowText>(back, textName, {0.0f, 0.5f}, {100.0f, 0.0f}, {width - 112.0f, 100.0f});
    // This text is the shadow; its front copy, made by the first SetText, takes the size and alignment.
    number->fontSize = 56.0f;
    number->alignment = TextAlign::MiddleLeft;
    number->SetColor(kShadowColor);
    number->SetText("0");
    return number;
}

// An on/off toggle: the button, and its two pictures over it.
inline Button* Toggle(UIElement* parent, const std::string& name, const std::string& caption, float y, UIElement*& on,
               UIElement*& off) {
    TextAt(parent, name + "Label", caption, 48.0f, {0.0f, 0.0f}, {70.0f, y}, {380.0f, 120.0f})->alignment =
        TextAlign::MiddleLeft;
    Button* button = Btn(parent, name, {1.0f, 0.0f}, {-70.0f, y + 10.0f}, {240.0f, 100.0f}, kOffColor, "");
    Image* onPicture = Box(button,
                           name == "btnSound"   ? "soundOn"
                           : name == "btnMusic" ? "musicOn"
                                                : "vibrateOn",
                           {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 100.0f}, kOnColor);
    onPicture->raycastTarget = false;
    Label(onPicture, "Text", "ON", 44.0f);
    Image* offPicture = Box(button,
                            name == "btnSound"   ? "soundOff"
                            : name == "btnMusic" ? "musicOff"
                                                 : "vibrateOff",
                            {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 100.0f}, kOffColor, false);
    offPicture->raycastTarget = false;
    Label(offPicture, "Text", "OFF", 44.0f);
    on = onPicture;
    off = offPicture;
    return button;
}

// A notice: a centred box with its text and a close button, above everything else.
inline Image* Notice(UIElement* root, const std::string& name, const std::string& textName, const std::string& closeName,
              Text*& text, Button*& close, float height) {
    Image* panel = Box(root, name, {0.5f, 0.5f}, {0.0f, -120.0f}, {780.0f, height}, kPanelColor, false);
    // Clear of the close button in the top right corner.
    text = TextAt(panel, textName, "", 50.0f, {0.5f, 0.0f}, {-40.0f, 40.0f}, {620.0f, 140.0f});
    close = CloseBtn(panel, closeName, {1.0f, 0.0f}, {-16.0f, 16.0f}, 70.0f);
    return panel;
}


} // namespace fw::hud
