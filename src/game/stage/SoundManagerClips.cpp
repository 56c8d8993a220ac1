#include "game/stage/SoundManagerClips.h"

#include "engine/audio/Audio.h"
#include "engine/audio/ClipSynth.h"

#include <array>

namespace fw {
namespace {

using M = ClipSynth;

constexpr Envelope kPad{0.3f, 0.4f, 0.7f, 0.4f};
constexpr Envelope kPluck{0.004f, 0.15f, 0.3f, 0.05f};
constexpr Envelope kHit{0.001f, 0.05f, 0.0f, 0.01f};
constexpr Envelope kBell{0.002f, 0.3f, 0.25f, 0.15f};
constexpr Envelope kBrass{0.02f, 0.1f, 0.8f, 0.08f};

void Kick(ClipSynth& s, double at, float gain = 0.9f) {
    s.Tone(at, 0.18, 130.0f, gain, Wave::Sine, {0.001f, 0.15f, 0.0f, 0.02f}, 40.0f);
}
void Snare(ClipSynth& s, double at, float gain = 0.4f) {
    s.Noise(at, 0.16, gain, 0.2f, {0.001f, 0.12f, 0.0f, 0.02f});
    s.Tone(at, 0.08, 220.0f, gain * 0.5f, Wave::Triangle, kHit, 160.0f);
}
void Hat(ClipSynth& s, double at, float gain = 0.12f) { s.Noise(at, 0.04, gain, 0.0f, kHit); }

// Root notes and triads as MIDI numbers.
struct Chord {
    int root;
    std::array<int, 3> notes;
};

// Between stages: an unhurried four-chord loop, pad, bass and a soft arpeggio.
AudioClip BeforePlay() {
    constexpr double bar = 2.4;
    constexpr std::array<Chord, 4> chords{{{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}}};
    ClipSynth s(bar * chords.size(), true, 11);
    for (size_t c = 0; c < chords.size(); ++c) {
        double t0 = bar * static_cast<double>(c);
        for (int n : chords[c].notes) s.Tone(t0, bar, M::Midi(n), 0.12f, Wave::Triangle, kPad);
        for (int beat = 0; beat < 4; ++beat)
            s.Tone(t0 + beat * bar / 4, bar / 4, M::Midi(chords[c].root), 0.3f, Wave::Sine, kPluck);
        for (int step = 0; step < 8; ++step) {
            int n = chords[c].notes[static_cast<size_t>(step % 3)] + (step >= 4 ? 12 : 0);
            s.Tone(t0 + step * bar / 8, bar / 8, M::Midi(n), 0.14f, Wave::Sine, kBell);
        }
    }
    return s.Finish(0.7f);
}

// A stage in play: driving eighth-note bass, kick and snare, a short lead figure.
AudioClip InStage() {
    constexpr double beat = 0.4;
    constexpr std::array<Chord, 4> chords{{{45, {69, 72, 76}}, {41, {69, 72, 77}}, {48, {67, 72, 76}}, {43, {67, 71, 74}}}};
    ClipSynth s(beat * 4 * chords.size(), true, 23);
    for (size_t c = 0; c < chords.size(); ++c) {
        double t0 = beat * 4 * static_cast<double>(c);
        for (int e = 0; e < 8; ++e)
            s.Tone(t0 + e * beat / 2, beat / 2, M::Midi(chords[c].root + (e % 2 ? 12 : 0)), 0.25f, Wave::Square, kPluck);
        for (int b = 0; b < 4; ++b) {
            Kick(s, t0 + b * beat);
            if (b % 2) Snare(s, t0 + b * beat);
            Hat(s, t0 + b * beat + beat / 2);
        }
        const auto& n = chords[c].notes;
        s.Tone(t0, beat, M::Midi(n[2]), 0.16f, Wave::Triangle, kBrass);
        s.Tone(t0 + beat * 1.5, beat / 2, M::Midi(n[1]), 0.16f, Wave::Triangle, kBrass);
        s.Tone(t0 + beat * 2, beat * 2, M::Midi(n[0]), 0.16f, Wave::Triangle, kBrass);
    }
    return s.Finish(0.75f);
}

// Boss stages and the two extra modes: faster, darker, a chromatic saw bass and stabs.
AudioClip Boss() {
    constexpr double beat = 0.36;
    constexpr std::array<int, 8> bass{40, 40, 41, 40, 43, 40, 41, 39};
    ClipSynth s(beat * 16, true, 37);
    for (int b = 0; b < 16; ++b) {
        double t = b * beat;
        Kick(s, t, 1.0f);
        if (b % 4 == 2) Snare(s, t, 0.5f);
        Hat(s, t + beat / 2, 0.15f);
        s.Tone(t, beat, M::Midi(bass[static_cast<size_t>(b % 8)]), 0.3f, Wave::Saw, kPluck);
        s.Tone(t + beat / 2, beat / 2, M::Midi(bass[static_cast<size_t>(b % 8)] + 12), 0.2f, Wave::Saw, kPluck);
    }
    for (int bar = 0; bar < 4; ++bar)
        for (int n : {64, 67, 70}) s.Tone(bar * beat * 4, beat, M::Midi(n + (bar == 3 ? 1 : 0)), 0.12f, Wave::Square, kHit);
    return s.Finish(0.8f);
}

// The start of a stage: a rising sweep over a drum roll into one hit.
AudioClip Intro() {
    ClipSynth s(1.8, false, 41);
    s.Noise(0.0, 1.2, 0.25f, 0.6f, {1.0f, 0.1f, 1.0f, 0.05f});
    s.Tone(0.0, 1.2, 110.0f, 0.2f, Wave::Saw, {1.0f, 0.1f, 1.0f, 0.05f}, 440.0f);
    for (int i = 0; i < 8; ++i) Snare(s, 0.6 + i * 0.075, 0.2f + 0.04f * static_cast<float>(i));
    Kick(s, 1.2, 1.0f);
    for (int n : {57, 64, 69}) s.Tone(1.2, 0.6, M::Midi(n), 0.25f, Wave::Square, {0.005f, 0.2f, 0.5f, 0.2f});
    return s.Finish(0.85f);
}

// A stage or mode won: a bright four-note fanfare and a held chord.
AudioClip Complete() {
    ClipSynth s(1.8, false, 53);
    constexpr std::array<int, 4> run{60, 64, 67, 72};
    for (size_t i = 0; i < run.size(); ++i) s.Tone(0.12 * static_cast<double>(i), 0.14, M::Midi(run[i]), 0.3f, Wave::Square, kBrass);
    for (int n : {60, 64, 67, 72}) s.Tone(0.5, 1.3, M::Midi(n), 0.18f, Wave::Square, {0.01f, 0.3f, 0.6f, 0.5f});
    Kick(s, 0.5);
    return s.Finish(0.85f);
}

// The world-complete panel: a shimmering major arpeggio with high sparkles.
AudioClip CompletePanel() {
    ClipSynth s(2.2, false, 67);
    constexpr std::array<int, 8> run{65, 69, 72, 77, 81, 84, 89, 93};
    for (size_t i = 0; i < run.size(); ++i)
        s.Tone(0.09 * static_cast<double>(i), 1.4, M::Midi(run[i]), 0.16f, Wave::Sine, kBell);
    for (int i = 0; i < 6; ++i) s.Tone(0.9 + 0.15 * i, 0.3, M::Midi(96 + (i % 3) * 2), 0.08f, Wave::Sine, kBell);
    for (int n : {53, 60, 65}) s.Tone(0.0, 2.2, M::Midi(n), 0.12f, Wave::Triangle, kPad);
    return s.Finish(0.8f);
}

// A purchase or upgrade: two rising chimes.
AudioClip BuyComplete() {
    ClipSynth s(0.5, false, 71);
    s.Tone(0.0, 0.25, M::Midi(88), 0.4f, Wave::Sine, kBell);
    s.Tone(0.09, 0.4, M::Midi(95), 0.4f, Wave::Sine, kBell);
    return s.Finish(0.8f);
}

// A weapon equipped: a metallic rack, click then a low-high clank.
AudioClip Equip() {
    ClipSynth s(0.4, false, 83);
    s.Noise(0.0, 0.03, 0.6f, 0.0f, kHit);
    s.Tone(0.04, 0.08, 330.0f, 0.35f, Wave::Square, kHit, 250.0f);
    s.Noise(0.14, 0.05, 0.5f, 0.1f, kHit);
    s.Tone(0.15, 0.2, 660.0f, 0.3f, Wave::Square, kPluck, 520.0f);
    return s.Finish(0.8f);
}

// A skin equipped: a cloth whoosh into a sparkle.
AudioClip EquipSkin() {
    ClipSynth s(0.6, false, 97);
    s.Noise(0.0, 0.35, 0.5f, 0.85f, {0.15f, 0.1f, 0.6f, 0.1f});
    s.Tone(0.3, 0.3, M::Midi(84), 0.25f, Wave::Sine, kBell);
    s.Tone(0.36, 0.24, M::Midi(91), 0.25f, Wave::Sine, kBell);
    return s.Finish(0.8f);
}

// A coin token arriving: the classic two-step ding, short enough to repeat quickly.
AudioClip CoinAdd() {
    ClipSynth s(0.18, false, 101);
    s.Tone(0.0, 0.05, M::Midi(83), 0.4f, Wave::Square, kHit);
    s.Tone(0.05, 0.13, M::Midi(88), 0.4f, Wave::Square, {0.001f, 0.08f, 0.3f, 0.04f});
    return s.Finish(0.7f);
}

// Coins pouring into an upgrade spot: a loop of quick, slightly varied ticks.
AudioClip CoinMoveBase() {
    ClipSynth s(0.48, true, 113);
    constexpr std::array<int, 4> ticks{91, 88, 93, 89};
    for (size_t i = 0; i < ticks.size(); ++i) s.Tone(0.12 * static_cast<double>(i), 0.07, M::Midi(ticks[i]), 0.3f, Wave::Triangle, kHit);
    return s.Finish(0.6f);
}

// A door rebuilt: three hammer knocks on wood.
AudioClip RepairDoor() {
    ClipSynth s(0.75, false, 127);
    for (int i = 0; i < 3; ++i) {
        double t = 0.22 * i;
        s.Noise(t, 0.06, 0.6f, 0.5f, kHit);
        s.Tone(t, 0.12, 190.0f - 15.0f * static_cast<float>(i), 0.6f, Wave::Sine, {0.001f, 0.1f, 0.0f, 0.01f}, 120.0f);
    }
    return s.Finish(0.85f);
}

// The lightning weapon: a crackling loop over a low electric hum.
AudioClip BulletThunder() {
    ClipSynth s(1.0, true, 131);
    s.Tone(0.0, 1.0, 60.0f, 0.15f, Wave::Saw, {0.0f, 0.0f, 1.0f, 0.0f});
    s.Tone(0.0, 1.0, 120.0f, 0.08f, Wave::Square, {0.0f, 0.0f, 1.0f, 0.0f});
    constexpr std::array<double, 9> cracks{0.0, 0.07, 0.19, 0.26, 0.41, 0.55, 0.62, 0.78, 0.9};
    for (size_t i = 0; i < cracks.size(); ++i)
        s.Noise(cracks[i], 0.04 + 0.01 * static_cast<double>(i % 3), 0.5f, 0.0f, kHit);
    return s.Finish(0.7f);
}

// A shot leaving the barrel: a sharp crack of bright noise over a low thump. Shots
// come many a second, so it is over in a tenth of one.
AudioClip BulletMuzzle() {
    ClipSynth s(0.12, false, 137);
    s.Noise(0.0, 0.05, 0.7f, 0.0f, {0.0005f, 0.03f, 0.0f, 0.01f});
    s.Noise(0.0, 0.1, 0.35f, 0.7f, {0.001f, 0.06f, 0.0f, 0.02f});
    s.Tone(0.0, 0.08, 150.0f, 0.5f, Wave::Sine, {0.001f, 0.06f, 0.0f, 0.01f}, 60.0f);
    return s.Finish(0.75f);
}

// The shot in flight: a quick falling whistle with a breath of air.
AudioClip BulletFly() {
    ClipSynth s(0.16, false, 139);
    s.Tone(0.0, 0.15, 1800.0f, 0.12f, Wave::Triangle, {0.01f, 0.1f, 0.2f, 0.03f}, 900.0f);
    s.Noise(0.0, 0.15, 0.15f, 0.4f, {0.02f, 0.08f, 0.3f, 0.04f});
    return s.Finish(0.4f);
}

// A shot striking: a dull knock and a short scatter of grit.
AudioClip BulletImpact() {
    ClipSynth s(0.14, false, 149);
    s.Tone(0.0, 0.1, 220.0f, 0.6f, Wave::Sine, {0.001f, 0.07f, 0.0f, 0.01f}, 90.0f);
    s.Noise(0.0, 0.04, 0.5f, 0.3f, kHit);
    s.Noise(0.03, 0.09, 0.2f, 0.0f, {0.001f, 0.05f, 0.0f, 0.02f});
    return s.Finish(0.6f);
}

} // namespace

void AddSoundManagerClips() {
    Audio::AddClip("beforePlaySound", BeforePlay());
    Audio::AddClip("introSound", Intro());
    Audio::AddClip("playSound", InStage());
    Audio::AddClip("playBossSound", Boss());
    Audio::AddClip("completeSound", Complete());
    Audio::AddClip("showCompletePanelSound", CompletePanel());
    Audio::AddClip("buyCompleteSound", BuyComplete());
    Audio::AddClip("equipSound", Equip());
    Audio::AddClip("equipSkinSound", EquipSkin());
    Audio::AddClip("coinAddSound", CoinAdd());
    Audio::AddClip("coinMoveBaseSound", CoinMoveBase());
    Audio::AddClip("repairDoorSound", RepairDoor());
    Audio::AddClip("bulletThunderSound", BulletThunder());
    // Played as one-shots by name: no source of their own.
    Audio::AddClip("bulletMuzzle", BulletMuzzle());
    Audio::AddClip("bulletFly", BulletFly());
    Audio::AddClip("bulletImpact", BulletImpact());
}

} // namespace fw
