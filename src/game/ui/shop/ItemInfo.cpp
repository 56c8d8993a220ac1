/*
 * Turns an item's ownership status into what its slot shows, and a click into equipping, buying, a
 * video or a notice. A click first waits for the item's table row, then branches on the status.
 * Equipping informs the player-side controller and the inventory panel, then sets this slot to 0
 * and applies it, which redraws the views and stores the status. Status 0 is selected, 1 owned, 2
 * locked, 3 for sale and 4 unlocked by video. Gems are read from the preference store, which the
 * purchase helpers keep in step with the copy in memory.
 */
#include "game/ui/shop/ItemInfo.h"

#include "engine/core/Format.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/player/GunController.h"
#include "game/player/SkinManager.h"
#include "game/services/AdsDontDestroy.h"
#include "game/stage/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/InventoryManager.h"
#include "game/ui/shop/SortShopPopup.h"

namespace fw {
namespace {

const glm::vec4 kRed{0.95f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Show(UIElement* e, bool on) {
    if (e)
        e->SetActive(on);
}

// A weapon chosen in the panel is the player's own: a loan still running would
// put the old weapon back at the stage end while the panel shows this one selected.
void EndLoan() {
    // -1 means no loan, and a missing key reads the same, so the store is written only when a loan
    // is running.
    if (PlayerPrefs::GetInt(Variable::IdGunTry, -1) == -1)
        return;
    PlayerPrefs::SetInt(Variable::IdGunTry, -1);
    PlayerPrefs::Save();
}

} // namespace

float StoredGems() {
    return PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
}

// Makes no check of its own: callers compare the balance with the price first, or the result could
// go negative. With 500 gems and a price of 300, the same 200 goes to GameManager, the update hook
// and the store.
void SpendGems(float price) {
    float gems = StoredGems() - price;
    if (GameManager::ins)
        GameManager::ins->gemCurrent = gems;
    if (auto& update = GameSeams::Get().updateGem)
        update(gems);
    PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
    PlayerPrefs::Save();
}

void PlayShopSound(const char* clip) {
    auto& play = GameSeams::Get().playSound;
    if (play && PlayerPrefs::GetInt(Variable::IsSound, 1) == 1)
        play(clip);
}

// The cast drops the fraction of the reward: a price of 99 gives 39.6, offered as 39.
void NotEnoughGem(float price) {
    if (UIManager::ins)
        UIManager::ins->ShowNoticeShop(true, "gem", "Not enough gem", static_cast<float>(static_cast<int>(price * 0.4f)));
}

void ShopItemInfo::ApplyStatus() {
    Show(views.selectItem, status == 0);
    Show(views.nameItem, status != 2);
    Show(views.itemIcon, status != 2 || KeepsIconWhenLocked());
    Show(views.LockPanel, status == 2);
    // The lock icon covers 2, 3 and 4, while the dark LockPanel is for 2 alone.
    Show(views.Lock, status >= 2);
    Show(views.AdsPanel, status == 4);
    Show(views.pricePanel, status == 3);
    priceRed = false;
    if (status == 3) {
        // A balance equal to the price stays white, matching the >= test that lets the purchase
        // through.
        priceRed = StoredGems() < price;
        if (views.priceText) {
            views.priceText->text = FormatNumber(price);
            views.priceText->SetColor(priceRed ? kRed : kWhite);
        }
    }
    PlayerPrefs::SetInt(Key(), status);
    PlayerPrefs::Save();
}

std::string ItemGunInfo::Key() const {
    return Variable::GunId + std::to_string(id);
}

std::string ItemSkinInfo::Key() const {
    return Variable::SkinId + std::to_string(id);
}

void ItemGunInfo::Equip(bool sound) {
    if (sound)
        PlayShopSound("equipSound");
    EndLoan();
    if (GunController::ins)
        GunController::ins->CheckGunWeapon(id);
    if (InventoryManager::ins)
        InventoryManager::ins->CheckGunStatusAfterSellect(id);
    // Set after the panel's call, so this slot ends as the selected one whatever that call did to
    // it.
    SetStatus(0);
    ApplyStatus();
}

Task<> ItemGunInfo::CheckBtn() {
    // The slot can be destroyed while the table loads, so members may be touched after the await
    // only once this reference is tested.
    Ref<ItemGunInfo> self(this);
    const ItemGunData* row = nullptr;
    try {
        row = co_await ItemGunStats::GetData(id);
    } catch (const TaskError&) {
    }
    if (!self)
        co_return;
    if (!row) {
        Log::Error("ItemGunInfo: the weapon table has no row " + std::to_string(id));
        co_return;
    }
    float gems = StoredGems();
    switch (status) {
    case 1:
        Equip(true);
        break;
    case 2:
        if (UIManager::ins && (id == 2 || id == 4))
            UIManager::ins->ShowNoticeShop(false, "", "Unlock in world 1", 0.0f);
        else if (UIManager::ins && (id == 5 || id == 11))
            UIManager::ins->ShowNoticeShop(false, "", "Unlock in world 2", 0.0f);
        break;
    case 3:
        if (gems >= row->price) {
            PlayShopSound("buyCompleteSound");
            SpendGems(row->price);
            // Silent, because the purchase sound has already played.
            Equip(false);
            MissionManager::IncreaseStatMission(Variable::UnlockWeaponAchievement);
            MissionManager::IncreaseStatMission(Variable::UnlockWeaponDaily);
        } else {
            NotEnoughGem(row->price);
        }
        break;
    case 4:
        // The reward may arrive after the slot is gone, so the callback holds a checked reference
        // instead of a bare pointer.
        if (AdsDontDestroy::instance)
            AdsDontDestroy::instance->RewardVideo("gun", static_cast<float>(id), "unlock Gun by Ads",
                                                  [slot = Ref<ItemGunInfo>(this)] {
                                                      if (slot)
                                                          slot->UnlockGunByAds();
                                                  });
        break;
    default:
        break;
    }
}

void ItemGunInfo::UnlockGunByAds() {
    Equip(true);
}

void ItemSkinInfo::Equip() {
    if (SkinManager::ins)
        SkinManager::ins->CheckSkin(id);
    if (InventoryManager::ins)
        InventoryManager::ins->CheckSkinStatusAfterSellect(id);
    SetStatus(0);
    ApplyStatus();
}

Task<> ItemSkinInfo::CheckBtn() {
    Ref<ItemSkinInfo> self(this);
    const ItemSkinData* row = nullptr;
    try {
        row = co_await ItemSkinStats::GetData(id);
    } catch (const TaskError&) {
    }
    if (!self)
        co_return;
    if (!row) {
        Log::Error("ItemSkinInfo: the skin table has no row " + std::to_string(id));
        co_return;
    }
    if (status == 1) {
        PlayShopSound("equipSkinSound");
        Equip();
    } else if (status == 3) {
        if (StoredGems() >= row->price) {
            PlayShopSound("buyCompleteSound");
            SpendGems(row->price);
            Equip();
        } else {
            NotEnoughGem(row->price);
        }
    } else {
        // Statuses 0, 2 and 4 leave here, so the carousel stays put for them.
        co_return;
    }
    // Also reached when the gems fell short. The move ends in ShowBuy, which reads the stored
    // status, so a skin just bought shows no buy button.
    if (SortShopPopup::Ins)
        SortShopPopup::Ins->SwipeToSelectSkin(id);
}

} // namespace fw
