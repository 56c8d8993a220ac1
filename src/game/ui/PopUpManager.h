#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace fw {

class GameObject;

// The taps on the world-space buttons of the build and weapon panels: a ray
// from the main camera through the pointer, on the buttons' layer only, at
// most one tap a second. The panels' drawn buttons let the pointer through,
// so this is their only way in.
class PopUpManager : public Component {
public:
    inline static PopUpManager* ins = nullptr;
    static constexpr glm::vec3 kButtonSize{1.4f, 0.7f, 0.3f};
    static constexpr double kTapGap = 1.0;

    uint32_t layerMask = 0;
    bool canTap = true;
    // The buttons, shown and placed with their panels by the HUD.
    GameObject* buttonUnlockCastle = nullptr;
    GameObject* buttonUnlockTrap = nullptr;
    GameObject* buttonUnlockFlame = nullptr;
    GameObject* buttonUnlockGun = nullptr;
    GameObject* buttonTryGun = nullptr;

    // A pointer going down at a reference point (1080 x 1920 space). Acts when taps are
    // allowed; true when a world button lies under the point, even if the gate kept it.
    bool Tap(glm::vec2 referencePoint);
    // The reference point a world point shows at through the main camera.
    static std::optional<glm::vec2> ReferencePointOf(const glm::vec3& world);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameObject* ButtonAt(glm::vec2 referencePoint) const;
    void Press(const GameObject& button);
    Routine AllowTapCor();
};

} // namespace fw
