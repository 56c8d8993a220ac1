#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Task.h"
#include "engine/visual/Visual.h"
#include "game/ui/shop/ItemInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class GameObject;
class Image;
class MeshRenderer;
class Text;
class UIElement;

// The inventory panel: the weapon tab (slots, the held weapon's preview and
// figures), the skin tab (slots, preview, description, carousel) and the drone tab.
class InventoryManager : public Component {
public:
    inline static InventoryManager* ins = nullptr;

    static constexpr int kSlotCount = 20;
    static constexpr int kModelCount = 8;

    // The slot objects, shared by both tabs; each carries an ItemGunInfo and an ItemSkinInfo.
    std::vector<GameObject*> ListItem;
    int numberOfGun = 20;
    int numberOfSkin = 14;
    std::vector<std::string> listIconGun;  // sprite per weapon id - 1
    std::vector<std::string> listIconSKin; // sprite per skin id
    std::vector<GameObject*> listGun;      // preview per weapon id - 1
    GameObject* ThowerTank = nullptr;
    std::vector<GameObject*> listNewSKin;  // previews of skins 0 to 7
    std::vector<MaterialRef> listMatSkin;  // skins from 8 on, worn by model 0
    MeshRenderer* skinnedMeshRenderer = nullptr;
    std::vector<UIElement*> bgActive;      // tab highlights: weapons, skins, drones
    UIElement* PanelGun = nullptr;
    UIElement* PanelSkin = nullptr;
    UIElement* infoGun = nullptr;
    UIElement* infoSkin = nullptr;
    Text* nameGun = nullptr;
    Text* damage = nullptr;
    Text* fireRate = nullptr;
    Text* textInfoSkin = nullptr;

    // What the previews show: the weapon id (-1 none), the model index (-1 none) and the
    // index into listMatSkin (-1 for a model's own look).
    int previewGun = -1;
    int previewSkin = -1;
    int previewMaterial = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Task<> ShowGunItem();
    Task<> ShowItemSkin();
    void ShowDroneInvetory();
    void CheckGunStatusAfterSellect(int idGun);
    void CheckSkinStatusAfterSellect(int idSKin);
    Task<> UpdateInfoSkin(int idSkin);
    // The held weapon's name, damage and fire-rate figures.
    Task<> UpdateGunInfo();

    void ShowGunPreview(int id);
    void ShowSkinPreview(int id);

    // The figures of the information box, in single precision as the game shows them.
    static int DamageFigure(float rowDamage, float levelDamage, float damageAdd);
    static int FireRateFigure(float fireRate);

    ItemGunInfo* GunSlot(int i) const;
    ItemSkinInfo* SkinSlot(int i) const;

private:
    // Takes the stored status of `key`, or the row's (stored) when absent or out of range.
    static int StatusOf(const std::string& key, int rowStatus);
    void Highlight(int tab);
    void EnableSlot(int i, bool gun);

    MaterialRef ownMaterial_; // model 0's own look, for skins 0 to 7
    InspectRegistrations inspect_;
};

} // namespace fw
