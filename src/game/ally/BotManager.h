#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class AIManager;
class DroneController;
class GameObject;

// Hires the allied gunner and brings in the drone, at the scene start and on request.
class BotManager : public Component {
public:
    inline static BotManager* ins = nullptr;

    GameObject* AI = nullptr;
    AIManager* _aiManager = nullptr;
    GameObject* Drone = nullptr;
    DroneController* _droneController = nullptr;

    void AddAI();
    // One stage of the hire won.
    void CheckTimeAI();
    void AddDrone();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr int kFirstStageWithAlly = 7;
    static constexpr double kDroneFlight = 1.0;

private:
    glm::vec3 CharacterPosition(GameObject* fallback) const;
    InspectRegistrations inspect_;
};

} // namespace fw
