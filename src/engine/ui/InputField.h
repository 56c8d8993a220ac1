#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace fw {

class Text;

// A one-line text field. A press focuses it; typing goes to the focused field; a
// press anywhere else, or Submit, ends the edit.
class InputField : public Image {
public:
    explicit InputField(std::string name = "") : Image(std::move(name)) {}

    bool interactable = true;
    // Shown, faded, in the text's place while the field is empty.
    std::string placeholder;
    // At most this many characters (bytes); 0 for no limit.
    size_t characterLimit = 0;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // The label that shows the field's text; it follows every change.
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* label);

    bool isFocused() const;
    void Focus();
    // Keyboard entry, on the focused field.
    void Type(std::string_view characters);
    void Backspace();
    // Ends the edit and reports the text; nothing when the field was not being edited.
    void Submit();

private:
    void Show();

    std::string text_;
    Ref<Text> textComponent_;
};

} // namespace fw
