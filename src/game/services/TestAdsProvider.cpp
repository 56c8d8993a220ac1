/*
 * Simulates an ad provider whose outcome is fixed by a mode string. "unavailable" fails each load,
 * "reward" pays out on each show, and other modes show a video that closes without a reward.
 * Listener calls are posted to the main queue, so none arrives before the method that caused it
 * has returned.
 */
#include "game/services/TestAdsProvider.h"

#include "engine/core/Task.h"

namespace fw {

TestAdsProvider::TestAdsProvider(std::string mode) : mode_(std::move(mode)) {}

void TestAdsProvider::Later(std::function<void()> fn) {
    // The queued task holds only a weak reference, so once the provider and its alive_ token are
    // gone it does nothing instead of touching a destroyed object.
    std::weak_ptr<int> alive = alive_;
    MainQueue::Post([alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

void TestAdsProvider::Init(const std::string& /*appKey*/, Listener listener) {
    listener_ = std::move(listener);
    Later([this] {
        if (listener_.initCompleted) listener_.initCompleted();
    });
}

void TestAdsProvider::LoadRewardedVideo() {
    ++loads_;
    Later([this] {
        if (mode_ == "unavailable") {
            if (listener_.loadFailed) listener_.loadFailed("no video to offer");
            return;
        }
        available_ = true;
        if (listener_.availabilityChanged) listener_.availabilityChanged(true);
    });
}

void TestAdsProvider::ShowRewardedVideo(const std::string& placement) {
    // "reward" keeps a video ready at all times; the others use theirs up.
    if (mode_ != "reward") available_ = false;
    // The reward is reported before the close, so a listener handling closed already knows whether
    // one was earned.
    Later([this, placement] {
        if (listener_.impression) listener_.impression({"test", "rewarded", 0.0, placement, "", "rewarded_video"});
        if (mode_ == "reward" && listener_.rewarded) listener_.rewarded(placement);
        if (listener_.closed) listener_.closed();
    });
}

} // namespace fw
