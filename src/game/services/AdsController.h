#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <functional>
#include <memory>
#include <string>

namespace fw {

class AdsMediation;
class GameObject;
class PopupGDPR;

// The rewarded-video facade every flow calls, kept across scene loads. It asks for
// consent once per installation before the provider starts, then offers videos
// through its wrapper and reports them to analytics.
class AdsController : public Component {
public:
    inline static AdsController* instance = nullptr;

    AdsController();
    ~AdsController() override;

    PopupGDPR* popupGDPR = nullptr;       // may be absent: the provider then starts at once
    GameObject* SplashObj = nullptr;      // shown while ads start, may be absent
    GameObject* objNotification = nullptr; // activated two frames after ads start
    // Set once the provider reports its initialisation done.
    bool isInit = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the provider; the consent popup calls it once answered.
    void InitStart();

    // `pOnCompleted(true)` once the reward is earned, `pOnCompleted(false)` otherwise
    // (at once when no video is ready); called exactly once. `pOnClose` is not used.
    void ShowRewardedVideo(std::function<void(bool)> pOnCompleted, std::function<void()> pOnClose,
                           const std::string& pWhere);
    bool IsRewardedVideoAvailable(const std::string& where) const;
    void ReloadVideoReward(float time);
    void RewardVideoComplete(const std::string& pWhere);
    // The window's focus loss (true) and return (false), passed on to the provider.
    void OnApplicationPause(bool isPaused);

    AdsMediation& mediation() { return *mediation_; }

private:
    Routine FirstLoadCor();
    Routine NotificationCor();
    Routine ReloadVideoRewardCor(float time);

    std::unique_ptr<AdsMediation> mediation_;
    bool started_ = false;
    InspectRegistrations inspect_;
};

} // namespace fw
