#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/modes/ModeCommon.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw {

class Button;
class Image;
class ShadowText;
class Text;
class UIElement;

// One of the three buttons of the survival upgrade panel.
class ButtonUpgrade : public Component {
public:
    int index = 0;
    int isButtonAds = 0; // 1: applies only after a rewarded video
    int typeUpgrade = 0; // 0 damage, 1 fire rate, 2 health, 3 speed
    int stat = 1;        // the level step it offers
    Button* button = nullptr;
    Text* txtNameUpgrade = nullptr;
    Text* txtLevelUpgrade = nullptr;
    Text* txtStatUpgrade = nullptr;
    Image* icon = nullptr;
    // The icon of each type (its colour: the game ships no pictures).
    std::vector<glm::vec4> listIcon;

    void Set(int type, int step, int level);

    void Awake() override;
    void OnDestroy() override;

private:
    InspectRegistrations inspect_;
};

// The survival HUD: wave text and bar, upgrade panel, wallet, settings, and the summary
// with its count-ups and the way back.
class UISurvivalManager : public Component {
public:
    inline static UISurvivalManager* ins = nullptr;

    UIElement* upgradePanel = nullptr;
    std::vector<ButtonUpgrade*> listButtonUpgrade;
    Text* waveText = nullptr;
    Image* progressBar = nullptr;
    UIElement* progressIcon = nullptr;
    UIElement* completePanel = nullptr;
    Button* btnReturn = nullptr;
    Text* killAmountEarnedText = nullptr;
    Text* coinAmountEarnedText = nullptr;
    Text* gemAmountEarnedText = nullptr;
    UIElement* helicopter = nullptr;
    UIElement* spinReward = nullptr;
    ShadowText* CoinCountText = nullptr;
    ShadowText* gemCountText = nullptr;
    ModeSettings settings;

    float killAmountEarned = 0.0f;
    float coinAmountEarned = 0.0f;
    float gemAmountEarned = 0.0f;
    bool canUpgrade = true;

    void ShowWave(int wave);
    void ShowProgress(float fraction, float iconX, float iconY);
    void ShowUpgrade();
    void ChooseUpgrade(ButtonUpgrade& choice);
    void ApplyUpgrade(int type, int step);
    void ShowCompletePanel();
    void ReturnScene();
    void UpgradeCoin(float coin);
    void UpgradeGem(float gem);
    void BankKill(const GameSeams::KillBanked& kill);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CloseUpgrade();
    bool returning_ = false;
    TweenHandle waveTween_;
    SeamFills seams_;
    InspectRegistrations inspect_;
};

} // namespace fw
