#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fw {

class Button;
class Image;

// A rewarded-video button on a notice: the video's placement is "reward " + type,
// and the reward is `amount` coins ("coin") or gems ("gem"), or every damaged door
// repaired ("fix door"). The notices set type and amount before showing it.
class BtnAds : public Component {
public:
    std::string type;
    float amount = 0.0f;
    Button* btnAds = nullptr;
    Image* btnBg = nullptr;
    bool canShow = true;

    void Start() override;
    void RewardVideo();

    // What a watched video pays; any other type pays nothing.
    static void Grant(const std::string& type, float amount);
};

} // namespace fw
