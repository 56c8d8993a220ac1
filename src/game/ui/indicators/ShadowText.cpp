/*
 * Builds the front copy once, whether Start or SetText comes first, and from then on SetText
 * writes to both texts.
 */
#include "game/ui/indicators/ShadowText.h"

namespace fw {
namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

} // namespace

void ShadowText::Start() {
    if (started_) return;
    started_ = true;
    shadow = this;
    if (!txt) txt = AddChild<Text>(name);
    txt->text = text;
    txt->fontSize = fontSize;
    txt->alignment = alignment;
    // The size divided by this is -1 whatever the size; at size 30 with Dy 15 the copy sits at
    // (-1, -2).
    Dx = -fontSize;
    txt->SetColor(isRed ? kRed : kWhite);
    txt->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    txt->sizeDelta = glm::vec2(0.0f);
    // Reference y grows downwards, so "up" is a negative offset.
    txt->anchoredPosition = {fontSize / Dx, -fontSize / Dy};
}

void ShadowText::SetText(const std::string& value) {
    Start();
    text = value;
    txt->text = value;
}

} // namespace fw
