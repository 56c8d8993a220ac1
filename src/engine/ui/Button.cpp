/*
 * Refuses a click on a hidden or disabled button before invoking onClick.
 */
#include "engine/ui/Button.h"

namespace fw {

bool Button::Click() {
    if (!interactable || !IsShown())
        return false;
    onClick.Invoke();
    return true;
}

} // namespace fw
