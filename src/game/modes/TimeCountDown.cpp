/*
 * Keeps the waiting time between two entries into survival or arena, and shows it on their play
 * buttons. The last entry of each mode is stored as a preference; the check that allows an entry
 * also writes the new time. Start turns the stored times into seconds left, and Update counts
 * these down by frame time without reading the clock again.
 */
#include "game/modes/TimeCountDown.h"

#include "engine/clock/LocalClock.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/modes/ModeRules.h"
#include "game/ui/HudKit.h"
#include "game/ui/UIManager.h"

namespace fw {
namespace {

double Now() { return modes::SecondsOfYear(LocalClock::Now()); }

// Asking is also entering: a yes starts a new cooldown, so call this only when the mode is about
// to be played. A refusal leaves the stored time alone, so repeated tries do not lengthen the
// wait.
bool CheckCanPlay(const char* key) {
    double now = Now();
    if (!modes::CooldownExpired(PlayerPrefs::GetFloat(key, 0.0f), now)) return false;
    // The key has always been a float; the comparison is made in double.
    PlayerPrefs::SetFloat(key, static_cast<float>(now));
    PlayerPrefs::Save();
    return true;
}

void Show(Text* text, double left) {
    if (!text) return;
    // Nothing left hides the text instead of showing 00:00.
    if (left <= 0.0) {
        text->SetActive(false);
        return;
    }
    text->SetActive(true);
    text->text = modes::FormatCountdown(left);
}

} // namespace

void TimeCountDown::Awake() {
    ins = this;
    auto& s = GameSeams::Get();
    seams_.Fill(s.checkCanPlaySurvival, [this] { return CheckCanPlaySurvival(); });
    seams_.Fill(s.checkCanPlayArena, [this] { return CheckCanPlayArena(); });
}

void TimeCountDown::Start() {
    double now = Now();
    timeSurvival = modes::CooldownLeft(PlayerPrefs::GetFloat(Variable::TimeCountdownModeSurvival, 0.0f), now);
    timeArena = modes::CooldownLeft(PlayerPrefs::GetFloat(Variable::TimeCountdownModeArena, 0.0f), now);
    Show(txtCountdownSurvival, timeSurvival);
    Show(txtCountdownArena, timeArena);
}

void TimeCountDown::Update() {
    // The frame that takes the value to zero or below still calls Show, which hides the text;
    // after that the branch is skipped.
    if (timeSurvival > 0.0) {
        timeSurvival -= Time::deltaTime;
        Show(txtCountdownSurvival, timeSurvival);
    }
    if (timeArena > 0.0) {
        timeArena -= Time::deltaTime;
        Show(txtCountdownArena, timeArena);
    }
}

void TimeCountDown::OnDestroy() {
    seams_.Empty();
    if (ins == this) ins = nullptr;
}

TimeCountDown* AddTimeCountDown(Scene& scene, UIManager& hud) {
    auto* countdown = scene.CreateObject("TimeCountDown")->AddComponent<TimeCountDown>();
    auto text = [](Button* button, const char* name) -> Text* {
        // A HUD without this button gets no text, and Show accepts that.
        if (!button) return nullptr;
        Text* t = hud::TextAt(button, name, "", 40.0f, {0.5f, 1.0f}, {0.0f, -8.0f}, {180.0f, 56.0f});
        // Hidden from the start; Start shows it if a cooldown is running.
        t->SetActive(false);
        return t;
    };
    countdown->txtCountdownSurvival = text(hud.btnPlaySurvival, "txtCountdownSurvival");
    countdown->txtCountdownArena = text(hud.btnPlayArena, "txtCountdownArena");
    return countdown;
}

bool TimeCountDown::CheckCanPlaySurvival() { return CheckCanPlay(Variable::TimeCountdownModeSurvival); }
bool TimeCountDown::CheckCanPlayArena() { return CheckCanPlay(Variable::TimeCountdownModeArena); }

} // namespace fw
