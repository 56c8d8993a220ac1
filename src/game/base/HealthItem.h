#pragma once

#include "engine/core/Component.h"

namespace fw {

class GameObject;

// The survival health pickup: heals the character by one point, shows its effect in
// place of the model, and goes a second later.
class HealthItem : public Component {
public:
    GameObject* efxHealth = nullptr;
    GameObject* ModelHealth = nullptr;
    // The pickup volume, shut at once so the character cannot take the same item twice.
    GameObject* trigger = nullptr;

    void Helath();

private:
    Routine HideLater();
    bool taken_ = false;
};

} // namespace fw
