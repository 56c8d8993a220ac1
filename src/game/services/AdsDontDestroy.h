#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace fw {

// The reward grants that outlive scene loads: coins, gems, a weapon owned or a
// weapon lent for a stage. Only one exists; a second copy removes itself.
class AdsDontDestroy : public Component {
public:
    inline static AdsDontDestroy* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // A video with placement `decription`; once earned, the grant of `type` and then
    // `successfullAction`. Nothing happens when no reward is earned.
    void RewardVideo(const std::string& type, float amount, const std::string& decription,
                     std::function<void()> successfullAction);

    static void Grant(const std::string& type, float amount);
};

} // namespace fw
