#pragma once

#include "engine/core/Component.h"

namespace fw {

class PlayerManager;

// The character's body trigger: enemy bombs that go off against it hurt the character.
class BodyPlayerManager : public Component {
public:
    PlayerManager* playerManager = nullptr;

    void OnTriggerEnter(Collider* other) override;
};

} // namespace fw
