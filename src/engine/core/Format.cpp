/*
 * Turns numbers into text through one template for both floating types, so each is rounded at its
 * own precision.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fw {
namespace {

template <typename T> std::string Shortest(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // -0 is a sign the player has no use for.
    if (value == 0) return "0";
    const T magnitude = std::fabs(value);
    char buf[512];
    // The bounds are cast to T, so a float is compared with the float nearest to 1e-5 and 1e-5f
    // itself still prints in fixed form.
    if (magnitude >= static_cast<T>(1e-5) && magnitude < static_cast<T>(1e15)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        if (ec == std::errc()) return std::string(buf, end);
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string text(buf, end);
    // to_chars writes a lower-case exponent mark: 2.5e-7 arrives as 2.5e-07 and leaves as 2.5E-07.
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

} // namespace

std::string FormatNumber(double value) { return Shortest(value); }
std::string FormatNumber(float value) { return Shortest(value); }
std::string FormatNumber(int value) { return std::to_string(value); }
std::string FormatNumber(int64_t value) { return std::to_string(value); }

} // namespace fw
