/*
 * Plays clips through SDL2_mixer, handing out voice ids that are never reused on top of mixer
 * channels that are. Clips are wrapped as in-memory WAV data and kept as mixer chunks by name.
 * Each call on a voice first goes through ChannelOf, so an id whose sound is over touches nothing.
 * Pausing everything records which channels were sounding, so that resuming restarts just those.
 * OpenMixerAudioDevice must bring up SDL audio and the mixer before the device object exists,
 * since its destructor shuts both down.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace fw {
namespace {

// Sizes held_ as well as the mixer's channel pool, so a channel number can index held_ directly.
constexpr int kChannels = 32;

// WAV numbers are little-endian: 0x1234 is written as 34 12, whatever the host's byte order.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The clip as a WAV file in memory: the mixer then converts it to whatever rate
// and channel layout the device was opened with.
std::vector<uint8_t> WavOf(const AudioClip& clip) {
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data. A clip of 22050 samples has 44100 data bytes and 44136 here.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: one 16-bit mono sample takes 2 bytes, so 22050 Hz gives 44100.
    Put32(out, static_cast<uint32_t>(clip.sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

class MixerAudioDevice : public AudioDevice {
public:
    ~MixerAudioDevice() override {
        // Order matters: playback stops before the chunks are freed, the chunks go while the mixer
        // is still open, and the SDL subsystem is released last.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL2_mixer"; }

    void LoadClip(const std::string& clipName, const AudioClip& clip) override {
        if (clip.empty()) return;
        std::vector<uint8_t> wav = WavOf(clip);
        // The final 1 makes the mixer close the memory reader itself. The chunk gets its own
        // sample buffer, so wav is needed just for this call.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        // The old chunk is replaced only after the new one has loaded, so a failure here leaves
        // the earlier clip playable.
        if (!chunk) return;
        if (auto it = chunks_.find(clipName); it != chunks_.end()) {
            // Freeing a chunk halts the channels that play it, so no voice reads freed memory.
            Mix_FreeChunk(it->second);
            it->second = chunk;
        } else {
            chunks_[clipName] = chunk;
        }
    }

    bool HasClip(const std::string& clipName) const override { return chunks_.count(clipName) > 0; }

    VoiceId Play(const std::string& clipName, bool loop, float volume) override {
        auto it = chunks_.find(clipName);
        if (it == chunks_.end()) return 0;
        // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0
        // plays once.
        int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;
        Mix_Volume(channel, ToMixer(volume));
        // A voice started during a general pause is stopped at once and marked held, so ResumeAll
        // sets it going.
        if (allPaused_) {
            Mix_Pause(channel);
            held_[static_cast<size_t>(channel)] = true;
        }
        VoiceId id = ++lastVoice_;
        // A channel plays one voice at a time; the voice it played before is over.
        std::erase_if(voices_, [channel](const auto& v) { return v.second.channel == channel; });
        voices_[id] = Voice{channel, it->second};
        return id;
    }

    void Pause(VoiceId voice) override {
        int c = ChannelOf(voice);
        if (c < 0) return;
        Mix_Pause(c);
        // Paused on its own, the voice must no longer be among those that ResumeAll restarts.
        held_[static_cast<size_t>(c)] = false;
    }
    void Resume(VoiceId voice) override {
        int c = ChannelOf(voice);
        if (c < 0) return;
        // While all is paused the voice only joins those that go on with ResumeAll.
        if (allPaused_)
            held_[static_cast<size_t>(c)] = true;
        else
            Mix_Resume(c);
    }
    void PauseAll() override {
        // A second pass would find the channels already paused and record none as held, so
        // ResumeAll would restart nothing.
        if (allPaused_) return;
        allPaused_ = true;
        for (int c = 0; c < kChannels; ++c) {
            // A channel that was already paused on its own is not marked, and so stays paused
            // after ResumeAll.
            bool sounding = Mix_Playing(c) && !Mix_Paused(c);
            held_[static_cast<size_t>(c)] = sounding;
            if (sounding) Mix_Pause(c);
        }
        Mix_PauseMusic();
    }
    void ResumeAll() override {
        if (!allPaused_) return;
        allPaused_ = false;
        for (int c = 0; c < kChannels; ++c)
            if (held_[static_cast<size_t>(c)]) Mix_Resume(c);
        held_.fill(false);
        Mix_ResumeMusic();
    }
    bool allPaused() const override { return allPaused_; }
    void Stop(VoiceId voice) override {
        if (int c = ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
        voices_.erase(voice);
    }
    void StopAll() override {
        // allPaused_ keeps its value, so voices started after this still wait for ResumeAll.
        Mix_HaltChannel(-1);
        voices_.clear();
        held_.fill(false);
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, ToMixer(volume));
    }
    bool IsPlaying(VoiceId voice) const override {
        int c = ChannelOf(voice);
        return !allPaused_ && c >= 0 && Mix_Playing(c) && !Mix_Paused(c);
    }

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    static int ToMixer(float volume) {
        // Adding 0.5 rounds to the nearest step: with a maximum of 128, volume 0.7 gives 90.1 and
        // so 90.
        return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }

    // The voice's channel while that channel still plays the voice's clip; -1 once it ended or was reused.
    int ChannelOf(VoiceId voice) const {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return -1;
        const Voice& v = it->second;
        // This cannot tell two plays of the same clip on one channel apart; Play covers that case
        // by erasing the channel's earlier voice.
        if (Mix_GetChunk(v.channel) != v.chunk || !Mix_Playing(v.channel)) return -1;
        return v.channel;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<VoiceId, Voice> voices_;
    VoiceId lastVoice_ = 0;
    // The channels PauseAll stopped, which ResumeAll starts again.
    std::array<bool, kChannels> held_{};
    bool allPaused_ = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenMixerAudioDevice(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = std::string("SDL2_mixer: ") + Mix_GetError();
        // No device object exists yet to undo the SDL start-up in its destructor, so it is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerAudioDevice>();
}

} // namespace fw
