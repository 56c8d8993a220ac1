#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <string>

namespace fw {

// A sound on an object. Like any component it is switched by its object and by
// `SetEnabled`: a source that is not active and enabled plays nothing, and one
// that goes inactive falls silent.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    // Starts each time the source becomes active and enabled.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);

    // From the start of the clip, cutting what this source played before.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId voice_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
};

} // namespace fw
