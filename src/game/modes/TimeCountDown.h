#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/modes/ModeCommon.h"

namespace fw {

class Text;

// The two modes' entry cool-downs, on the normal-mode screen: whether a mode may be
// entered now (recording the entry), and the minutes and seconds left on each mode button.
class TimeCountDown : public Component {
public:
    inline static TimeCountDown* ins = nullptr;

    Text* txtCountdownSurvival = nullptr;
    Text* txtCountdownArena = nullptr;
    double timeSurvival = 0.0; // seconds left on each countdown
    double timeArena = 0.0;

    bool CheckCanPlaySurvival();
    bool CheckCanPlayArena();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    SeamFills seams_;
};

class UIManager;

// Puts the countdown texts on the HUD's two mode buttons and the TimeCountDown beside the HUD.
TimeCountDown* AddTimeCountDown(Scene& scene, UIManager& hud);

} // namespace fw
