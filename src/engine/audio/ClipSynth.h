#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace fw {

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay to the sustain level, and release at the end of the note, in
// seconds; the default is a short pluck.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.6f;
    float release = 0.05f;
};

// Writes a clip from tones and noise bursts. A looping clip wraps what runs past
// its end round to its start, so a loop has no seam.
class ClipSynth {
public:
    ClipSynth(double seconds, bool loop, uint32_t noiseSeed = 1, int sampleRate = 22050);

    // A tone at `at` seconds, gliding from `hz` to `toHz` (0: no glide) over its length.
    void Tone(double at, double length, float hz, float gain, Wave wave, Envelope envelope = {}, float toHz = 0.0f);
    // White noise, smoothed towards a rumble as `smoothing` nears 1.
    void Noise(double at, double length, float gain, float smoothing, Envelope envelope = {});

    // Scaled so the loudest sample sits at `peak` of full scale.
    AudioClip Finish(float peak = 0.8f) const;

    static float Midi(int note);

private:
    float Level(const Envelope& e, double t, double length) const;
    void Add(long index, float value);
    float NextNoise();

    int sampleRate_;
    bool loop_;
    uint32_t noise_;
    std::vector<float> mix_;
};

} // namespace fw
