/*
 * Exercises the mixer-backed audio device through voice ids, with clips that are synthesised in
 * memory. SetUp() opens a new device for each test and loads a two-second clip and a 50 ms one.
 * Mixing runs in real time, so tests that depend on a clip's end wait on the wall clock. The ids
 * stand for single plays, not for channels, and 0 means that no voice was started.
 */
#include "engine/audio/ClipSynth.h"
#include "engine/audio/MixerAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// SDL2_mixer on SDL's dummy driver: real mixing with no sound card, so these run anywhere.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it must be set before the device is
        // opened. The 1 overwrites a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        device = fw::OpenMixerAudioDevice(whyNot);
        ASSERT_NE(device, nullptr) << whyNot;
        device->LoadClip("long", Clip(2.0));
        device->LoadClip("blip", Clip(0.05));
    }
    static fw::AudioClip Clip(double seconds) {
        fw::ClipSynth synth(seconds, false);
        synth.Tone(0.0, seconds, 330.0f, 0.5f, fw::Wave::Triangle);
        return synth.Finish();
    }
    std::unique_ptr<fw::AudioDevice> device;
};

TEST_F(AudioMixerTest, AVoicePausesResumesAndStops) {
    fw::VoiceId voice = device->Play("long", true, 0.5f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Pause(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Resume(voice);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_F(AudioMixerTest, AnUnknownClipGivesNoVoice) {
    EXPECT_FALSE(device->HasClip("missing"));
    EXPECT_EQ(device->Play("missing", false, 1.0f), 0u);
    EXPECT_FALSE(device->IsPlaying(0));
}

TEST_F(AudioMixerTest, AOneShotEndsOnItsOwn) {
    fw::VoiceId voice = device->Play("blip", false, 1.0f);
    ASSERT_NE(voice, 0u);
    // Polls every 10 ms and gives up after 200 rounds, about 2 s. A 50 ms clip normally leaves the
    // loop early, and a stuck voice fails the test without hanging it.
    for (int i = 0; i < 200 && device->IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST_F(AudioMixerTest, AVoiceWhoseChannelWasTakenAgainStaysStopped) {
    std::vector<fw::VoiceId> voices;
    // Plays until the device returns 0, which means that all channels are busy. The clips loop, so
    // none of them ends and frees a channel by itself.
    for (fw::VoiceId v = device->Play("long", true, 0.2f); v != 0; v = device->Play("long", true, 0.2f)) voices.push_back(v);
    ASSERT_FALSE(voices.empty());
    fw::VoiceId old = voices.front();
    device->Stop(old);
    // Stopping the first voice freed the one channel there is, so this play must take it. The old
    // id then has to stay dead, and pausing it must not reach the new voice.
    fw::VoiceId reused = device->Play("blip", true, 0.2f);
    ASSERT_NE(reused, 0u);
    EXPECT_TRUE(device->IsPlaying(reused));
    EXPECT_FALSE(device->IsPlaying(old));
    device->Pause(old);
    EXPECT_TRUE(device->IsPlaying(reused));
    device->StopAll();
    EXPECT_FALSE(device->IsPlaying(reused));
}

} // namespace

namespace {

TEST_F(AudioMixerTest, PauseAllHoldsEveryChannelAndResumeAllOnlyThoseItHeld) {
    fw::VoiceId music = device->Play("long", true, 0.5f);
    // This one-shot lasts 50 ms of real time, so PauseAll() has to follow without delay or it
    // could end before it is held.
    fw::VoiceId blip = device->Play("blip", false, 1.0f);
    fw::VoiceId switchedOff = device->Play("long", true, 0.5f);
    device->Pause(switchedOff);
    device->PauseAll();
    EXPECT_TRUE(device->allPaused());
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_FALSE(device->IsPlaying(blip));
    fw::VoiceId meanwhile = device->Play("long", true, 0.5f);
    ASSERT_NE(meanwhile, 0u);
    EXPECT_FALSE(device->IsPlaying(meanwhile)) << "started in the background, it waits";
    // Several times the blip's length: a held channel does not play it out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device->ResumeAll();
    EXPECT_FALSE(device->allPaused());
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(blip));
    EXPECT_TRUE(device->IsPlaying(meanwhile));
    EXPECT_FALSE(device->IsPlaying(switchedOff)) << "paused on its own, it stays paused";
    device->Resume(switchedOff);
    EXPECT_TRUE(device->IsPlaying(switchedOff));
}

} // namespace
