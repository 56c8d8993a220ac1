/*
 * Counts a label up from 0 in growing steps, with a new random colour at each.
 */
#include "game/ui/CountUp.h"

#include "engine/random/Random.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace fw {

// The hue circle is cut into six sectors: h = 0.5 gives x = 3 and f = 0, so case 3 returns equal
// green and blue. The modulo brings h = 1 back to sector 0.
glm::vec4 HueColor(float h, float v) {
    float x = h * 6.0f;
    float f = x - std::floor(x);
    float q = v * (1.0f - f), t = v * f;
    switch (static_cast<int>(std::floor(x)) % 6) {
    case 0:
        return {v, t, 0.0f, 1.0f};
    case 1:
        return {q, v, 0.0f, 1.0f};
    case 2:
        return {0.0f, v, t, 1.0f};
    case 3:
        return {0.0f, q, v, 1.0f};
    case 4:
        return {t, 0.0f, v, 1.0f};
    default:
        return {v, 0.0f, q, 1.0f};
    }
}

Routine CountUpNumber(float number, Text* text, double totalSeconds) {
    if (!text)
        co_return;
    float shown = 0.0f, step = 1.0f, remainder = number;
    text->SetNumber(shown);
    double delay = number > 0.0f ? totalSeconds / number : 0.0;
    while (remainder > 0.0f) {
        // The last step is cut to what is left, so 8 shows as 1, 3, 6, 8.
        if (remainder < step)
            step = remainder;
        remainder -= step;
        shown += step;
        step += 1.0f;
        text->SetNumber(shown);
        float hue = Random::Range(0.0f, 1.0f);
        text->SetColor(HueColor(hue, Random::Range(0.5f, 1.0f)));
        co_await WaitRealtime(delay);
    }
}

} // namespace fw
