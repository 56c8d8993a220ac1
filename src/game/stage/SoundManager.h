#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class AudioSource;
class GameObject;
class Scene;

// Every music track and shared effect sound of the game, one named source each.
// The first sound manager of the run becomes `instance` and is kept across scene
// loads; a copy that a later scene brings removes itself when it wakes, so a
// reloaded scene never doubles the music.
class SoundManager : public Component {
public:
    inline static SoundManager* instance = nullptr;

    struct SourceSpec {
        const char* name;
        bool loop;
        bool music; // in listMusic: stopped together when music is switched off
        float volume;
    };
    // The named sources in the order they are made; each plays the clip of its own name.
    static std::span<const SourceSpec> Sources();

    AudioSource* beforePlaySound = nullptr;
    AudioSource* introSound = nullptr;
    AudioSource* playSound = nullptr;
    AudioSource* playBossSound = nullptr;
    AudioSource* completeSound = nullptr;
    AudioSource* showCompletePanelSound = nullptr;
    AudioSource* buyCompleteSound = nullptr;
    AudioSource* equipSound = nullptr;
    AudioSource* equipSkinSound = nullptr;
    AudioSource* coinAddSound = nullptr;
    AudioSource* coinMoveBaseSound = nullptr;
    AudioSource* repairDoorSound = nullptr;
    AudioSource* bulletThunderSound = nullptr;
    std::vector<AudioSource*> listMusic;

    // The source of that name, or null.
    AudioSource* Find(std::string_view sourceName) const;
    void StopAllMusic();

    // A "SoundManager" object for `scene`; its sources are made when it wakes as the instance.
    static GameObject* AddTo(Scene& scene);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MakeSources();
    void FillSeams();
    AudioSource* Named(const std::string& sourceName);

    std::set<std::string> unknownReported_;

    InspectRegistrations inspect_;
};

} // namespace fw
