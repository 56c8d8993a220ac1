/*
 * Runs the skin carousel: a scroll position drives the row of stage figures, and the skin that
 * comes to rest in the centre is the one offered for sale. Arrows, slot clicks and the end of a
 * drag all lead to MoveTo, which tweens the scroll to a skin's exact position. Only when that
 * tween completes do idSkin, the description and the buy button follow. ShowBuy then stores the
 * price that BuySkin charges, so a purchase relies on the last completed move.
 */
#include "game/ui/shop/SortShopPopup.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/SkinManager.h"
#include "game/ui/shop/InventoryManager.h"
#include "game/ui/shop/ItemInfo.h"

#include <cmath>

namespace fw {
namespace {

const glm::vec4 kRed{0.95f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

// Full size at the centre, falling evenly to 0 at kReach on either side; halfway out the scale is
// 0.5.
float CharacterShop::ScaleAt(float x) {
    return std::fabs((kReach - std::fabs(x - kCentreX)) / kReach);
}

void CharacterShop::OnEnable() {
    for (GameObject* model : listNewSKin)
        if (model)
            model->SetActive(false);
    int count = static_cast<int>(listNewSKin.size());
    // Skins without a model of their own borrow model 0 and recolour it: skin 9 shows model 0 with
    // listMatSkin[1]. For skins 0 to 7 the variant below is negative and the material is left
    // alone.
    int model = idSkin < InventoryManager::kModelCount ? idSkin : 0;
    if (model < count && listNewSKin[model])
        listNewSKin[model]->SetActive(true);
    int variant = idSkin - InventoryManager::kModelCount;
    if (skinnedMeshRenderer && variant >= 0 && variant < static_cast<int>(listMatSkin.size()))
        skinnedMeshRenderer->material = listMatSkin[variant];
}

void CharacterShop::Update() {
    if (SortShopPopup::Ins) {
        glm::vec3 at = transform().position();
        at.x = SortShopPopup::Ins->ItemX(idSkin);
        transform().SetPosition(at);
    }
    float x = transform().position().x;
    transform().localScale = glm::vec3(ScaleAt(x));
    // Past the reach the rule would grow an item again; it stays out of view instead.
    if (figure)
        figure->SetActive(std::fabs(x - kCentreX) < kReach);
}

void SortShopPopup::Awake() {
    Ins = this;
    inspect_.Field("SortShopPopup.idSkin", [this] { return idSkin; });
    inspect_.Field("SortShopPopup.price", [this] { return price; });
    inspect_.Field("SortShopPopup.currMenuBarType", [this] { return static_cast<int>(currMenuBarType); });
    inspect_.Call("SortShopPopup.OpenShopPopup", [this] { OpenShopPopup(); });
    inspect_.Call("SortShopPopup.TouchBack", [this] { TouchBack(); });
}

void SortShopPopup::Start() {
    // The listeners here hold checked references, because the scroll and the buttons belong to
    // other objects and may outlive this one.
    if (scroll)
        scroll->onMovementEnd.AddListener([self = Ref<SortShopPopup>(this)] {
            if (self)
                self->OnMovementEnd();
        });
    auto bind = [this](Button* button, std::function<void(SortShopPopup&)> action) {
        if (!button)
            return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = Ref<SortShopPopup>(this), action] {
            if (self)
                action(*self.Get());
        });
    };
    // At either end the step gives an index outside the range, which SwipeToSelectSkin ignores, so
    // the carousel does not wrap. A second click during a move aims at the same skin, since idSkin
    // has not changed yet.
    bind(btnLeft, [](SortShopPopup& s) { s.SwipeToSelectSkin(s.idSkin - 1); });
    bind(btnRight, [](SortShopPopup& s) { s.SwipeToSelectSkin(s.idSkin + 1); });
    bind(btnBuy, [](SortShopPopup& s) { s.BuySkin(); });
}

void SortShopPopup::OnDestroy() {
    // The inspector entries capture a bare this, so they must go before the object does.
    inspect_.Clear();
    swipe_.Kill();
    if (Ins == this)
        Ins = nullptr;
}

float SortShopPopup::ItemX(int k) const {
    float p = scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
    // p * (kSkinCount - 1) is the index now in the centre, fractions included. At p = 1 /
    // (kSkinCount - 1), item 1 is centred and item 0 stands one kSpacing to its left.
    return CharacterShop::kCentreX + (static_cast<float>(k) - p * (kSkinCount - 1)) * kSpacing;
}

int SortShopPopup::NearestItem(float position) {
    // The limits are midpoints between stops at k / 13: 0.2 is past 5/26 (0.192) but below 7/26
    // (0.269), so skin 3 is chosen. A negative position gives 0, and one beyond the limits gives
    // the last skin.
    for (int k = 0; k < kSkinCount; ++k)
        if (position < static_cast<float>(2 * k + 1) / 26.0f)
            return k;
    return kSkinCount - 1;
}

void SortShopPopup::MoveTo(int k, float seconds) {
    if (!scroll)
        return;
    // Stops a move in progress, so that two tweens never pull the same scroll.
    swipe_.Kill();
    swipe_ = UITween::ScrollHorizontal(*scroll, static_cast<float>(k) / (kSkinCount - 1), seconds)
                 .SetEase(Ease::OutQuad)
                 .OnComplete([self = Ref<SortShopPopup>(this), k] {
                     if (!self)
                         return;
                     if (InventoryManager::ins)
                         InventoryManager::ins->UpdateInfoSkin(k);
                     self->idSkin = k;
                     self->ShowBuy(k);
                 });
}

void SortShopPopup::SwipeToSelectSkin(int idSkinSelect) {
    if (idSkinSelect < 0 || idSkinSelect >= kSkinCount)
        return;
    MoveTo(idSkinSelect, 0.7f);
}

void SortShopPopup::OnMovementEnd() {
    if (!scroll)
        return;
    MoveTo(NearestItem(scroll->horizontalNormalizedPosition()), 0.2f);
}

Task<> SortShopPopup::ShowBuy(int k) {
    Ref<SortShopPopup> self(this);
    // A skin with no stored status counts as owned, so it gets no buy button.
    if (PlayerPrefs::GetInt(Variable::SkinId + std::to_string(k), 1) != 3) {
        if (btnBuy)
            btnBuy->SetActive(false);
        co_return;
    }
    const ItemSkinData* row = nullptr;
    try {
        row = co_await ItemSkinStats::GetData(k);
    } catch (const TaskError&) {
    }
    if (!self || !row)
        co_return;
    if (btnBuy)
        btnBuy->SetActive(true);
    if (textPrice) {
        textPrice->text = FormatNumber(row->price);
        textPrice->SetColor(StoredGems() < row->price ? kRed : kWhite);
    }
    // Kept for BuySkin, which compares and charges this figure without reading the table again.
    price = row->price;
}

void SortShopPopup::BuySkin() {
    if (StoredGems() < price) {
        NotEnoughGem(price);
        return;
    }
    PlayShopSound("buyCompleteSound");
    SpendGems(price);
    if (SkinManager::ins)
        SkinManager::ins->CheckSkin(idSkin);
    if (InventoryManager::ins) {
        InventoryManager::ins->CheckSkinStatusAfterSellect(idSkin);
        ItemSkinInfo* slot = InventoryManager::ins->SkinSlot(idSkin);
        // Going through the matching slot redraws it as well as storing the status; otherwise the
        // key is written directly, so the purchase is still kept.
        if (slot && slot->id == idSkin) {
            slot->SetStatus(0);
            slot->ApplyStatus();
        } else {
            PlayerPrefs::SetInt(Variable::SkinId + std::to_string(idSkin), 0);
            PlayerPrefs::Save();
        }
    }
    if (btnBuy)
        btnBuy->SetActive(false);
}

void SortShopPopup::OpenShopPopup() {
    Show(true);
    currMenuBarType = MENUBAR_TYPE::COL;
    SwipeToSelectSkin(0);
}

void SortShopPopup::TouchItemMenuBar(MENUBAR_TYPE menuBarTye) {
    currMenuBarType = menuBarTye;
    SwipeToSelectSkin(0);
}

void SortShopPopup::TouchBack() {
    Show(false);
}

// The popup, the stage row and this object have different parents, so hiding one would not hide
// the others.
void SortShopPopup::Show(bool on) {
    if (popup)
        popup->SetActive(on);
    if (stageItems)
        stageItems->SetActive(on);
    gameObject()->SetActive(on);
}

} // namespace fw
