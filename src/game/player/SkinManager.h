#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

#include <vector>

namespace fw {

class GameObject;
class GunController;
class MeshRenderer;
class PlayerController;
class PlayerManager;

// The equipped skin: which model (or material variant of model 0) the
// character wears, and the numbers the skin adds to health, speed, damage and
// fire rate.
class SkinManager : public Component {
public:
    inline static SkinManager* ins = nullptr;

    // Skin models 0 to 7 under the character; index = skin id.
    std::vector<GameObject*> listNewSKin;
    // Material variants of model 0; index = skin id - 8.
    std::vector<MaterialRef> listMatSkin;
    MeshRenderer* skinnedMeshRenderer = nullptr;
    PlayerManager* _playerManager = nullptr;
    PlayerController* _playerController = nullptr;
    GunController* _gunController = nullptr;

    // The equipped skin's row: health points and walking-speed percentage on
    // top of what the power levels give.
    float healthBonus = 0.0f;
    float speedBonus = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Equips skin `id`; an id with neither a model nor a material wears skin 0.
    void CheckSkin(int id);
    // Applies the skin's numbers once its table row (and the equipped gun's) has arrived.
    void UpdateStats(int idSkin);
    // Whether `id` names a model (0 to 7) or a material variant (8 and up) that exists.
    bool HasSkin(int id) const;

private:
    Routine UpdateStatsCor(int idSkin);

    MaterialRef defaultMaterial_;
    RoutineHandle statsCor_;
};

} // namespace fw
