/*
 * Checks synthesised clips by looking at their raw samples: where notes land, how loud the result
 * is and whether noise can be repeated. Loudest() reduces a range of samples to its peak, so
 * silence reads as 0.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

int Loudest(const fw::AudioClip& clip, size_t from, size_t to) {
    int loudest = 0;
    // The end is cut to the clip's size, and an empty range gives 0. Widening to int first keeps
    // the absolute value of -32768 in range.
    for (size_t i = from; i < std::min(to, clip.samples.size()); ++i) loudest = std::max(loudest, std::abs(int(clip.samples[i])));
    return loudest;
}

TEST(AudioSynthTest, ALoopWrapsANoteThatRunsPastItsEndAndAOneShotCutsIt) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        fw::ClipSynth synth(1.0, loop);
        synth.Tone(0.1, 0.2, 440.0f, 0.5f, fw::Wave::Square, {0.0f, 0.0f, 1.0f, 0.0f});
        synth.Tone(0.9, 0.3, 440.0f, 0.5f, fw::Wave::Square, {0.0f, 0.0f, 1.0f, 0.0f});
        fw::AudioClip clip = synth.Finish();
        ASSERT_EQ(clip.samples.size(), 22050u);
        // 0.0 to 0.1 s is silent unless the second note wrapped round into it.
        EXPECT_EQ(Loudest(clip, 0, 2000) > 0, loop);
        EXPECT_GT(Loudest(clip, 2400, 6000), 0);
    }
}

TEST(AudioSynthTest, FinishScalesTheLoudestSampleToThePeak) {
    fw::ClipSynth synth(0.2, false);
    synth.Tone(0.0, 0.2, 220.0f, 0.01f, fw::Wave::Sine);
    fw::AudioClip clip = synth.Finish(0.5f);
    // The tone is made at 0.01 and must be raised to half of full scale, about 16383; the 2 allows
    // for rounding.
    EXPECT_NEAR(Loudest(clip, 0, clip.samples.size()), 0.5 * 32767, 2);
}

TEST(AudioSynthTest, NoiseRepeatsForOneSeedAndDiffersForAnother) {
    auto make = [](uint32_t seed) {
        fw::ClipSynth synth(0.1, false, seed);
        synth.Noise(0.0, 0.1, 0.5f, 0.0f);
        return synth.Finish().samples;
    };
    EXPECT_EQ(make(5), make(5));
    EXPECT_NE(make(5), make(6));
}

} // namespace
