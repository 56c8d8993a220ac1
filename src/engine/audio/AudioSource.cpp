/*
 * Turns component events and calls into calls on the current audio device, remembering just the id
 * of the last voice it started. Being disabled or destroyed stops that voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

#include <algorithm>

namespace fw {

void AudioSource::SetVolume(float volume) {
    // Kept even with no voice, so the next Play starts at this level.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio::Device().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    auto& device = Audio::Device();
    // Once voice_ is overwritten, this source could no longer reach the earlier voice.
    device.Stop(voice_);
    voice_ = device.Play(clip, loop, volume_);
    paused_ = false;
}

void AudioSource::Pause() {
    if (!voice_) return;
    Audio::Device().Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    Audio::Device().Resume(voice_);
    paused_ = false;
}

void AudioSource::Stop() {
    Audio::Device().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && Audio::Device().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace fw
