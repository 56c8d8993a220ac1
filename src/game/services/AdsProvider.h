#pragma once

#include "game/services/AnalyticsManager.h"

#include <functional>
#include <string>

namespace fw {

// What the mediation wrapper needs of a rewarded-video source. Every callback is
// delivered on the main thread, from the main queue or a routine, never from inside
// the call that caused it.
class AdsProvider {
public:
    struct Listener {
        std::function<void()> initCompleted;
        std::function<void(bool available)> availabilityChanged;
        std::function<void(const std::string& placement)> rewarded;
        std::function<void()> closed;
        std::function<void(const std::string& error)> showFailed;
        std::function<void(const std::string& error)> loadFailed;
        std::function<void(const AdImpression& impression)> impression;
    };

    virtual ~AdsProvider() = default;

    virtual void Init(const std::string& appKey, Listener listener) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    // The game went to the background (true) or came back (false): a video on
    // screen holds meanwhile, so nothing is earned while nobody watches.
    virtual void OnApplicationPause(bool isPaused) = 0;
};

} // namespace fw
