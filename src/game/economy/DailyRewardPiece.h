#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>
#include <vector>

namespace fw {

class Button;
class Image;
class Text;
class UIElement;

// One day of the reward calendar: a free column of coins and a VIP column of
// gems or a gun.
class DailyRewardPiece : public Component {
public:
    int id = 0; // the day number
    float coin = 0.0f;
    float gem = 0.0f;
    int gunId = 0; // 0: this day's VIP column pays nothing (no valid gun)

    // Scene references, set by the panel builder.
    UIElement* piece = nullptr;
    Button* btnFree = nullptr;
    Button* btnVIP = nullptr;
    Text* textAmoutFree = nullptr;
    Text* textAmoutVIP = nullptr;
    Image* imgRewardVIP = nullptr;
    std::string spriteCoin = "coin";
    std::string spriteGem = "gem";
    std::vector<std::string> listSpriteIconGun;
    UIElement* bgActiveFREE = nullptr;
    UIElement* bgActiveVIP = nullptr;
    Text* textDay = nullptr;
    UIElement* lastDayImg = nullptr;
    UIElement* currentDayImg = nullptr;

    void Awake() override;

    void LoadData(bool isActive, float coinReward, float gemReward, int gunReward, int dayIndex);
    // 1: the current day's marker; 0: the past day's.
    void StateDay(int state);
    void ClaimFree();
    Task<> ClainVIP();

    // A gun counts as owned when its status (the key, else the weapon shop row) is 0 or 1.
    static bool GunOwned(int gunId, int rowStatus);

private:
    void Shrink(Button* button);
    bool claiming_ = false;
};

} // namespace fw
