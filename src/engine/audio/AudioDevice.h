#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace fw {

// A voice is one play of a clip. Id 0 is never a voice, so a source that has not
// played holds 0 and every call on it is harmless.
using VoiceId = uint64_t;

// Where sound goes: the speakers through SDL2_mixer, or nowhere for headless runs
// and tests. A voice id that has finished or was cut off stays safe to use and
// simply answers "not playing".
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* name() const = 0;
    // A later clip of the same name replaces the earlier one and cuts its voices.
    virtual void LoadClip(const std::string& clipName, const AudioClip& clip) = 0;
    virtual bool HasClip(const std::string& clipName) const = 0;
    // 0 when the clip is unknown or no voice is free. Volume 0 to 1.
    virtual VoiceId Play(const std::string& clipName, bool loop, float volume) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Sounding now: started, not paused (on its own or with all), not finished, not stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // The game went to the background: every voice, music included, holds where it
    // is, and voices started meanwhile wait too. ResumeAll lets go of exactly what
    // PauseAll held, so a voice paused on its own (a track switched off) stays paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool allPaused() const = 0;
    // Real time passing; a device that plays on its own clock ignores it.
    virtual void Advance(double /*seconds*/) {}
};

} // namespace fw
