#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Visual.h"

#include <vector>

namespace fw {

class Button;
class GameObject;
class MeshRenderer;
class ScrollRect;
class Text;
class UIElement;

enum class MENUBAR_TYPE { NONE, BALL, COL, THEME };

// One model of the skin carousel on the shop stage: it wears its skin when it
// becomes active and grows as it nears the stage's centre line.
class CharacterShop : public Component {
public:
    // The shop stage's centre line, which the carousel's scale rule is made for.
    static constexpr float kCentreX = 5050.0f;
    static constexpr float kReach = 30.0f;

    int idSkin = 0;
    std::vector<GameObject*> listNewSKin;
    std::vector<MaterialRef> listMatSkin;
    MeshRenderer* skinnedMeshRenderer = nullptr;
    // The models' parent, hidden while the item is beyond the reach of the scale rule.
    GameObject* figure = nullptr;

    void OnEnable() override;
    void Update() override;

    // |(30 - |x - 5050|) / 30|: full size on the centre line.
    static float ScaleAt(float x);
};

// The skin carousel of the skin tab: fourteen items, one per skin, over a horizontal scroll view.
class SortShopPopup : public Component {
public:
    inline static SortShopPopup* Ins = nullptr;
    static constexpr int kSkinCount = 14;
    // World units between two neighbours on the shop stage; the farthest item stays
    // within the scale rule's reach, so none grows again at the ends.
    static constexpr float kSpacing = 2.2f;

    ScrollRect* scroll = nullptr;
    UIElement* popup = nullptr; // the carousel's view, shown with the popup
    std::vector<CharacterShop*> items;
    GameObject* stageItems = nullptr; // the items' row on the shop stage, shown with the popup
    int idSkin = 0;
    float price = 0.0f;
    MENUBAR_TYPE currMenuBarType = MENUBAR_TYPE::NONE;
    Button* btnLeft = nullptr;
    Button* btnRight = nullptr;
    Button* btnBuy = nullptr;
    Text* textPrice = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SwipeToSelectSkin(int idSkinSelect);
    void BuySkin();
    void OpenShopPopup();
    void TouchItemMenuBar(MENUBAR_TYPE menuBarTye);
    void TouchBack();
    // The popup's view, its items on the stage and its object, together.
    void Show(bool on);

    // The item a drag released at `position` snaps to: the first k with position below (2k + 1) / 26.
    static int NearestItem(float position);
    // Where item k stands on the shop stage for the carousel's current position.
    float ItemX(int k) const;

private:
    void OnMovementEnd();
    void MoveTo(int k, float seconds);
    Task<> ShowBuy(int k);

    TweenHandle swipe_;
    InspectRegistrations inspect_;
};

} // namespace fw
