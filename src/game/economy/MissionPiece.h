#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace fw {

class Button;
class Image;
class Text;
class UIElement;

// One entry slot of the missions panel, shared by the daily and the achievement tab.
class MissionPiece : public Component {
public:
    int type = 1; // 1 daily mission, 2 achievement
    int id = 0;   // the goal's position in its table: its claim flag
    float coin = 0.0f;
    float gem = 0.0f;

    // Scene references, set by the panel builder.
    UIElement* entry = nullptr; // the slot itself
    std::vector<UIElement*> coinIcon;
    std::vector<UIElement*> gemIcon;
    std::vector<Text*> textCountReward;
    std::vector<Text*> textMission;
    std::vector<Text*> textProgress;
    std::vector<Image*> sliderProgress;
    UIElement* InforMissionComplete = nullptr;
    UIElement* InforMissionUnComplete = nullptr;
    Button* btnClaim = nullptr;

    void Awake() override;

    // `rowId` picks the counter; the reward is gems when `coinReward` is 0.
    void LoadData(int type, int rowId, const std::string& text, float amount, float coinReward, float gemReward);
    void CheckProgressMission(const std::string& key, float amountTotal);
    // Pays once: a goal whose flag is already set pays nothing (a second press during the shrink).
    void Claim();

    static std::string FlagKey(int type, int position);

private:
    bool shrinking_ = false;
};

} // namespace fw
