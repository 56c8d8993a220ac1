/*
 * Drives AudioSource components in a scene and looks at the result both through the source and
 * through the silent device below it. SetUp() installs audio, selects the silent device, empties
 * the engine and adds a half-second clip. MakeSource() creates objects that use that clip, and
 * engine frames move the playing time along. The device's counts catch voices that a source may
 * have left behind.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace {

using fw::AudioSource;

// A source of a half-second test clip on the silent device, in an empty scene.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Audio::Install();
        fw::Audio::UseDevice(nullptr);
        fw::Engine::ResetForTests();
        fw::ClipSynth synth(0.5, false);
        synth.Tone(0.0, 0.5, 440.0f, 0.5f, fw::Wave::Sine);
        fw::Audio::AddClip("test_half_second", synth.Finish());
    }
    void TearDown() override { fw::Engine::ResetForTests(); }

    // With active set to false the object starts hidden, so the caller can still change fields
    // such as playOnAwake before it is first shown.
    AudioSource* MakeSource(bool loop, bool active = true) {
        fw::GameObject* o = fw::SceneManager::GetActiveScene().CreateObject("Speaker", nullptr, active);
        auto* source = o->AddComponent<AudioSource>();
        source->clip = "test_half_second";
        source->loop = loop;
        return source;
    }
    fw::SilentAudioDevice& device() { return dynamic_cast<fw::SilentAudioDevice&>(fw::Audio::Device()); }
    // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, as the cast alone
    // would cut a product just below 36 down to 35 for 0.6 s.
    static void RunRealSeconds(double seconds) { fw::Engine::RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(AudioSourceTest, AOneShotEndsAfterItsClipAndALoopRunsUntilStopped) {
    struct Case {
        bool loop;
        double after;
        bool playing;
    };
    // The times lie on either side of the clip's 0.5 s, and 5.0 s takes the loop through ten
    // passes.
    const Case cases[] = {{false, 0.4, true}, {false, 0.6, false}, {true, 0.6, true}, {true, 5.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.after << " s");
        // Clears the objects and voices of the case before, so a loop from one case does not sound
        // on into the next.
        fw::Engine::ResetForTests();
        AudioSource* source = MakeSource(c.loop);
        source->Play();
        RunRealSeconds(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing);
    }
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheOneVoiceAndPauseHoldsIt) {
    AudioSource* source = MakeSource(true);
    source->Play();
    source->Play();
    // The device is asked because isPlaying() would be true with two voices as well.
    EXPECT_EQ(device().PlayingCount("test_half_second"), 1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device().PlayingCount("test_half_second"), 0);
}

TEST_F(AudioSourceTest, OnlyAnActiveEnabledSourceSoundsAndGoingInactiveSilencesIt) {
    AudioSource* hidden = MakeSource(true, false);
    hidden->Play();
    EXPECT_FALSE(hidden->isPlaying());

    AudioSource* disabled = MakeSource(true);
    disabled->SetEnabled(false);
    disabled->Play();
    EXPECT_FALSE(disabled->isPlaying());

    AudioSource* shown = MakeSource(true);
    shown->Play();
    shown->gameObject()->SetActive(false);
    EXPECT_FALSE(shown->isPlaying());
    // The count covers all three sources: neither refused play started a voice, and the hidden
    // object's voice was really stopped.
    EXPECT_EQ(device().PlayingCount("test_half_second"), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheObjectIsShown) {
    AudioSource* source = MakeSource(false, false);
    source->playOnAwake = true;
    for (int show = 1; show <= 2; ++show) {
        source->gameObject()->SetActive(true);
        EXPECT_TRUE(source->isPlaying());
        source->gameObject()->SetActive(false);
        // PlayCount() counts starts, including those already over, while PlayingCount() counts the
        // voices sounding now. It must go 1, then 2: one start per show, and none from hiding.
        EXPECT_EQ(device().PlayCount("test_half_second"), show);
    }
}

TEST_F(AudioSourceTest, AnEngineResetCutsEveryVoice) {
    AudioSource* source = MakeSource(true);
    source->Play();
    ASSERT_EQ(device().PlayingCount("test_half_second"), 1);
    fw::Engine::ResetForTests();
    // Only the device is asked, as the reset also empties the scene that owned the source.
    EXPECT_EQ(device().PlayingCount("test_half_second"), 0);
}

TEST_F(AudioSourceTest, ANewDeviceGetsEveryClipMadeSoFar) {
    // The clip was added in SetUp() while another device was in use, so the new one can have it
    // only if fw::Audio keeps the clips and passes them on.
    fw::Audio::UseDevice(std::make_unique<fw::SilentAudioDevice>());
    EXPECT_TRUE(fw::Audio::Device().HasClip("test_half_second"));
    AudioSource* source = MakeSource(false);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
