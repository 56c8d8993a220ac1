#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

#include <vector>

namespace fw {

class AIManager;
class GameObject;

// The allied gunner's looks: models 0 to 7, and material variants of model 0 from id 8.
class AISkinManager : public Component {
public:
    inline static AISkinManager* ins = nullptr;

    std::vector<GameObject*> listNewSKin;
    std::vector<MaterialRef> listMatSkin;
    MeshRenderer* skinnedMeshRenderer = nullptr;
    int idSKin = 0;

    // Shows skin `id`; nothing is stored.
    void CheckSkin(int id);

    void Awake() override;
    void OnDestroy() override;

    static constexpr int kModelCount = 8;
    static constexpr int kLastSkin = 12;

private:
    MaterialRef defaultMaterial_;
};

// The allied gunner's body: an enemy or a bomb walking into it costs a hit.
class AIBodyManager : public Component {
public:
    AIManager* aiManager = nullptr;
    void OnTriggerEnter(Collider* other) override;
};

class AudioSource;

// The allied gunner's own sounds.
class SoundAI : public Component {
public:
    inline static SoundAI* ins = nullptr;
    AudioSource* bulletThunderSound = nullptr;
    void Awake() override;
    void OnDestroy() override;
};

} // namespace fw
