#pragma once

#include "engine/core/Component.h"

namespace fw {

class GunController;

// The character's foot trigger: stepping onto a spot of the base opens its
// panel or does its job, stepping off closes the panel; survival pickups are
// taken here too.
class CheckPosFoot : public Component {
public:
    GunController* gunController = nullptr;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

} // namespace fw
