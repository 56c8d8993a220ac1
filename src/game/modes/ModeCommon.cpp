/*
 * Gives the modes their shared sound, scene change and settings panel. Sounds go through GameSeams
 * callbacks, and the player's switches live in PlayerPrefs. The settings panel borrows its owner
 * component to run the delayed pause, so Show and Hide must be given the same owner for the pause
 * to be cancelled.
 */
#include "game/modes/ModeCommon.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIElement.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/ui/SwitchPicture.h"

namespace fw {
namespace modes {

void PlayTrack(const char* track, bool play) {
    // The callback may be unfilled; then the request is dropped quietly.
    if (auto& music = GameSeams::Get().music) music(track, play);
}

void PlayEffect(const char* clip) {
    if (auto& sound = GameSeams::Get().playSound) sound(clip);
}

// A switch never stored counts as on; a stored value other than 1 counts as off.
bool PrefOn(const char* key) { return PlayerPrefs::GetInt(key, 1) == 1; }

void StartModeMusic() {
    if (!PrefOn(Variable::IsMusic)) return;
    PlayTrack(kBossMusic, true);
    PlayTrack(kMenuMusic, false);
}

void PlaySummarySound() {
    if (!PrefOn(Variable::IsSound)) return;
    PlayEffect(kSummarySound);
    PlayTrack(kBossMusic, false);
}

void LoadThroughHandOver(const std::string& scene) {
    // Stored and saved before the load, so that the next scene can find its destination.
    PlayerPrefs::SetString(Variable::SceneLoading, scene);
    PlayerPrefs::Save();
    if (!SceneManager::LoadScene(SceneManager::IsRegistered("LoadingScene") ? "LoadingScene" : scene))
        Log::Error("modes: scene " + scene + " is not in this build");
}

Routine ReturnToNormalMode(UIElement* helicopter) {
    if (PrefOn(Variable::IsSound)) PlayEffect(kCompleteSound);
    if (helicopter) helicopter->SetActive(true);
    co_await Wait(1.5);
    LoadThroughHandOver("GamePlay");
}

} // namespace modes

namespace {

void SetActive(UIElement* e, bool on) {
    if (e) e->SetActive(on);
}

// The handlers capture raw pointers to the settings and the owner, so they run only while the
// owner is alive. Old listeners are removed first, which keeps one press to one action.
void Bind(Button* button, Component& owner, std::function<void()> handler) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Ref<Component>(&owner), handler = std::move(handler)] {
        if (self) handler();
    });
}

Routine PauseLater() {
    co_await Wait(0.3);
    // Game time stays stopped until Hide sets it back to 1.
    Time::timeScale = 0.0f;
}

} // namespace

void ModeSettings::Wire(Component& owner) {
    Bind(btnSetting, owner, [this, &owner] { Show(owner); });
    Bind(btnCloseSetting, owner, [this, &owner] { Hide(owner); });
    Bind(btnSound, owner, [this] { PressSound(); });
    Bind(btnMusic, owner, [this] { PressMusic(); });
    Bind(btnVibrate, owner, [this] { PressViBrate(); });
}

void ModeSettings::Show(Component& owner) {
    // Presses while the panel is open are ignored, so they can't restart the pause delay.
    if (!canShowSetting) return;
    canShowSetting = false;
    ShowSwitchPicture(Variable::IsSound, soundOn, soundOff);
    ShowSwitchPicture(Variable::IsMusic, musicOn, musicOff);
    ShowSwitchPicture(Variable::IsVibrate, vibrateOn, vibrateOff);
    SetActive(settingPanel, true);
    // At zero scale: the panel's pop-in grows it as it appears, as on the normal HUD.
    if (settingPanel) settingPanel->localScale = glm::vec3(0.0f);
    // Drops a pause left from an earlier opening, so at most one is pending.
    owner.StopRoutine(pauseCor_);
    pauseCor_ = owner.StartRoutine(PauseLater());
}

void ModeSettings::Hide(Component& owner) {
    canShowSetting = true;
    // Closed within its first 0.3 s, the panel must not stop the game after it has gone.
    owner.StopRoutine(pauseCor_);
    SetActive(settingPanel, false);
    // Set in either case: closed after 0.1 s the pause never came and game time is still running;
    // closed after 2 s this is what restarts it.
    Time::timeScale = 1.0f;
}

void ModeSettings::PressSound() {
    // With nothing stored the switch reads as on, so the first press stores 0.
    bool on = !modes::PrefOn(Variable::IsSound);
    PlayerPrefs::SetInt(Variable::IsSound, on ? 1 : 0);
    SetActive(soundOn, on);
    SetActive(soundOff, !on);
    PlayerPrefs::Save();
}

void ModeSettings::PressMusic() {
    bool on = !modes::PrefOn(Variable::IsMusic);
    PlayerPrefs::SetInt(Variable::IsMusic, on ? 1 : 0);
    SetActive(musicOn, on);
    SetActive(musicOff, !on);
    if (on) {
        modes::PlayTrack(modes::kBossMusic, true);
    } else {
        // stopAllMusic may be unfilled, so the boss track is also stopped by name.
        if (auto& stop = GameSeams::Get().stopAllMusic) stop();
        modes::PlayTrack(modes::kBossMusic, false);
    }
    PlayerPrefs::Save();
}

void ModeSettings::PressViBrate() {
    bool on = !modes::PrefOn(Variable::IsVibrate);
    PlayerPrefs::SetInt(Variable::IsVibrate, on ? 1 : 0);
    SetActive(vibrateOn, on);
    SetActive(vibrateOff, !on);
    PlayerPrefs::Save();
}

} // namespace fw
