#pragma once

#include <cstdint>
#include <vector>

namespace fw {

// A mono clip of signed 16-bit samples. Every sound of the game is made by the
// game itself at start-up, so this is the only clip format there is.
struct AudioClip {
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    bool empty() const { return samples.empty(); }
};

} // namespace fw
