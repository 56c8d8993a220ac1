/*
 * Stands in for an ad network by showing a sponsor screen on its own canvas and reporting to the
 * listener given to Init. Most reports are posted to the main queue through Later; the reward and
 * the closing come straight from the screen's callback.
 */
#include "game/services/LocalAdsProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "game/services/SponsorScreen.h"

namespace fw {

LocalAdsProvider::LocalAdsProvider(GameObject* owner) {
    GameObject* object = owner->scene()->CreateObject("SponsorCanvas", owner);
    object->AddComponent<Canvas>();
    screen_ = object->AddComponent<SponsorScreen>();
}

void LocalAdsProvider::Later(std::function<void()> fn) {
    // The weak pointer expires with the provider's `alive_`, so a call still queued then is
    // dropped instead of using a dead `this`.
    std::weak_ptr<int> alive = alive_;
    MainQueue::Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void LocalAdsProvider::Init(const std::string& /*appKey*/, Listener listener) {
    listener_ = std::move(listener);
    Later([this] {
        if (listener_.initCompleted) listener_.initCompleted();
    });
}

void LocalAdsProvider::LoadRewardedVideo() {
    Later([this] {
        // Tested when the queued call runs, since the screen may go after the load was asked for.
        if (!screen_) {
            if (listener_.loadFailed) listener_.loadFailed("the sponsor screen is gone");
            return;
        }
        available_ = true;
        if (listener_.availabilityChanged) listener_.availabilityChanged(true);
    });
}

void LocalAdsProvider::ShowRewardedVideo(const std::string& placement) {
    // Each show uses up the loaded video, even when it then fails.
    available_ = false;
    if (!screen_ || screen_->showing()) {
        Later([this] {
            if (listener_.showFailed) listener_.showFailed("the sponsor screen cannot show");
        });
        return;
    }
    std::weak_ptr<int> alive = alive_;
    screen_->Show([this, alive, placement](bool watched) {
        if (alive.expired()) return;
        // The reward is reported before the closing, and only for a watched video.
        if (watched && listener_.rewarded) listener_.rewarded(placement);
        if (listener_.closed) listener_.closed();
    });
    Later([this, placement] {
        if (listener_.impression) listener_.impression({"sponsor", "rewarded", 0.0, placement, "", "rewarded_video"});
    });
}

void LocalAdsProvider::OnApplicationPause(bool isPaused) {
    if (screen_) screen_->SetPaused(isPaused);
}

} // namespace fw
