#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace fw {

// The speakers, through SDL2_mixer. Null, with the reason in `whyNot`, when SDL
// has no audio device to give (no sound card, no sound server); the game then
// stays on the silent device.
std::unique_ptr<AudioDevice> OpenMixerAudioDevice(std::string& whyNot);

} // namespace fw
