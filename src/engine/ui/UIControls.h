#pragma once

#include <glm/glm.hpp>

namespace fw {

class Button;
class UIElement;

// Keys and a gamepad on the interface: the game marks its panels (the element that is
// on screen while the panel is open, its primary button, its close button), the
// buttons that are primary on the play field when no panel is open, and the button that
// opens its menu. The window turns its devices' presses into the calls below. Every
// action presses a real button, so a key or a pad does exactly what a tap on it does.
// Registrations hold their elements weakly: they end with the elements' tree.
class UIControls {
public:
    static void RegisterPanel(UIElement* panel, Button* primary, Button* close);
    // Tried in the order given while no panel is open; the first one shown and interactable is pressed.
    static void AddFieldPrimary(Button* button);
    static void SetMenuButton(Button* button);

    // The shown registered panel drawn last (over the others), or null.
    static UIElement* TopmostPanel();
    // The button Enter presses: the topmost panel's primary, or with no panel open the
    // first field primary that can be pressed; null when there is none.
    static Button* PrimaryButton();

    // Enter or Space: presses the primary button. Returns whether a listener ran.
    static bool PressPrimary();
    // Esc: closes the topmost panel through its close button, or presses the menu button
    // when no panel is open.
    static bool Back();
    // A pad's B: closes the topmost panel; nothing happens without one.
    static bool ClosePanel();
    // A pad's Start: presses the menu button unless a panel is already open.
    static bool OpenMenu();

    // The focus a pad moves: a button of the topmost panel, or of the whole interface
    // when no panel is open. Null until the pad moves it, or once it is gone, hidden or
    // outside the topmost panel.
    static Button* Focused();
    // Moves the focus to the nearest pressable button in that screen direction (y down);
    // with no focus yet it goes to the primary button, or the first one.
    static void MoveFocus(glm::vec2 direction);
    // A pad's A: presses the focused button, or the primary one while nothing has the focus.
    static bool PressFocused();
    // A touch or click drops the focus: the ring belongs to the pad.
    static void ClearFocus();

    static void Reset();
};

} // namespace fw
