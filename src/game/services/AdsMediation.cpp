/*
 * Stands between the facade and the provider and turns the provider's events into one answer per
 * show request. Once initialised it loads a video, loads again after each close, and has the owner
 * schedule a retry after a failed load. A show request parks its callback in a single slot that
 * reward, close and failed show all empty through Complete, so the first of them decides the
 * answer.
 */
#include "game/services/AdsMediation.h"

#include "engine/log/Log.h"
#include "game/data/Config.h"

#include <algorithm>
#include <cmath>

namespace fw {

AdsMediation::AdsMediation(std::unique_ptr<AdsProvider> provider, Owner owner)
    : provider_(std::move(provider)), owner_(std::move(owner)) {}

void AdsMediation::Setup(const std::string& appKey, bool consent) {
    // The splash may go on at once; it does not wait for the first video.
    Config::FIRST_LOAD_ADS_DONE = true;
    // The listeners capture this wrapper, so it must stay at one address while the provider can
    // call them.
    AdsProvider::Listener listener;
    listener.initCompleted = [this] { OnInitCompleted(); };
    listener.availabilityChanged = [this](bool available) { OnAvailabilityChanged(available); };
    listener.rewarded = [this](const std::string&) { OnRewarded(); };
    listener.closed = [this] { OnClosed(); };
    listener.showFailed = [this](const std::string& error) {
        Log::Warn("rewarded video did not show: " + error);
        OnShowFailed();
    };
    listener.loadFailed = [this](const std::string& error) {
        Log::Info("rewarded video did not load: " + error);
        OnLoadFailed();
    };
    listener.impression = [this](const AdImpression& impression) { OnImpression(impression); };
    provider_->Init(appKey, std::move(listener));
    // Consent may follow Init because provider events never arrive inside the call that caused
    // them; the flag is set before OnInitCompleted asks for the first load.
    provider_->SetConsent(consent);
}

void AdsMediation::LoadRewardedVideo() {
    isFirstLoad = false;
    provider_->LoadRewardedVideo();
}

void AdsMediation::OnApplicationPause(bool isPaused) { provider_->OnApplicationPause(isPaused); }

bool AdsMediation::IsRewardedVideoAvailable() const { return provider_->IsRewardedVideoAvailable(); }

bool AdsMediation::ShowRewardedVideo(std::function<void(bool)> onCompleted, const std::string& where) {
    // This stored name is what the provider and the reward report receive later.
    strWhere = where.empty() ? "unknown" : where;
    if (!IsRewardedVideoAvailable()) {
        if (onCompleted) onCompleted(false);
        return false;
    }
    // One slot: an earlier caller still waiting is told now that it earned nothing,
    // so every caller hears exactly once.
    Complete(false);
    mOnRewardedAdCompleted = std::move(onCompleted);
    provider_->ShowRewardedVideo(strWhere);
    return true;
}

void AdsMediation::Complete(bool rewarded) {
    if (auto callback = std::move(mOnRewardedAdCompleted)) {
        // A moved-from std::function is not guaranteed to be empty, so the slot is cleared before
        // the callback can fill it again.
        mOnRewardedAdCompleted = nullptr;
        callback(rewarded);
    }
}

void AdsMediation::OnInitCompleted() {
    if (owner_.initCompleted) owner_.initCompleted();
    LoadRewardedVideo();
}

// Only a ready video ends the failure streak; the next failure then waits 2 seconds again.
void AdsMediation::OnAvailabilityChanged(bool available) {
    if (available) rewardedRetryAttempt = 0;
}

void AdsMediation::OnRewarded() {
    // This empties the slot, so a close that follows the reward does not also answer false.
    Complete(true);
    if (owner_.rewardVideoComplete) owner_.rewardVideoComplete(strWhere);
}

void AdsMediation::OnClosed() {
    // The next load is requested before the callback runs, so it does not wait for whatever the
    // callback does.
    LoadRewardedVideo();
    Complete(false);
}

void AdsMediation::OnShowFailed() {
    // A video that is still ready is kept for the next request.
    if (!IsRewardedVideoAvailable()) LoadRewardedVideo();
    // No outcome follows a failed show, so the caller hears now.
    Complete(false);
}

void AdsMediation::OnLoadFailed() {
    // Counted before the delay is worked out, so the first failure passes 1 and waits 2 seconds.
    ++rewardedRetryAttempt;
    if (owner_.reloadVideoReward) owner_.reloadVideoReward(RetryDelay(rewardedRetryAttempt));
}

void AdsMediation::OnImpression(const AdImpression& impression) {
    // An impression that names no ad network is dropped.
    if (impression.adNetwork.empty()) return;
    AnalyticsManager::LogImpression(impression);
}

float AdsMediation::RetryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

} // namespace fw
