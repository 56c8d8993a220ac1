#include "engine/view/CameraShake.h"

#include "engine/core/Time.h"

#include <cmath>

namespace fw {
namespace {

// What is left of a kick `age` seconds in: it fades fast, as a thump does.
float Strength(float amplitude, float seconds, double age) {
    if (seconds <= 0.0f || age < 0.0 || age >= seconds)
        return 0.0f;
    float left = 1.0f - static_cast<float>(age) / seconds;
    return amplitude * left * left;
}

} // namespace

void CameraShake::Kick(float amplitude, float seconds) {
    if (amplitude <= 0.0f || seconds <= 0.0f)
        return;
    if (Strength(amplitude_, seconds_, Time::time - start_) >= amplitude)
        return;
    start_ = Time::time;
    amplitude_ = amplitude;
    seconds_ = seconds;
}

glm::vec2 CameraShake::Offset(double now) {
    double age = now - start_;
    float k = Strength(amplitude_, seconds_, age);
    if (k <= 0.0f)
        return glm::vec2(0.0f);
    // Two unrelated frequencies, so the view wanders rather than swings on a line;
    // no random draw, so nothing of play's seeded sequence is spent on looks.
    auto t = static_cast<float>(age);
    return k * glm::vec2(std::sin(t * 97.0f), std::cos(t * 71.0f + 1.3f));
}

void CameraShake::Stop() {
    amplitude_ = 0.0f;
    seconds_ = 0.0f;
}

} // namespace fw
