/*
 * Checks the pause of the whole audio device on the silent device, whose time moves when a test
 * calls Advance(). The pause is kept in fw::Audio as well as in the device, so it outlives a
 * change of device and must be cleared by an engine reset. SetUp() and TearDown() both reset the
 * engine, which keeps a pause from reaching the next test.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The whole-device pause the window uses when it goes to the background, on the silent device.
class AudioPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Audio::Install();
        fw::Audio::UseDevice(nullptr);
        fw::Engine::ResetForTests();
        fw::ClipSynth synth(0.5, false);
        synth.Tone(0.0, 0.5, 440.0f, 0.5f, fw::Wave::Sine);
        fw::Audio::AddClip("pause_half_second", synth.Finish());
    }
    void TearDown() override { fw::Engine::ResetForTests(); }
    // Looks the device up on each call, as UseDevice() can replace it. The reference cast throws
    // if the device in use is not the silent one.
    fw::SilentAudioDevice& device() { return dynamic_cast<fw::SilentAudioDevice&>(fw::Audio::Device()); }
};

TEST_F(AudioPauseTest, PauseAllHoldsEveryVoiceAndResumeAllLetsGoOnlyOfThoseItHeld) {
    auto& d = device();
    fw::VoiceId music = d.Play("pause_half_second", true, 1.0f);
    fw::VoiceId shot = d.Play("pause_half_second", false, 1.0f);
    fw::VoiceId switchedOff = d.Play("pause_half_second", true, 1.0f);
    // Paused by its own call before the pause of everything, so ResumeAll() must be able to tell
    // it from the voices it held itself.
    d.Pause(switchedOff);

    fw::Audio::PauseAll();
    EXPECT_TRUE(fw::Audio::allPaused());
    EXPECT_FALSE(d.IsPlaying(music));
    EXPECT_FALSE(d.IsPlaying(shot));
    EXPECT_EQ(d.PlayingCount("pause_half_second"), 0);
    fw::VoiceId startedInBackground = d.Play("pause_half_second", false, 1.0f);
    EXPECT_NE(startedInBackground, 0u);
    EXPECT_FALSE(d.IsPlaying(startedInBackground)) << "a sound started in the background waits too";
    // Far longer than the one-shot: held voices do not run out meanwhile.
    d.Advance(3.0);

    fw::Audio::ResumeAll();
    EXPECT_FALSE(fw::Audio::allPaused());
    EXPECT_TRUE(d.IsPlaying(music));
    EXPECT_TRUE(d.IsPlaying(shot)) << "the one-shot goes on from where it stood";
    EXPECT_TRUE(d.IsPlaying(startedInBackground));
    EXPECT_FALSE(d.IsPlaying(switchedOff)) << "a track paused on its own stays paused";
    // The clip lasts 0.5 s, so 0.6 s ends the one-shot while the loop goes on. This also shows
    // that held voices do run again after the resume.
    d.Advance(0.6);
    EXPECT_FALSE(d.IsPlaying(shot));
    EXPECT_TRUE(d.IsPlaying(music));
}

TEST_F(AudioPauseTest, ADeviceChosenWhilePausedStartsHeldAndAResetLetsGo) {
    fw::Audio::PauseAll();
    // The pause was set before this device existed, so it must be handed over when the device is
    // put in place.
    fw::Audio::UseDevice(std::make_unique<fw::SilentAudioDevice>());
    EXPECT_TRUE(device().allPaused());
    fw::VoiceId v = device().Play("pause_half_second", true, 1.0f);
    EXPECT_FALSE(device().IsPlaying(v));
    fw::Engine::ResetForTests();
    EXPECT_FALSE(fw::Audio::allPaused());
    EXPECT_FALSE(device().allPaused());
    // A new play is needed because the voice from before the reset cannot be expected to go on.
    v = device().Play("pause_half_second", true, 1.0f);
    EXPECT_TRUE(device().IsPlaying(v));
}

} // namespace
