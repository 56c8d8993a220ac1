#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Routine.h"

#include <memory>

namespace fw {

struct AsyncOperation;
class Image;

// The boot scene's splash: loads "GamePlay" in the background while the ads start
// up, and opens it once they are done and at least 2 s have passed, or at 7 s
// whatever the ads do.
class SplashScene : public Component {
public:
    static constexpr float kMinSeconds = 2.0f;
    static constexpr double kMaxSeconds = 7.0;

    Image* LoadingBar = nullptr;
    // Seconds of game time the ad wait has run.
    float count = 0.0f;

    // Stops waiting and opens "GamePlay".
    void Load();

    void Awake() override;
    void Start() override;

private:
    Routine LoadAsyncCor();
    Routine WaitAdsCor();
    Routine LoadLaterCor();

    std::shared_ptr<AsyncOperation> operation_;
    RoutineHandle loadRoutine_, adsRoutine_, laterRoutine_;
    bool opened_ = false;
    InspectRegistrations inspect_;
};

} // namespace fw
