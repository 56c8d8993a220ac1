#include "engine/random/Random.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace fw {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random::State Seeded(uint64_t seed) {
    Random::State s;
    for (auto& word : s) word = SplitMix(seed);
    return s;
}

Random::State& S() {
    static Random::State state = Seeded(0);
    return state;
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// A uniform value in [0, span) without the bias of a plain modulo.
uint64_t Below(uint64_t span) {
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
    uint64_t bits;
    do bits = Random::NextBits();
    while (bits >= limit);
    return bits % span;
}

// Spans are computed in 64 bits so that the full int range does not overflow.
int FromSpan(int64_t low, int64_t span) { return static_cast<int>(low + static_cast<int64_t>(Below(span))); }

} // namespace

void Random::InitState(uint64_t seed) { S() = Seeded(seed); }

uint64_t Random::NextBits() {
    // xoshiro256**
    auto& s = S();
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive)
        return FromSpan(minInclusive, static_cast<int64_t>(maxExclusive) - minInclusive);
    return FromSpan(static_cast<int64_t>(maxExclusive) + 1, static_cast<int64_t>(minInclusive) - maxExclusive);
}

int Random::RangeInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    return FromSpan(a, static_cast<int64_t>(b) - a + 1);
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 lets both 0 and 1 come out.
    constexpr float kMax = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(NextBits() >> 40) / kMax;
}

float Random::Range(float a, float b) {
    float u = value();
    if (u >= 1.0f) return b;
    // Rounding of the product must not push the result past either bound.
    return std::clamp(a + (b - a) * u, std::min(a, b), std::max(a, b));
}

Random::State Random::GetState() { return S(); }

void Random::SetState(const State& state) { S() = state; }

} // namespace fw
