#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>

namespace fw {

// Plays nothing, but keeps every voice's state on the frame clock exactly as a
// speaker would (a one-shot ends after its clip's length, a loop runs until
// stopped), so headless runs and tests see the same sound state as the window.
class SilentAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "silent"; }
    void LoadClip(const std::string& clipName, const AudioClip& clip) override;
    bool HasClip(const std::string& clipName) const override { return clips_.count(clipName) > 0; }
    VoiceId Play(const std::string& clipName, bool loop, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void StopAll() override { voices_.clear(); }
    void SetVolume(VoiceId voice, float volume) override;
    void PauseAll() override { allPaused_ = true; }
    void ResumeAll() override { allPaused_ = false; }
    bool allPaused() const override { return allPaused_; }
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double seconds) override;

    // How often each clip was started since the device was made; what a listener would have heard.
    int PlayCount(const std::string& clipName) const;
    // Voices of that clip sounding now (none while all are paused).
    int PlayingCount(const std::string& clipName) const;
    float VolumeOf(VoiceId voice) const;

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        double remaining = 0.0;
    };
    std::map<std::string, double> clips_; // name -> length in seconds
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, int> playCounts_;
    VoiceId lastVoice_ = 0;
    bool allPaused_ = false;
};

} // namespace fw
