/*
 * Mixes tones and noise into a float buffer, one value per sample, and turns it into a 16-bit clip
 * at the end. Tone and Noise shape each sample with Level and sum it through Add, so sounds may
 * overlap and exceed 1 freely. Finish scales the whole mix and leaves it unchanged.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

// A zero seed becomes 1 because the xor-shift generator would stay at zero forever. Negative
// seconds give an empty mix, which Add then ignores.
ClipSynth::ClipSynth(double seconds, bool loop, uint32_t noiseSeed, int sampleRate)
    : sampleRate_(sampleRate), loop_(loop), noise_(noiseSeed ? noiseSeed : 1),
      mix_(static_cast<size_t>(std::max(0.0, seconds) * sampleRate), 0.0f) {}

// Note 69 is 440 Hz and twelve notes double it: 81 gives 880, 57 gives 220.
float ClipSynth::Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// With the default envelope, t = 0.055 is halfway through the decay: 1 - 0.4 * 0.5 = 0.8. The
// release multiplies this level instead of replacing it, so a note too short to reach its sustain
// still fades out.
float ClipSynth::Level(const Envelope& e, double t, double length) const {
    double level;
    if (t < e.attack)
        level = t / std::max(1e-6, static_cast<double>(e.attack));
    else if (t < e.attack + e.decay)
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / std::max(1e-6, static_cast<double>(e.decay));
    else
        level = e.sustain;
    double untilEnd = length - t;
    if (untilEnd < e.release) level *= std::max(0.0, untilEnd / std::max(1e-6, static_cast<double>(e.release)));
    return static_cast<float>(level);
}

void ClipSynth::Add(long index, float value) {
    long n = static_cast<long>(mix_.size());
    if (n == 0) return;
    // The remainder of a negative index is negative, hence the second step: with n = 100, -5
    // becomes 95 and 105 becomes 5.
    if (loop_)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    mix_[static_cast<size_t>(index)] += value;
}

// The synth's own generator, so making sounds never moves the game's seeded random source.
float ClipSynth::NextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

void ClipSynth::Tone(double at, double length, float hz, float gain, Wave wave, Envelope envelope, float toHz) {
    long start = std::lround(at * sampleRate_);
    long count = std::lround(length * sampleRate_);
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate_;
        double f = toHz > 0.0f ? hz + (toHz - hz) * (t / length) : hz;
        // Phase is summed sample by sample so that a glide bends the pitch without a jump in the
        // wave. At 441 Hz and 22050 samples per second each step adds 0.02, a cycle of 50 samples.
        phase += f / sampleRate_;
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (wave) {
        case Wave::Sine: v = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); break;
        case Wave::Square: v = phase < 0.5 ? 0.7f : -0.7f; break;
        case Wave::Triangle: v = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase); break;
        case Wave::Saw: v = static_cast<float>(2.0 * phase - 1.0) * 0.8f; break;
        }
        Add(start + i, v * gain * Level(envelope, t, length));
    }
}

void ClipSynth::Noise(double at, double length, float gain, float smoothing, Envelope envelope) {
    long start = std::lround(at * sampleRate_);
    long count = std::lround(length * sampleRate_);
    float a = std::clamp(smoothing, 0.0f, 0.99f);
    float low = 0.0f;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate_;
        // A one-pole low-pass: at a = 0 the noise passes unchanged, and a larger a keeps more of
        // the previous value.
        low = a * low + (1.0f - a) * NextNoise();
        // Smoothing takes level away; give it back so a rumble is as loud as a hiss.
        float v = low * (1.0f + 3.0f * a);
        Add(start + i, v * gain * Level(envelope, t, length));
    }
}

AudioClip ClipSynth::Finish(float peak) const {
    AudioClip clip;
    clip.sampleRate = sampleRate_;
    float loudest = 0.0f;
    for (float v : mix_) loudest = std::max(loudest, std::abs(v));
    // A silent mix gets scale 0 instead of a division by zero. With peak 0.8 and loudest 2.0 the
    // scale is about 13106.8, so that sample becomes 26214; clamping peak to 1 keeps results
    // within 16 bits.
    float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
    clip.samples.reserve(mix_.size());
    for (float v : mix_) clip.samples.push_back(static_cast<int16_t>(std::lround(v * scale)));
    return clip;
}

} // namespace fw
