/*
 * Shows a sponsor panel and reports once whether its countdown was watched to the end. Awake
 * builds the panel hidden; Show stores the callback, binds the close button and starts the
 * countdown routine. Running out and pressing close both lead to Finish, which hides the panel and
 * hands over the result.
 */
#include "game/services/SponsorScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace fw {

void SponsorScreen::Awake() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
    // Higher than the consent popup's 900, so the sponsor panel covers it if both are up.
    canvas->sortOrder = 1000;
    auto* panel = canvas->root().AddChild<Image>("SponsorScreen");
    panel->Stretch();
    panel->SetColor({0.05f, 0.06f, 0.1f, 0.96f});
    panel->SetActive(false);
    panel_ = panel;

    auto* title = panel->AddChild<Text>("SponsorTitle");
    title->anchoredPosition = {0.0f, -200.0f};
    title->sizeDelta = {900.0f, 120.0f};
    title->fontSize = 72.0f;
    title->text = "A word from our sponsor";

    countdown_ = panel->AddChild<Text>("SponsorCountdown");
    countdown_->anchoredPosition = {0.0f, 40.0f};
    countdown_->sizeDelta = {400.0f, 200.0f};
    countdown_->fontSize = 160.0f;

    close_ = panel->AddChild<Button>("btnCloseSponsor");
    close_->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    close_->pivot = {1.0f, 0.0f};
    close_->anchoredPosition = {-40.0f, 60.0f};
    close_->sizeDelta = {260.0f, 120.0f};
    close_->SetColor({0.2f, 0.2f, 0.25f, 1.0f});
    auto* label = close_->AddChild<Text>("SponsorCloseText");
    label->Stretch();
    label->fontSize = 56.0f;
    label->text = "Close";
}

// The null test makes this false before Awake has built the panel.
bool SponsorScreen::showing() const { return panel_ && panel_->activeSelf(); }

void SponsorScreen::Show(std::function<void(bool watched)> finished) {
    finished_ = std::move(finished);
    panel_->SetActive(true);
    // The button outlives each showing, so the previous listener is removed before a new one is
    // bound.
    close_->onClick.RemoveAllListeners();
    close_->onClick.AddListener([this] { Close(); });
    countdownCor_ = StartRoutine(CountdownCor());
}

Routine SponsorScreen::CountdownCor() {
    // Counted frame by frame rather than awaited, so the seconds in the background are
    // left out. One frame counts for no more than the longest game step: a phone that
    // suspends the game brings it back with one frame as long as the absence.
    double left = kSeconds;
    while (left > 1e-6) {
        // Rounds up so the first second shows 5 and the last shows 1: 4.98 left gives 5, 4.0 gives
        // 4. The small offset keeps rounding residue such as 3.0000001 from showing as 4, and the
        // loop condition ignores the same residue at the end.
        countdown_->SetNumber(static_cast<float>(std::ceil(left - 1e-6)));
        co_await NextFrame{};
        if (!paused_) left -= std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    }
    Finish(true);
}

void SponsorScreen::Close() {
    // The routine is stopped first; left running, it would later reach Finish(true) for a video
    // that was closed early.
    StopRoutine(countdownCor_);
    Finish(false);
}

void SponsorScreen::Finish(bool watched) {
    panel_->SetActive(false);
    close_->onClick.RemoveAllListeners();
    // The callback is moved out and the member cleared before the call, so it runs at most once,
    // and a callback that calls Show again does not have its new one wiped.
    if (auto finished = std::move(finished_)) {
        finished_ = nullptr;
        finished(watched);
    }
}

} // namespace fw
