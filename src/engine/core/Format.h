#pragma once

#include <cstdint>
#include <string>

namespace fw {

// The game's default number text: the shortest digits that read back as the same
// value, no group separators, no trailing zeros, no exponent for the amounts a
// player sees (1500 -> "1500", 12.5 -> "12.5", 0.1f -> "0.1"). Only magnitudes of
// 1e15 and above, or below 1e-5, switch to exponent form ("1E+15", "1E-06").
// Non-finite values print as "NaN", "Infinity" and "-Infinity".
//
// The float overload matters: a float widened to double would print as
// 0.10000000149011612.
std::string FormatNumber(double value);
std::string FormatNumber(float value);
std::string FormatNumber(int value);
std::string FormatNumber(int64_t value);

} // namespace fw
