/*
 * Fills one shared row of slots with either weapons or skins and previews the current one.
 * ShowGunItem and ShowItemSkin switch the panels at once, then wait for their table and fill the
 * slots when it arrives. Each slot object carries both a gun and a skin component, and only the
 * open tab's one is enabled, so a click reaches the right CheckBtn. A slot's status comes from
 * PlayerPrefs and falls back to the table row. Other code opens a tab through the showInventoryTab
 * hook, which works on the current instance.
 */
#include "game/ui/shop/InventoryManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/SortShopPopup.h"

namespace fw {
namespace {

void Show(UIElement* e, bool on) {
    if (e)
        e->SetActive(on);
}

void SetText(Text* t, const std::string& s) {
    if (t)
        t->text = s;
}

template <class Slot> void Rebind(Slot* slot) {
    if (!slot->views.itemBtn)
        return;
    // The tabs are refilled each time they open, so without this removal one click would run
    // CheckBtn several times.
    slot->views.itemBtn->onClick.RemoveAllListeners();
    // The Ref covers a slot destroyed before the click, and the enabled test ignores a slot whose
    // tab is not the open one.
    slot->views.itemBtn->onClick.AddListener([ref = Ref<Slot>(slot)] {
        if (ref && ref->enabled())
            ref->CheckBtn();
    });
}

} // namespace

void InventoryManager::Awake() {
    ins = this;
    // Tab 0 is weapons, 1 is skins and any other number the drones. A hook that is already set
    // stays.
    auto& tab = GameSeams::Get().showInventoryTab;
    if (!tab)
        tab = [](int t) {
            if (!ins)
                return;
            if (t == 0)
                ins->ShowGunItem();
            else if (t == 1)
                ins->ShowItemSkin();
            else
                ins->ShowDroneInvetory();
        };
    inspect_.Field("InventoryManager.previewGun", [this] { return previewGun; });
    inspect_.Field("InventoryManager.previewSkin", [this] { return previewSkin; });
    inspect_.Field("InventoryManager.previewMaterial", [this] { return previewMaterial; });
    for (int i = 0; i < static_cast<int>(ListItem.size()); ++i) {
        // Registers four readers for one slot under names such as "ItemGunInfo[0].price". Each
        // looks the slot up again when it is read, so it reports the present value.
        auto field = [this, i](const std::string& kind, auto read) {
            inspect_.Field(kind + "[" + std::to_string(i) + "]." + "id", [this, i, read] { return read(i).id; });
            inspect_.Field(kind + "[" + std::to_string(i) + "]." + "status",
                           [this, i, read] { return read(i).status; });
            inspect_.Field(kind + "[" + std::to_string(i) + "]." + "price", [this, i, read] { return read(i).price; });
            inspect_.Field(kind + "[" + std::to_string(i) + "]." + "priceRed",
                           [this, i, read] { return read(i).priceRed; });
        };
        // The result is dereferenced unchecked: every entry of ListItem needs both an ItemGunInfo
        // and an ItemSkinInfo. The fill loops rely on the same rule.
        field("ItemGunInfo", [this](int k) -> const ShopItemInfo& { return *GunSlot(k); });
        field("ItemSkinInfo", [this](int k) -> const ShopItemInfo& { return *SkinSlot(k); });
    }
}

void InventoryManager::Start() {
    ShowGunItem();
}

void InventoryManager::OnDestroy() {
    inspect_.Clear();
    // An instance that has been replaced must not clear its successor's pointer and hook.
    if (ins != this)
        return;
    ins = nullptr;
    GameSeams::Get().showInventoryTab = nullptr;
}

ItemGunInfo* InventoryManager::GunSlot(int i) const {
    return i >= 0 && i < static_cast<int>(ListItem.size()) ? ListItem[i]->GetComponent<ItemGunInfo>() : nullptr;
}

ItemSkinInfo* InventoryManager::SkinSlot(int i) const {
    return i >= 0 && i < static_cast<int>(ListItem.size()) ? ListItem[i]->GetComponent<ItemSkinInfo>() : nullptr;
}

// The default of -1 marks a key that was never saved and quietly yields the row's status. Saved
// values from 0 to 4 win over the row; a saved 7 with a row status of 2 is logged and gives 2.
int InventoryManager::StatusOf(const std::string& key, int rowStatus) {
    int stored = PlayerPrefs::GetInt(key, -1);
    if (stored >= 0 && stored <= 4)
        return stored;
    if (stored != -1)
        Log::Error("InventoryManager: " + key + " holds status " + std::to_string(stored) +
                   ", which is none; the table's " + std::to_string(rowStatus) + " replaces it");
    return rowStatus;
}

void InventoryManager::Highlight(int tab) {
    for (int i = 0; i < static_cast<int>(bgActive.size()); ++i)
        Show(bgActive[i], i == tab);
}

// Turns on exactly one of the slot's two components. The index must be within ListItem.
void InventoryManager::EnableSlot(int i, bool gun) {
    ListItem[i]->SetActive(true);
    Show(GunSlot(i)->views.root, true);
    GunSlot(i)->SetEnabled(gun);
    SkinSlot(i)->SetEnabled(!gun);
}

// The saved damage level is added as it stands, so each level raises the figure by 10. The cast
// cuts decimals: a sum of 2.59 shows as 25.
int InventoryManager::DamageFigure(float rowDamage, float levelDamage, float damageAdd) {
    return static_cast<int>((rowDamage + levelDamage + damageAdd) * 10.0f);
}

// This comes to 30 - 1.5 * fireRate with the decimals cut, so a larger fireRate gives a smaller
// figure: 5 gives 22.5 and shows as 22. Past 20 the value before the cut is negative.
int InventoryManager::FireRateFigure(float fireRate) {
    return static_cast<int>((0.15f - (fireRate * 0.15f / 10.0f - 0.15f)) * 100.0f);
}

Task<> InventoryManager::ShowGunItem() {
    // The component may be destroyed while the table loads. self is tested after the wait, before
    // any member is touched again.
    Ref<InventoryManager> self(this);
    Show(PanelGun, true);
    Show(PanelSkin, false);
    if (SortShopPopup::Ins)
        SortShopPopup::Ins->Show(false);
    Highlight(0);
    // Started without waiting, so the figures fill in on their own while the list goes on loading.
    UpdateGunInfo();
    ShowSkinPreview(PlayerPrefs::GetInt(Variable::SkinCurrent, 0));
    // Stays null when the load fails; each slot in use then logs its missing row and keeps its old
    // content.
    const ItemGunStats::List* rows = nullptr;
    try {
        rows = co_await ItemGunStats::GetListData();
    } catch (const TaskError& e) {
        Log::Error(std::string("InventoryManager: the weapon table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    for (int i = 0; i < static_cast<int>(ListItem.size()); ++i) {
        // Done for every slot, even one that is then hidden or has no row, so no skin component
        // answers clicks under the weapon tab.
        SkinSlot(i)->SetEnabled(false);
        // ListItem serves both tabs, so the slots beyond this tab's count are hidden.
        if (i >= numberOfGun) {
            ListItem[i]->SetActive(false);
            Show(GunSlot(i)->views.root, false);
            continue;
        }
        // Weapon ids start at 1: slot 0 takes the row with id 1. The search goes by id, so the
        // order of the table does not matter.
        const ItemGunData* row = nullptr;
        if (rows)
            for (const auto& r : *rows)
                if (r.id == i + 1) {
                    row = &r;
                    break;
                }
        if (!row) {
            Log::Error("InventoryManager: the weapon table has no row " + std::to_string(i + 1) +
                       "; its slot stays as it was");
            continue;
        }
        EnableSlot(i, true);
        ItemGunInfo* slot = GunSlot(i);
        Rebind(slot);
        slot->SetStatus(StatusOf(Variable::GunId + std::to_string(i + 1), row->status));
        SetText(slot->views.nameItem, row->name);
        slot->id = i + 1;
        slot->price = row->price;
        // With fewer icons than weapons, the slot keeps the sprite it had.
        if (slot->views.itemIcon && i < static_cast<int>(listIconGun.size()))
            slot->views.itemIcon->sprite = listIconGun[i];
        // Kept last, so that it runs with the slot's new status, id and price in place.
        slot->ApplyStatus();
    }
    ShowGunPreview(PlayerPrefs::GetInt(Variable::IdGunCurrent, 1));
}

Task<> InventoryManager::ShowItemSkin() {
    Ref<InventoryManager> self(this);
    // Read once before the wait, so the popup, the description and the preview all use the same
    // skin.
    int current = PlayerPrefs::GetInt(Variable::SkinCurrent, 0);
    Show(PanelGun, false);
    Show(PanelSkin, true);
    if (SortShopPopup::Ins) {
        SortShopPopup::Ins->Show(true);
        SortShopPopup::Ins->SwipeToSelectSkin(current);
    }
    Highlight(1);
    UpdateInfoSkin(current);
    ShowSkinPreview(current);
    const ItemSkinStats::List* rows = nullptr;
    try {
        rows = co_await ItemSkinStats::GetListData();
    } catch (const TaskError& e) {
        Log::Error(std::string("InventoryManager: the skin table did not load: ") + e.what());
    }
    if (!self)
        co_return;
    for (int i = 0; i < static_cast<int>(ListItem.size()); ++i) {
        // The counterpart of the weapon tab: no gun component may answer clicks while skins are
        // listed.
        GunSlot(i)->SetEnabled(false);
        if (i >= numberOfSkin) {
            ListItem[i]->SetActive(false);
            Show(SkinSlot(i)->views.root, false);
            continue;
        }
        // Skin ids start at 0, unlike weapon ids, so slot i takes the row with id i.
        const ItemSkinData* row = nullptr;
        if (rows)
            for (const auto& r : *rows)
                if (r.id == i) {
                    row = &r;
                    break;
                }
        if (!row) {
            Log::Error("InventoryManager: the skin table has no row " + std::to_string(i) +
                       "; its slot stays as it was");
            continue;
        }
        EnableSlot(i, false);
        ItemSkinInfo* slot = SkinSlot(i);
        Rebind(slot);
        slot->SetStatus(StatusOf(Variable::SkinId + std::to_string(i), row->status));
        SetText(slot->views.nameItem, row->name);
        slot->id = i;
        slot->price = row->price;
        if (slot->views.itemIcon && i < static_cast<int>(listIconSKin.size()))
            slot->views.itemIcon->sprite = listIconSKin[i];
        slot->ApplyStatus();
    }
}

// Marks the tab and shows a notice; the panels and slots keep what the previous tab put there.
void InventoryManager::ShowDroneInvetory() {
    Highlight(2);
    if (UIManager::ins)
        UIManager::ins->ShowNoticeShop(false, "", "Coming Soon", 0.0f);
}

// Moves every weapon slot at status 0 to 1 and redraws those at 3. idGun gets no exception: if its
// slot is already at 0 when this runs, it becomes 1 too.
void InventoryManager::CheckGunStatusAfterSellect(int idGun) {
    for (int i = 0; i < numberOfGun && i < static_cast<int>(ListItem.size()); ++i) {
        ItemGunInfo* slot = GunSlot(i);
        if (slot->status == 0) {
            slot->SetStatus(1);
            slot->ApplyStatus();
        } else if (slot->status == 3) {
            slot->ApplyStatus();
        }
    }
    ShowGunPreview(idGun);
    // Takes no id and reads the saved IdGunCurrent, so the figures match idGun only if it was
    // saved before this call.
    UpdateGunInfo();
}

void InventoryManager::CheckSkinStatusAfterSellect(int idSKin) {
    for (int i = 0; i < numberOfSkin && i < static_cast<int>(ListItem.size()); ++i) {
        ItemSkinInfo* slot = SkinSlot(i);
        if (slot->status == 0) {
            slot->SetStatus(1);
            slot->ApplyStatus();
        } else if (slot->status == 3) {
            slot->ApplyStatus();
        }
    }
    ShowSkinPreview(idSKin);
    // The skin id is passed on directly, so the description does not depend on what is saved.
    UpdateInfoSkin(idSKin);
}

Task<> InventoryManager::UpdateInfoSkin(int idSkin) {
    Ref<InventoryManager> self(this);
    const ItemSkinData* row = nullptr;
    try {
        // A failed load leaves row null and so ends like a missing row: a log line and an empty
        // description.
        row = co_await ItemSkinStats::GetData(idSkin);
    } catch (const TaskError&) {
    }
    if (!self)
        co_return;
    if (!row)
        Log::Error("InventoryManager: the skin table has no row " + std::to_string(idSkin) + "; no description");
    SetText(textInfoSkin, row ? row->decription : std::string());
}

Task<> InventoryManager::UpdateGunInfo() {
    Ref<InventoryManager> self(this);
    Show(infoGun, true);
    Show(infoSkin, false);
    int id = PlayerPrefs::GetInt(Variable::IdGunCurrent, 1);
    const ItemGunData* item = nullptr;
    const GunStatsData* stats = nullptr;
    // If the second load throws, item is set and stats is not. The test below then clears all
    // three texts, so a new name never stands beside old figures.
    try {
        item = co_await ItemGunStats::GetData(id);
        stats = co_await GunStats::GetData(id);
    } catch (const TaskError&) {
    }
    if (!self)
        co_return;
    if (!item || !stats) {
        Log::Error("InventoryManager: weapon " + std::to_string(id) + " has no table row; no figures");
        SetText(nameGun, "");
        SetText(damage, "");
        SetText(fireRate, "");
        co_return;
    }
    float level = static_cast<float>(PlayerPrefs::GetInt(Variable::LevelDamageCurrent, 0));
    // Without a GunController in the scene, the figure leaves out its bonus.
    float add = GunController::ins ? GunController::ins->damageAdd : 0.0f;
    SetText(nameGun, item->name);
    SetText(damage, std::to_string(DamageFigure(stats->damage, level, add)));
    SetText(fireRate, std::to_string(FireRateFigure(stats->fireRate)));
}

// Ids start at 1, so id 3 shows listGun[2]. An unknown id hides every model and leaves previewGun
// at -1.
void InventoryManager::ShowGunPreview(int id) {
    bool known = id >= 1 && id <= static_cast<int>(listGun.size());
    if (!known)
        Log::Error("InventoryManager: weapon " + std::to_string(id) + " has no preview");
    for (int i = 0; i < static_cast<int>(listGun.size()); ++i)
        if (listGun[i])
            listGun[i]->SetActive(i == id - 1);
    if (ThowerTank)
        ThowerTank->SetActive(id == 10);
    previewGun = known ? id : -1;
}

void InventoryManager::ShowSkinPreview(int id) {
    int count = static_cast<int>(listNewSKin.size());
    // Ids below kModelCount have a model of their own. Higher ones are materials worn by model 0:
    // kModelCount + 2 means model 0 with listMatSkin[2].
    bool known = id >= 0 && (id < kModelCount ? id < count : id - kModelCount < static_cast<int>(listMatSkin.size()));
    if (!known) {
        Log::Error("InventoryManager: skin " + std::to_string(id) + " has no preview; skin 0's is shown");
        id = 0;
    }
    // All models go off first, so that the previous skin's model does not stay beside the new one.
    for (GameObject* model : listNewSKin)
        if (model)
            model->SetActive(false);
    int model = id < kModelCount ? id : 0;
    if (model < count && listNewSKin[model])
        listNewSKin[model]->SetActive(true);
    previewSkin = model < count ? model : -1;
    previewMaterial = id < kModelCount ? -1 : id - kModelCount;
    if (skinnedMeshRenderer) {
        // The renderer's own material is kept before the first replacement. Without it, a skin
        // that has its own model could not undo the material of the skin shown before.
        if (!ownMaterial_)
            ownMaterial_ = skinnedMeshRenderer->material;
        skinnedMeshRenderer->material = previewMaterial >= 0 ? listMatSkin[previewMaterial] : ownMaterial_;
    }
}

} // namespace fw
