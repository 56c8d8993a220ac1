#pragma once

#include <cstdint>

namespace fw {

// A stateless 32-bit integer mix for looks that must vary from object to object
// and frame to frame without a draw from the seeded source (which would change
// what the game does): the same input always gives the same output.
constexpr uint32_t HashMix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace fw
