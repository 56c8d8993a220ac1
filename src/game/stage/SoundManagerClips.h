#pragma once

namespace fw {

// Makes the clip of every sound manager source, and of the shots' one-shot sounds,
// and hands them to the audio layer.
// The game ships no sound files: each clip is written here from tones and noise.
// Cheap enough (well under a second of work) to do once at start-up.
void AddSoundManagerClips();

} // namespace fw
