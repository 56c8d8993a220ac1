/*
 * Formats a number through FormatNumber and stores it as the label's text.
 */
#include "engine/ui/Text.h"

#include "engine/core/Format.h"

namespace fw {

void Text::SetNumber(float value) {
    text = FormatNumber(value);
}

} // namespace fw
