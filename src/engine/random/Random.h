#pragma once

#include <array>
#include <cstdint>

namespace fw {

// The one random source of all game code. The generator and every mapping to
// a range are our own, so a seed replays the same game on any compiler and
// standard library. Until InitState is called the source starts from seed 0.
class Random {
public:
    using State = std::array<uint64_t, 4>;

    static void InitState(uint64_t seed);

    // An int from minInclusive up to but not including maxExclusive; minInclusive
    // when the range is empty. With the bounds reversed the result lies in
    // (maxExclusive, minInclusive], so swapping the arguments never breaks a caller.
    static int Range(int minInclusive, int maxExclusive);
    // A whole number from a to b, both included, in either order.
    static int RangeInclusive(int a, int b);
    // A float from a to b, both included.
    static float Range(float a, float b);
    // A float from 0 to 1, both included.
    static float value();

    // The raw 64-bit output, for code that needs its own mapping.
    static uint64_t NextBits();

    // Saving and restoring lets a tool replay from the middle of a run.
    static State GetState();
    static void SetState(const State& state);
};

} // namespace fw
