#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class Collider;
class GameObject;
class Rigidbody;

// A world coin token from the pool. Its flights only show money that has
// already moved: the kill banked its drop, the deposit spent its coin.
class CoinGemMove : public Component {
public:
    GameObject* efxCollide = nullptr;
    GameObject* efxCollide2 = nullptr;
    Rigidbody* rb = nullptr;
    Collider* _collider = nullptr;
    glm::vec3 vectorAdd{0.0f, 0.5f, 0.0f};

    // Right after the token leaves the pool: no arrival effect from its last flight shows.
    void SetInit();
    // Flies to the player at a drawn speed and greets them with "+1".
    void MoveLast();
    // Hops up and dives into a door upgrade spot at that world point.
    void MoveToUpgrade(float x, float y, float z);

    void Awake() override;

private:
    Routine MoveLastCor(float speed);
    Routine HideCor();
    void StartFlying();
    void ArriveAtPlayer(const glm::vec3& at);
};

} // namespace fw
