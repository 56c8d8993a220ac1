#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace fw {

// The one audio device of the process and the clips the game made for it. The
// clips are kept here, not only in the device, so switching devices (silent at
// start, the speakers once a program asks for them) loses no sound.
class Audio {
public:
    // The device in use; the silent one until another is chosen.
    static AudioDevice& Device();
    // Replaces the device; every clip added so far is loaded into the new one. Null goes back to silent.
    static void UseDevice(std::unique_ptr<AudioDevice> device);
    // Opens the speakers through SDL2_mixer; false, staying silent, with the reason logged, when there are none.
    static bool UseSpeakers();

    // The whole device holds (music and sounds) until ResumeAll, as when the window
    // loses the focus; a device chosen meanwhile starts held too.
    static void PauseAll();
    static void ResumeAll();
    static bool allPaused();

    static void AddClip(const std::string& clipName, AudioClip clip);
    static const AudioClip* FindClip(const std::string& clipName);

    // Joins the frame: the silent device keeps time with real frame time, and an
    // engine reset cuts every voice so no sound leaks from one test into the next.
    static void Install();
};

} // namespace fw
