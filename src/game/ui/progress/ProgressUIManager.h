#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <string>
#include <vector>

namespace fw {

class Image;
class Text;
class UIElement;

// One dot of the progress bar: unplayed, current or played, and the boss mark.
class StageUIManager : public Component {
public:
    UIElement* levelUnplay = nullptr;
    UIElement* levelCurrent = nullptr;
    UIElement* levelPlayed = nullptr;
    UIElement* Boss = nullptr;
    UIElement* ArenaMode = nullptr;
    UIElement* SurvivorMode = nullptr;
    // The state last applied: 1 unplayed, 2 current, 3 played (0 before the first).
    int state = 0;

    // Applies state 1, 2 or 3; any other index changes nothing.
    void StateCurrent(int index);
    void SetBoss(bool shown);
    bool boss() const;
};

// The stage bar: "LEVEL " and the stage, this world's and the next world's icons, and
// the ten dots of the stage's block.
class ProgressUIManager : public Component {
public:
    inline static ProgressUIManager* ins = nullptr;
    static constexpr int kStageCount = 50;

    Text* StateCurrentText = nullptr;
    // One sprite per world, indexed by world - 1, and one past the last world.
    std::vector<std::string> listIconTheme;
    Image* themeCurrent = nullptr;
    Image* nextTheme = nullptr;
    std::vector<StageUIManager*> listStage;
    // The icons shown, as indices into listIconTheme (-1 hidden).
    int themeIcon = -1;
    int nextThemeIcon = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckStageCurrent();

private:
    int ShowIcon(Image* image, int index);
    InspectRegistrations inspect_;
};

} // namespace fw
