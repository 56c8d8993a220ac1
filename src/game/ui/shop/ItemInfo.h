#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace fw {

class Button;
class Image;
class Text;
class UIElement;

// The views of one inventory slot; both item components of the slot drive the same ones.
struct ShopSlotViews {
    UIElement* root = nullptr;
    Button* itemBtn = nullptr;
    Image* itemIcon = nullptr;
    Text* nameItem = nullptr;
    UIElement* selectItem = nullptr;
    UIElement* pricePanel = nullptr;
    Text* priceText = nullptr;
    UIElement* AdsPanel = nullptr;
    UIElement* LockPanel = nullptr;
    UIElement* Lock = nullptr;
};

// What the two slot components share: an item's ownership status, shown on the
// slot and written back to its key every time it is applied.
class ShopItemInfo : public Component {
public:
    int id = 0;
    int status = 1;
    float price = 0.0f;
    // Whether the price shows red: the stored gems do not cover it.
    bool priceRed = false;
    ShopSlotViews views;

    void SetStatus(int newStatus) { status = newStatus; }
    // Refreshes the slot's views for `status` and stores it.
    void ApplyStatus();
    // The preference key of this item ("GunId" + id or "SkinId" + id).
    virtual std::string Key() const = 0;

protected:
    // A locked weapon keeps its icon; a locked skin hides it.
    virtual bool KeepsIconWhenLocked() const = 0;
};

// A weapon slot: id from 1.
class ItemGunInfo : public ShopItemInfo {
public:
    std::string Key() const override;
    // The slot's action by status.
    Task<> CheckBtn();
    // The video of a status-4 weapon was watched: equip it.
    void UnlockGunByAds();

protected:
    bool KeepsIconWhenLocked() const override { return true; }

private:
    void Equip(bool sound);
};

// A skin slot: id from 0.
class ItemSkinInfo : public ShopItemInfo {
public:
    std::string Key() const override;
    Task<> CheckBtn();

protected:
    bool KeepsIconWhenLocked() const override { return false; }

private:
    void Equip();
};

// The stored gems; a purchase takes its price off them in memory, on the HUD and in the store.
float StoredGems();
void SpendGems(float price);
// The shop's sounds, when sound is on.
void PlayShopSound(const char* clip);
// "Not enough gem", with a video that grants 40 % of the price in gems.
void NotEnoughGem(float price);

} // namespace fw
