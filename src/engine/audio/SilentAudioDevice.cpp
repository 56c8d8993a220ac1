/*
 * Simulates playback without sound: each voice is a record with the time it has left, and Advance
 * counts that down. One-shots vanish when their time runs out, while loops stay until stopped or
 * their clip is replaced. The general pause is a flag apart from each voice's own, so lifting it
 * leaves individually paused voices paused.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>

namespace fw {

void SilentAudioDevice::LoadClip(const std::string& clipName, const AudioClip& clip) {
    std::erase_if(voices_, [&](const auto& entry) { return entry.second.clip == clipName; });
    clips_[clipName] = clip.seconds();
}

VoiceId SilentAudioDevice::Play(const std::string& clipName, bool loop, float volume) {
    auto clip = clips_.find(clipName);
    if (clip == clips_.end()) return 0;
    // Ids count up from 1 and are not reused, so an old id cannot reach a newer voice.
    VoiceId id = ++lastVoice_;
    voices_[id] = Voice{clipName, loop, false, std::clamp(volume, 0.0f, 1.0f), clip->second};
    // Counts starts, not voices: stopping a voice or replacing its clip does not lower it.
    ++playCounts_[clipName];
    return id;
}

void SilentAudioDevice::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudioDevice::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return !allPaused_ && it != voices_.end() && !it->second.paused;
}

void SilentAudioDevice::Advance(double seconds) {
    // Held voices keep their place, so a one-shot cut by a focus loss finishes after it.
    if (allPaused_) return;
    // A one-second clip advanced by 0.25 is gone after the fourth call. Erasing returns the next
    // entry, so the loop never steps from a removed one.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop && !v.paused) v.remaining -= seconds;
        if (!v.loop && v.remaining <= 0.0)
            it = voices_.erase(it);
        else
            ++it;
    }
}

int SilentAudioDevice::PlayCount(const std::string& clipName) const {
    auto it = playCounts_.find(clipName);
    return it == playCounts_.end() ? 0 : it->second;
}

int SilentAudioDevice::PlayingCount(const std::string& clipName) const {
    // Matches IsPlaying, which also answers false for every voice during a general pause.
    if (allPaused_) return 0;
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const auto& entry) {
        return entry.second.clip == clipName && !entry.second.paused;
    }));
}

float SilentAudioDevice::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    // An ended or unknown voice reads as 0, the same as a voice turned down fully.
    return it == voices_.end() ? 0.0f : it->second.volume;
}

} // namespace fw
