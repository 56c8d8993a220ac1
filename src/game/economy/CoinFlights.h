#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class GameObject;

// The play scene's world coin flights: a kill's coin to the player and the
// character's coins into a door upgrade spot. The enemy and the character ask
// for them through the game seams, which this fills while it lives.
class CoinFlights : public Component {
public:
    inline static CoinFlights* ins = nullptr;

    // A token from the pool, shown at `from`, flying to the player.
    static void FlyToPlayer(const glm::vec3& from);
    // A token already placed and shown, flying into the spot at `target`.
    static void FlyToUpgrade(GameObject* coin, const glm::vec3& target);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace fw
