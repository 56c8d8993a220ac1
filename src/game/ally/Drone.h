#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace fw {

class DroneController;
class GameObject;
class NavMeshAgent;

// The drone's following and firing: plain shots of a fixed damage at a fixed rate.
class DroneController : public Component {
public:
    inline static DroneController* ins = nullptr;

    NavMeshAgent* agent = nullptr;
    GameObject* Target = nullptr;
    bool canShoot = true;
    bool startFollow = false;
    GameObject* akShootPosOrigin = nullptr;
    GameObject* model = nullptr; // hovers above the agent once the drone follows
    int shots = 0;               // shots fired since the scene began

    static constexpr int kShotKind = 0;
    static constexpr float kDamage = 8.0f;
    static constexpr double kInterval = 0.15;
    static constexpr float kForce = 700.0f;
    static constexpr float kHover = 2.0f;

    void Shoot(const glm::vec3& at);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine FireCor();
    bool warnedEmptyPool_ = false;
};

// The drone's range volume and its target choice.
class DroneManager : public Component {
public:
    inline static DroneManager* ins = nullptr;
    DroneController* droneController = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    Routine CheckEnemyInRange();
};

} // namespace fw
