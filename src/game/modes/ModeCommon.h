#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/SeamFills.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Button;
class UIElement;

namespace modes {

// The sound manager's tracks and effects the modes use.
inline constexpr const char* kBossMusic = "playBossSound";
inline constexpr const char* kMenuMusic = "beforePlaySound";
inline constexpr const char* kSummarySound = "showCompletePanelSound";
inline constexpr const char* kCompleteSound = "completeSound";

void PlayTrack(const char* track, bool play);
void PlayEffect(const char* clip);
bool PrefOn(const char* key);
// The mode's music at its start: the boss track over the menu track, when music is on.
void StartModeMusic();
// The summary's sound, when sound is on, and the boss track paused.
void PlaySummarySound();

// The way back to the normal mode: the completion sound, the helicopter, and 1.5 s later
// "SceneLoading" = "GamePlay" through the hand-over scene.
Routine ReturnToNormalMode(UIElement* helicopter);
// Stores the destination and opens the hand-over scene (or the destination itself in a
// build without it).
void LoadThroughHandOver(const std::string& scene);

} // namespace modes

// The settings panel of a mode's HUD: opened once until closed, its markers from the stored
// switches, game time stopped 0.3 s after opening and given back on closing; each toggle
// flips and stores its switch, and the music switch stops or plays the boss track.
class ModeSettings {
public:
    bool canShowSetting = true;
    Button* btnSetting = nullptr;
    UIElement* settingPanel = nullptr;
    Button* btnCloseSetting = nullptr;
    Button* btnSound = nullptr;
    Button* btnMusic = nullptr;
    Button* btnVibrate = nullptr;
    UIElement* soundOn = nullptr;
    UIElement* soundOff = nullptr;
    UIElement* musicOn = nullptr;
    UIElement* musicOff = nullptr;
    UIElement* vibrateOn = nullptr;
    UIElement* vibrateOff = nullptr;

    // Binds the buttons to `owner`, which runs the pause routine.
    void Wire(Component& owner);
    void Show(Component& owner);
    void Hide(Component& owner);
    void PressSound();
    void PressMusic();
    void PressViBrate();

private:
    RoutineHandle pauseCor_;
};

} // namespace fw
