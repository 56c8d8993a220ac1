#pragma once

#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace fw {

class Text;

// Hue 0 to 1 at full saturation and the given value, as an opaque colour.
glm::vec4 HueColor(float hue, float value);

// Counts a summary number up into `text`: 0 first, then steps of 1, 2, 3, ... (the last
// cut to what remains), each shown in a random bright colour and held for
// `totalSeconds` / number of real time, so a paused game still counts.
Routine CountUpNumber(float number, Text* text, double totalSeconds);

} // namespace fw
