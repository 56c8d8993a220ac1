#pragma once

#include "game/services/AdsProvider.h"

#include <functional>
#include <memory>
#include <string>

namespace fw {

// The facade's wrapper over the rewarded-video provider: loads videos, shows them,
// keeps the one pending completion callback and backs off failed loads.
class AdsMediation {
public:
    // What the wrapper asks of its facade.
    struct Owner {
        std::function<void(float seconds)> reloadVideoReward;
        std::function<void(const std::string& where)> rewardVideoComplete;
        std::function<void()> initCompleted;
    };

    AdsMediation(std::unique_ptr<AdsProvider> provider, Owner owner);

    std::function<void(bool)> mOnRewardedAdCompleted;
    std::string strWhere = "unknown";
    int rewardedRetryAttempt = 0;
    // True until the first video load is asked for.
    bool isFirstLoad = true;

    // Marks the first ad start-up step done, then starts the provider with the app
    // key and the consent flag.
    void Setup(const std::string& appKey, bool consent);
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable() const;
    // False, after calling `onCompleted(false)`, when no video is ready; true when one is
    // showing and `onCompleted` waits for its outcome.
    bool ShowRewardedVideo(std::function<void(bool)> onCompleted, const std::string& where);
    void OnApplicationPause(bool isPaused);

    // The provider's events.
    void OnInitCompleted();
    void OnAvailabilityChanged(bool available);
    void OnRewarded();
    void OnClosed();
    void OnShowFailed();
    void OnLoadFailed();
    void OnImpression(const AdImpression& impression);

    // Seconds before the next load after `attempt` failures in a row: 2, 4, ... 64, then 64.
    static float RetryDelay(int attempt);

    AdsProvider& provider() { return *provider_; }

private:
    // Takes the pending callback out before calling it, so the callback may ask for
    // another video.
    void Complete(bool rewarded);

    std::unique_ptr<AdsProvider> provider_;
    Owner owner_;
};

} // namespace fw
