#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace fw {

class Button;
class Image;
class Text;
class UIElement;

// The reward multiplier: an arrow swings between +70 and -70 degrees and the band it
// points at multiplies a reward by 2 to 5, claimed for a video.
class CompleteTheme : public Component {
public:
    inline static CompleteTheme* ins = nullptr;

    UIElement* panel = nullptr; // spinReward
    float coinBaseReward = 100.0f;
    float gemBaseReward = 100.0f;
    float coinFinalReward = 0.0f;
    float gemFinalReward = 0.0f;
    Text* txtValueReward = nullptr;
    UIElement* imgArrow = nullptr;
    Button* btnClaim = nullptr;
    Button* btnNoThanks = nullptr;
    UIElement* bg = nullptr;
    Image* slide = nullptr;
    // The arrow's angle about the view axis, in degrees.
    float angle = 70.0f;
    int multiplier = 2;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // The multiplier of the band at angle a, or 0 in the gaps between bands and beyond 70.
    static int BandAt(float a);
    // The arrow's angle `seconds` into its swing: 70 down to -70 in the first second, back in the next.
    static float SwingAngle(float seconds);

    // Points the arrow at angle a (degrees) and takes the multiplier of its band; a gap keeps the last one.
    void ApplyAngle(float a);

    void Claim();
    void NoThanks();

private:
    void TakeBase();
    void Close();

    int mode_ = 1;
    bool followSpawner_ = false;
    float swing_ = 0.0f;
    InspectRegistrations inspect_;
};

// The random coin offer: a stage's worth of coins for a video.
class RandomReward : public Component {
public:
    UIElement* panel = nullptr; // rewardRandom
    float coinReward = 0.0f;
    Text* textPrice = nullptr; // rewardRandomText
    Button* btn = nullptr;     // btnRewardRandom

    void Start() override;
    void OnEnable() override;
    void Update() override;
};

} // namespace fw
