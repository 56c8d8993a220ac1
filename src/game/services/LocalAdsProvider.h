#pragma once

#include "engine/core/Object.h"
#include "game/services/AdsProvider.h"

#include <memory>

namespace fw {

class GameObject;
class SponsorScreen;

// The game's own rewarded videos: the sponsor screen, built under the facade's
// object so it is kept across scene loads with it. A video is ready as soon as one
// is asked for; watching the countdown to its end earns the reward.
class LocalAdsProvider : public AdsProvider {
public:
    explicit LocalAdsProvider(GameObject* owner);

    void Init(const std::string& appKey, Listener listener) override;
    void SetConsent(bool /*consent*/) override {}
    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override { return available_; }
    void ShowRewardedVideo(const std::string& placement) override;
    void OnApplicationPause(bool isPaused) override;

private:
    void Later(std::function<void()> fn);

    Ref<SponsorScreen> screen_;
    Listener listener_;
    bool available_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace fw
