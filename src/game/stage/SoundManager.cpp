#include "game/stage/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/GameSeams.h"

#include <array>

namespace fw {
namespace {

constexpr float kOneShotVolume = 0.4f;

constexpr std::array<SoundManager::SourceSpec, 13> kSources{{
    {"beforePlaySound", true, true, 0.45f},
    {"introSound", false, true, 0.6f},
    {"playSound", true, true, 0.45f},
    {"playBossSound", true, true, 0.5f},
    {"completeSound", false, false, 0.8f},
    {"showCompletePanelSound", false, false, 0.8f},
    {"buyCompleteSound", false, false, 0.8f},
    {"equipSound", false, false, 0.8f},
    {"equipSkinSound", false, false, 0.8f},
    {"coinAddSound", false, false, 0.6f},
    {"coinMoveBaseSound", true, false, 0.6f},
    {"repairDoorSound", false, false, 0.8f},
    {"bulletThunderSound", true, false, 0.5f},
}};

// The field of each source, in the order of kSources.
constexpr std::array<AudioSource* SoundManager::*, 13> kSlots{
    &SoundManager::beforePlaySound,  &SoundManager::introSound,         &SoundManager::playSound,
    &SoundManager::playBossSound,    &SoundManager::completeSound,      &SoundManager::showCompletePanelSound,
    &SoundManager::buyCompleteSound, &SoundManager::equipSound,         &SoundManager::equipSkinSound,
    &SoundManager::coinAddSound,     &SoundManager::coinMoveBaseSound,  &SoundManager::repairDoorSound,
    &SoundManager::bulletThunderSound,
};

} // namespace

std::span<const SoundManager::SourceSpec> SoundManager::Sources() { return kSources; }

GameObject* SoundManager::AddTo(Scene& scene) {
    GameObject* object = scene.CreateObject("SoundManager");
    object->AddComponent<SoundManager>();
    return object;
}

AudioSource* SoundManager::Find(std::string_view sourceName) const {
    for (size_t i = 0; i < kSources.size(); ++i)
        if (sourceName == kSources[i].name) return this->*kSlots[i];
    return nullptr;
}

void SoundManager::Awake() {
    if (instance && instance != this) {
        scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    MakeSources();
    FillSeams();
    for (const SourceSpec& spec : kSources) {
        AudioSource* source = Find(spec.name);
        inspect_.Field(std::string("SoundManager.") + spec.name, [source] { return source->isPlaying(); });
    }
}

// Kept from Start rather than Awake: the scene that built this object has then
// finished waking its objects, and moving one out of it cannot skip another.
void SoundManager::Start() {
    if (instance == this) SceneManager::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    auto& seams = GameSeams::Get();
    seams.music = nullptr;
    seams.playSound = nullptr;
    seams.coinMoveBaseSound = nullptr;
    seams.stopAllMusic = nullptr;
}

void SoundManager::MakeSources() {
    for (size_t i = 0; i < kSources.size(); ++i) {
        const SourceSpec& spec = kSources[i];
        GameObject* child = scene()->CreateObject(spec.name, gameObject());
        auto* source = child->AddComponent<AudioSource>();
        source->clip = spec.name;
        source->loop = spec.loop;
        source->SetVolume(spec.volume);
        this->*kSlots[i] = source;
        if (spec.music) listMusic.push_back(source);
    }
}

// Asked for by a caller but not a source: said once per name, so a loop asking every frame does not flood the log.
AudioSource* SoundManager::Named(const std::string& sourceName) {
    AudioSource* source = Find(sourceName);
    if (!source && unknownReported_.insert(sourceName).second)
        Log::Warn("SoundManager: there is no sound named '" + sourceName + "'");
    return source;
}

void SoundManager::StopAllMusic() {
    for (AudioSource* source : listMusic) source->Stop();
}

void SoundManager::FillSeams() {
    auto& seams = GameSeams::Get();
    seams.music = [](const std::string& track, bool play) {
        AudioSource* source = instance ? instance->Named(track) : nullptr;
        if (source) play ? source->Play() : source->Pause();
    };
    // A clip with no source of its own (the shots' sounds) plays as a one-shot that
    // may overlap itself, as a burst of fire should.
    seams.playSound = [](const std::string& clip) {
        if (!instance) return;
        if (AudioSource* source = instance->Find(clip)) {
            source->Play();
        } else if (Audio::Device().HasClip(clip)) {
            Audio::Device().Play(clip, false, kOneShotVolume);
        } else {
            instance->Named(clip);
        }
    };
    seams.coinMoveBaseSound = [](bool play) {
        if (!instance) return;
        play ? instance->coinMoveBaseSound->Play() : instance->coinMoveBaseSound->Stop();
    };
    seams.stopAllMusic = [] {
        if (instance) instance->StopAllMusic();
    };
}

} // namespace fw
