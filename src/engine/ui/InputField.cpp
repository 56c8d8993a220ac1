/*
 * Holds a field's text and mirrors it into the label through Show. Focus is one pointer shared
 * through UI, so a field is focused only while UI names it. Typing and deleting go through
 * SetText, which notifies listeners only when the text really changes.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace fw {

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && text.size() > characterLimit)
        text.resize(characterLimit);
    if (text == text_)
        return;
    text_ = std::move(text);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (characterLimit > 0 && text.size() > characterLimit)
        text.resize(characterLimit);
    text_ = std::move(text);
    Show();
}

void InputField::SetTextComponent(Text* label) {
    textComponent_.Reset(label);
    Show();
}

void InputField::Show() {
    if (Text* label = textComponent_.Get())
        label->text = text_;
}

bool InputField::isFocused() const {
    return UI::FocusedField() == this;
}

void InputField::Focus() {
    if (!interactable || !IsShown() || isFocused())
        return;
    // The other field submits while it still has the focus; after the handover its Submit would
    // return early and onEndEdit would not fire.
    if (InputField* other = UI::FocusedField())
        other->Submit();
    UI::SetFocusedField(this);
}

void InputField::Type(std::string_view characters) {
    if (!isFocused())
        return;
    SetText(text_ + std::string(characters));
}

void InputField::Backspace() {
    if (!isFocused() || text_.empty())
        return;
    // Drop a whole UTF-8 character: step back over continuation bytes to its lead byte.
    size_t cut = text_.size();
    // For the bytes 61 C3 A9 the cut goes from 3 to 2, a continuation byte, then to 1, the lead
    // byte, leaving 61.
    do {
        --cut;
    } while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80);
    SetText(text_.substr(0, cut));
}

void InputField::Submit() {
    if (!isFocused())
        return;
    // Cleared before the event, so a listener that focuses another field keeps that focus.
    UI::SetFocusedField(nullptr);
    onEndEdit.Invoke(text_);
}

} // namespace fw
