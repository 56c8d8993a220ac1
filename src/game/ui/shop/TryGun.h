#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <string>
#include <utility>
#include <vector>

namespace fw {

class Button;
class Image;
class UIElement;

// Keeps the objects of HUD panels that run per frame active exactly while their panel
// is: the panel's components then wake when it opens and cost nothing while it is shut.
class PanelLink : public Component {
public:
    std::vector<std::pair<UIElement*, GameObject*>> links;
    void Update() override;
};

// The try-a-weapon offer of a stage start: one weapon the player does not own,
// lent for the stage for a video, until its bar runs out.
class TryGun : public Component {
public:
    UIElement* panel = nullptr; // tryGunPanel
    std::vector<int> listRandomGun;
    int randomGun = -1;
    Image* iconGun = nullptr;
    Image* slideImg = nullptr;
    Button* btnTry = nullptr;
    std::vector<std::string> listIconGun; // sprite per weapon id - 1

    static constexpr float kBarStep = 0.002f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Close();

private:
    Routine CountDownCor();
    void Try();

    InspectRegistrations inspect_;
};

} // namespace fw
