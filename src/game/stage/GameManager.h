#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <vector>

namespace fw {

class GameObject;

// The play scene's singleton: the in-memory wallet, the character, the shared
// target lists and the kill camera of boss stages.
class GameManager : public Component {
public:
    inline static GameManager* ins = nullptr;

    GameObject* Player = nullptr;
    GameObject* mainCamera = nullptr;
    float coinCurrent = 0.0f;
    float gemCurrent = 0.0f;
    std::vector<GameObject*> listEnemyOfAI;
    std::vector<GameObject*> listEnemyODrone;
    bool isShowIndicator = true;
    GameObject* cmCamTarget = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Kill camera on the last enemy of a boss stage.
    void ZoomToTarget(GameObject* target);

private:
    Routine ZoomToTargetCor(GameObject* target);
    InspectRegistrations inspect_;
};

} // namespace fw
