#pragma once

#include "engine/core/Component.h"

namespace fw {

// The hand-over scene's component: opens the scene stored under "SceneLoading"
// (through the object's loading screen when it has one). An empty name leaves the
// game on the hand-over scene; a name that is no scene of the game opens "GamePlay".
class LoadingScene : public Component {
public:
    void Start() override;
};

} // namespace fw
