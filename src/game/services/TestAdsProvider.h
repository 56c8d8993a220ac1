#pragma once

#include "game/services/AdsProvider.h"

#include <memory>

namespace fw {

// A rewarded-video source with a fixed outcome, for scenarios and tests:
// "reward" (every video is available and earns its reward), "unavailable" (every
// load fails) or "closed-early" (videos load and are closed before their reward).
class TestAdsProvider : public AdsProvider {
public:
    explicit TestAdsProvider(std::string mode);

    void Init(const std::string& appKey, Listener listener) override;
    void SetConsent(bool consent) override { consent_ = consent; }
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return available_; }
    void ShowRewardedVideo(const std::string& placement) override;
    void OnApplicationPause(bool isPaused) override { paused_ = isPaused; }

    const std::string& mode() const { return mode_; }
    bool consent() const { return consent_; }
    int loads() const { return loads_; }
    bool paused() const { return paused_; }

private:
    // Delivers later from the main queue, and not at all once this provider is gone.
    void Later(std::function<void()> fn);

    std::string mode_;
    Listener listener_;
    bool available_ = false;
    bool consent_ = true;
    bool paused_ = false;
    int loads_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace fw
