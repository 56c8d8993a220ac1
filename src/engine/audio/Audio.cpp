/*
 * Keeps the process's one audio device, a copy of every added clip and the wanted pause state in a
 * single function-local state. UseDevice plays the clips and the pause state into a new device,
 * while voices are not carried over. Install ties the device to the engine's frame and reset
 * hooks.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <map>

namespace fw {
namespace {

struct State {
    std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    std::map<std::string, AudioClip> clips;
    bool paused = false;
};

State& St() {
    static State s;
    return s;
}

} // namespace

AudioDevice& Audio::Device() { return *St().device; }

void Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
    auto& s = St();
    // The old device closes first: two SDL2_mixer devices cannot be open at once.
    s.device.reset();
    s.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    for (auto& [name, clip] : s.clips) s.device->LoadClip(name, clip);
    if (s.paused) s.device->PauseAll();
}

void Audio::PauseAll() {
    St().paused = true;
    Device().PauseAll();
}

void Audio::ResumeAll() {
    St().paused = false;
    Device().ResumeAll();
}

bool Audio::allPaused() { return St().paused; }

bool Audio::UseSpeakers() {
    std::string whyNot;
    auto device = OpenMixerAudioDevice(whyNot);
    if (!device) {
        Log::Warn("audio: no sound device (" + whyNot + "); playing silently");
        return false;
    }
    UseDevice(std::move(device));
    return true;
}

void Audio::AddClip(const std::string& clipName, AudioClip clip) {
    auto& s = St();
    // The device must read the clip before the next line moves its samples away.
    s.device->LoadClip(clipName, clip);
    s.clips[clipName] = std::move(clip);
}

const AudioClip* Audio::FindClip(const std::string& clipName) {
    auto& clips = St().clips;
    auto it = clips.find(clipName);
    // The pointer leads into the map, whose entries stay put when others are added; adding the
    // same name again changes the clip behind it.
    return it == clips.end() ? nullptr : &it->second;
}

void Audio::Install() {
    static bool installed = false;
    // Hooks added twice would advance the device twice per frame.
    if (installed) return;
    installed = true;
    Engine::Hooks hooks;
    hooks.beginFrame = [](double realDelta) { Device().Advance(realDelta); };
    hooks.reset = [] {
        // Voices are cut before the pause is lifted, so held ones do not start up again for a
        // moment.
        Device().StopAll();
        ResumeAll();
    };
    Engine::AddHooks(std::move(hooks));
}

} // namespace fw
