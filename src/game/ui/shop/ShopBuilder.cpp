/*
 * Assembles the shop's interface and its 3D stage in code and wires the objects to the components
 * that run them. The try-a-weapon offer comes first and needs neither the inventory panel nor its
 * camera; the rest is built only when both exist. The panel's backgrounds leave a gap through
 * which the stage under the camera is seen. One grid of slots serves both item tabs, and the
 * carousel pairs an empty scroll area with figures standing on the stage. List order matters
 * throughout, since other code finds icons, previews and materials by an index derived from the
 * item id.
 */
#include "game/ui/shop/ShopBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/visual/Visual.h"
#include "game/ui/HudKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/shop/InventoryManager.h"
#include "game/ui/shop/SortShopPopup.h"
#include "game/ui/shop/TryGun.h"

#include <string>

namespace fw {
namespace {

const glm::vec4 kPanelColor{0.11f, 0.13f, 0.18f, 0.96f};
const glm::vec4 kSlotColor{0.2f, 0.24f, 0.32f, 1.0f};
const glm::vec4 kSelectColor{0.3f, 0.85f, 0.35f, 0.55f};
const glm::vec4 kLockColor{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kAdsColor{0.95f, 0.65f, 0.1f, 1.0f};
const glm::vec4 kGemBarColor{0.1f, 0.1f, 0.15f, 0.85f};
const glm::vec4 kHighlight{1.0f, 0.85f, 0.2f, 1.0f};
const glm::vec4 kButtonColor{0.2f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kBuyColor{0.2f, 0.75f, 0.3f, 1.0f};

// The centre of the shop stage, far from every play field.
const glm::vec3 kStage{CharacterShop::kCentreX, 0.0f, 0.0f};

using hud::Box;
using hud::Put;


Text* Words(UIElement* parent, const std::string& name, const std::string& text, float fontSize, glm::vec2 anchor,
            glm::vec2 pos, glm::vec2 size) {
    auto* label = Put<Text>(parent, name, anchor, pos, size);
    label->text = text;
    label->fontSize = fontSize;
    label->shadow = true;
    return label;
}

// An empty caption creates no label child; the slots and the buy button use that because they
// place their own texts.
Button* Btn(UIElement* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const glm::vec4& color, const std::string& caption, float fontSize = 44.0f, bool active = true) {
    auto* button = Put<Button>(parent, name, anchor, pos, size, active);
    button->SetColor(color);
    if (!caption.empty()) {
        auto* label = button->AddChild<Text>("Text");
        label->Stretch();
        label->text = caption;
        label->fontSize = fontSize;
        label->shadow = true;
    }
    return button;
}

// Spreads n colours around a six-part colour wheel: h picks the part and f is the position inside
// it. Hue(1, 8, 0.85) gives h = 0.75, so part 0 and {0.85, 0.6375, 0.2}.
glm::vec4 Hue(int i, int n, float value) {
    float h = static_cast<float>(i) / static_cast<float>(n) * 6.0f;
    float f = h - static_cast<float>(static_cast<int>(h));
    // The modulo matters when i equals n: weapon 20 of 20 gives h = 6, which wraps to part 0
    // instead of falling into the default case.
    switch (static_cast<int>(h) % 6) {
    case 0:
        return {value, value * f, 0.2f, 1.0f};
    case 1:
        return {value * (1.0f - f), value, 0.2f, 1.0f};
    case 2:
        return {0.2f, value, value * f, 1.0f};
    case 3:
        return {0.2f, value * (1.0f - f), value, 1.0f};
    case 4:
        return {value * f, 0.2f, value, 1.0f};
    default:
        return {value, 0.2f, value * (1.0f - f), 1.0f};
    }
}

// Places the shape relative to its parent and returns the renderer, so that a caller can keep it
// and change its material later.
MeshRenderer* Part(Scene& scene, GameObject* parent, const std::string& name, Primitive shape, MaterialRef look,
                   glm::vec3 at, glm::vec3 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>(shape, std::move(look));
    r->size = size;
    return r;
}

// A standing figure in a skin's colours; the torso is what a material variant recolours.
GameObject* Figure(Scene& scene, GameObject* parent, const std::string& name, const glm::vec4& colour,
                   MeshRenderer*& torso) {
    GameObject* model = scene.CreateObject(name, parent);
    torso = Part(scene, model, "Torso", Primitive::Capsule, MakeMaterial(name, colour), {0.0f, 0.9f, 0.0f},
                 {0.5f, 0.9f, 0.35f});
    // Created on the first call and shared by the heads of later figures, while torso and legs get
    // materials of their own.
    static const MaterialRef tone = MakeMaterial("ShopSkinTone", {0.93f, 0.76f, 0.62f, 1.0f});
    Part(scene, model, "Head", Primitive::Sphere, tone, {0.0f, 1.6f, 0.0f}, glm::vec3(0.34f));
    // Halving the colour also halves its alpha, so 0.5 is added back: 1 * 0.5 + 0.5 = 1 keeps the
    // legs opaque.
    Part(scene, model, "Legs", Primitive::Box, MakeMaterial(name + "Legs", colour * 0.5f + glm::vec4(0, 0, 0, 0.5f)),
         {0.0f, 0.3f, 0.0f}, {0.4f, 0.6f, 0.3f});
    return model;
}

// Fills one complete set of skin looks: a separate model for each skin below kModelCount, then one
// material for each later skin. The models start hidden, and whoever owns the set chooses which to
// show.
void Models(Scene& scene, GameObject* parent, std::vector<GameObject*>& models, std::vector<MaterialRef>& variants,
            MeshRenderer*& skinned, const std::string& prefix) {
    for (int i = 0; i < InventoryManager::kModelCount; ++i) {
        MeshRenderer* torso = nullptr;
        GameObject* model = Figure(scene, parent, prefix + std::to_string(i), Hue(i, 8, 0.85f), torso);
        model->SetActive(false);
        models.push_back(model);
        // Only model 0 wears the variants, so its torso is the renderer handed back.
        if (i == 0)
            skinned = torso;
    }
    // Skin i lands at variants[i - 8], the index CharacterShop::OnEnable computes; skin 8 is
    // variants[0]. The lower value of 0.55 makes these colours darker than the models' 0.85.
    for (int i = InventoryManager::kModelCount; i < SortShopPopup::kSkinCount; ++i)
        variants.push_back(MakeMaterial(prefix + std::to_string(i), Hue(i - 8, 6, 0.55f)));
}

ShopSlotViews Slot(UIElement* grid, int i) {
    std::string n = std::to_string(i);
    const glm::vec2 size{236.0f, 170.0f};
    // Four columns, filled row by row. Slot 5 is column 1, row 1, at x = 20 + 256 = 276 and y =
    // 180. The last of twenty slots ends at x = 1024 and y = 890, inside the 1044 by 900 grid.
    glm::vec2 at{20.0f + static_cast<float>(i % 4) * 256.0f, static_cast<float>(i / 4) * 180.0f};
    ShopSlotViews v;
    v.itemBtn = Btn(grid, "itemBtn" + n, {0.0f, 0.0f}, at, size, kSlotColor, "");
    // The button is itself the root, so the other views are its children and are hidden along with
    // it.
    v.root = v.itemBtn;
    v.selectItem = Box(v.itemBtn, "selectItem" + n, {0.5f, 0.5f}, {0.0f, 0.0f}, size, kSelectColor, false);
    v.itemIcon = Box(v.itemBtn, "itemIcon" + n, {0.5f, 0.0f}, {0.0f, 10.0f}, {90.0f, 90.0f}, glm::vec4(1.0f));
    v.nameItem = Words(v.itemBtn, "nameItem" + n, "", 28.0f, {0.5f, 1.0f}, {0.0f, -6.0f}, {226.0f, 50.0f});
    v.LockPanel = Box(v.itemBtn, "LockPanel" + n, {0.5f, 0.5f}, {0.0f, 0.0f}, size, kLockColor, false);
    Image* lock = Box(v.itemBtn, "Lock" + n, {1.0f, 0.0f}, {-8.0f, 8.0f}, {44.0f, 44.0f}, {0.8f, 0.8f, 0.85f, 1.0f}, false);
    v.Lock = lock;
    v.pricePanel = Box(v.itemBtn, "pricePanel" + n, {0.5f, 1.0f}, {0.0f, -52.0f}, {200.0f, 50.0f}, kGemBarColor, false);
    Image* gem = Box(v.pricePanel, "priceGemIcon", {0.0f, 0.5f}, {6.0f, 0.0f}, {40.0f, 40.0f}, glm::vec4(1.0f));
    gem->sprite = "gem";
    // Needs its own line because the loop below covers only the direct views of the slot, not what
    // lies inside the price panel.
    gem->raycastTarget = false;
    v.priceText = Words(v.pricePanel, "priceText" + n, "", 32.0f, {1.0f, 0.5f}, {-6.0f, 0.0f}, {144.0f, 50.0f});
    // Takes the same place as the price panel; ApplyStatus shows one for status 3 and the other
    // for 4, so they do not overlap.
    v.AdsPanel = Box(v.itemBtn, "AdsPanel" + n, {0.5f, 1.0f}, {0.0f, -52.0f}, {200.0f, 50.0f}, kAdsColor, false);
    Words(v.AdsPanel, "Text", "Video", 30.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 50.0f});
    hud::IconAt(v.AdsPanel, "iconVideo", 40.0f, {0.0f, 0.5f}, {8.0f, 0.0f});
    // Keeps the pictures from catching clicks meant for itemBtn beneath them. The views are held
    // as plain elements, so the cast picks out the images and passes over the name text.
    for (UIElement* e : std::initializer_list<UIElement*>{v.selectItem, v.itemIcon, v.nameItem, v.LockPanel, v.Lock,
                                                          v.pricePanel, v.AdsPanel})
        if (auto* image = dynamic_cast<Image*>(e))
            image->raycastTarget = false;
    return v;
}

void BuildTryGun(Scene& scene, UIManager& ui, GameObject* owner, const std::vector<std::string>& icons,
                 PanelLink& link) {
    UIElement* panel = ui.tryGunPanel;
    Box(panel, "tryGunBack", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 320.0f}, kPanelColor);
    Words(panel, "tryGunTitle", "Try it!", 40.0f, {0.5f, 0.0f}, {0.0f, 10.0f}, {280.0f, 60.0f});
    // Created inactive, so that its panel, icons and button are filled in before the component
    // goes live.
    GameObject* object = scene.CreateObject("TryGun", owner, false);
    auto* offer = object->AddComponent<TryGun>();
    offer->panel = panel;
    offer->listIconGun = icons;
    offer->iconGun = Box(panel, "iconGun", {0.5f, 0.0f}, {0.0f, 80.0f}, {130.0f, 110.0f}, glm::vec4(1.0f));
    offer->iconGun->raycastTarget = false;
    offer->slideImg = Box(panel, "slideImg", {0.5f, 0.0f}, {0.0f, 200.0f}, {260.0f, 20.0f}, kHighlight);
    offer->btnTry = Btn(panel, "btnTry", {0.5f, 1.0f}, {0.0f, -10.0f}, {260.0f, 80.0f}, kAdsColor, "Try (video)", 34.0f);
    hud::VideoMark(offer->btnTry);
    // Pairs the panel with the object that serves it, in the link owned by the shop's root object.
    link.links.emplace_back(panel, object);
}

} // namespace

void BuildShop(Scene& scene, UIManager& ui) {
    GameObject* owner = scene.CreateObject("Shop");
    auto* link = owner->AddComponent<PanelLink>();
    std::vector<std::string> gunIcons, skinIcons;
    // Weapon ids start at 1 and skin ids at 0, so "gun1" sits at index 0 and is found by id - 1,
    // while "skin0" is found by the id itself.
    for (int id = 1; id <= 20; ++id)
        gunIcons.push_back("gun" + std::to_string(id));
    for (int id = 0; id < SortShopPopup::kSkinCount; ++id)
        skinIcons.push_back("skin" + std::to_string(id));
    // Built ahead of the check below, so the offer exists even without an inventory panel or its
    // camera.
    BuildTryGun(scene, ui, owner, gunIcons, *link);
    if (!ui.InventoryPanel || !ui.CameraUI)
        return;

    // The shop stage, framed by the inventory's camera; it lives under that camera, so it is
    // only there, and only updated, while the inventory is open.
    GameObject* camera = ui.CameraUI;
    // The camera is placed before the stage is created under it; moving it afterwards would carry
    // the stage away from kStage.
    camera->transform.SetPosition(kStage + glm::vec3(0.0f, 1.6f, -7.0f));
    camera->transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GameObject* stage = scene.CreateObject("ShopStage", camera);
    stage->transform.SetPosition(kStage);
    Part(scene, stage, "ShopFloor", Primitive::Box, MakeMaterial("ShopFloor", {0.3f, 0.32f, 0.38f, 1.0f}),
         {0.0f, -0.05f, 0.0f}, {8.0f, 0.1f, 4.0f});

    // The panel lets the stage show through a window between its header and its grid.
    UIElement* panel = ui.InventoryPanel;
    if (auto* image = dynamic_cast<Image*>(panel))
        image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // On a panel 1920 high, the header's 330 and the footer's 960 leave a window of 630 for the
    // stage.
    Image* header = Box(panel, "headerBack", {0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 330.0f}, kPanelColor);
    // The panel already has children, so both backgrounds are moved to the front of the child
    // order instead of staying last.
    header->SetSiblingIndex(0);
    Image* footer = Box(panel, "footerBack", {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 960.0f}, kPanelColor);
    footer->SetSiblingIndex(1);

    GameObject* managerObject = scene.CreateObject("InventoryManager", owner);
    auto* inv = managerObject->AddComponent<InventoryManager>();
    inv->listIconGun = gunIcons;
    inv->listIconSKin = skinIcons;
    // The order here sets the order of bgActive: with the three tabs present, 0 is weapons, 1 is
    // skins and 2 is drones.
    for (Button* tab : {ui.btnGunIn, ui.btnSkinIn, ui.btnDrone}) {
        if (!tab)
            continue;
        Image* bar = Box(tab, "bgActive", {0.5f, 1.0f}, {0.0f, 12.0f}, {300.0f, 12.0f}, kHighlight, false);
        bar->raycastTarget = false;
        inv->bgActive.push_back(bar);
    }
    // Both tab panels fill the same area below the header, 330 + 1590 = 1920, and the weapon one
    // is the one that starts active.
    inv->PanelGun = Put<UIElement>(panel, "PanelGun", {0.5f, 0.0f}, {0.0f, 330.0f}, {1080.0f, 1590.0f});
    inv->PanelSkin = Put<UIElement>(panel, "PanelSkin", {0.5f, 0.0f}, {0.0f, 330.0f}, {1080.0f, 1590.0f}, false);

    // The weapon previews, on the stand beside the wearer.
    GameObject* guns = scene.CreateObject("GunPreviews", stage);
    guns->transform.localPosition = {1.2f, 1.1f, 0.0f};
    for (int id = 1; id <= 20; ++id) {
        // Hidden until chosen. Weapon id is stored at listGun[id - 1], so weapon 1 is the first
        // entry.
        GameObject* gun = scene.CreateObject("PreviewGun" + std::to_string(id), guns, false);
        Part(scene, gun, "Barrel", Primitive::Box, MakeMaterial("PreviewGun" + std::to_string(id), Hue(id, 20, 0.8f)),
             glm::vec3(0.0f), {0.9f, 0.22f, 0.22f});
        inv->listGun.push_back(gun);
    }
    // Kept in its own field and out of listGun, so the index of each weapon preview is unaffected.
    inv->ThowerTank = scene.CreateObject("ThowerTank", guns, false);
    Part(scene, inv->ThowerTank, "Tank", Primitive::Cylinder, MakeMaterial("ThowerTank", {0.8f, 0.3f, 0.1f, 1.0f}),
         {0.0f, 0.0f, 0.35f}, {0.3f, 0.6f, 0.3f});
    // Stands left of the stage's centre, with the weapons to its right at 1.2, so both can be seen
    // together.
    GameObject* wearer = scene.CreateObject("SkinPreview", stage);
    wearer->transform.localPosition = {-0.6f, 0.0f, 0.0f};
    Models(scene, wearer, inv->listNewSKin, inv->listMatSkin, inv->skinnedMeshRenderer, "PreviewSkin");

    // The weapon tab's information box.
    inv->infoGun = Box(inv->PanelGun, "infoGun", {0.0f, 0.0f}, {30.0f, 20.0f}, {420.0f, 220.0f}, kGemBarColor);
    inv->nameGun = Words(inv->infoGun, "infoGunName", "", 40.0f, {0.5f, 0.0f}, {0.0f, 10.0f}, {400.0f, 60.0f});
    Words(inv->infoGun, "damageLabel", "Damage", 32.0f, {0.0f, 0.0f}, {16.0f, 90.0f}, {200.0f, 50.0f});
    inv->damage = Words(inv->infoGun, "infoGunDamage", "", 36.0f, {1.0f, 0.0f}, {-16.0f, 90.0f}, {180.0f, 50.0f});
    Words(inv->infoGun, "fireRateLabel", "Fire rate", 32.0f, {0.0f, 0.0f}, {16.0f, 150.0f}, {200.0f, 50.0f});
    inv->fireRate = Words(inv->infoGun, "infoGunFireRate", "", 36.0f, {1.0f, 0.0f}, {-16.0f, 150.0f}, {180.0f, 50.0f});
    inv->infoSkin = Box(inv->PanelSkin, "infoSkin", {0.0f, 0.0f}, {30.0f, 20.0f}, {620.0f, 120.0f}, kGemBarColor);
    inv->textInfoSkin = Words(inv->infoSkin, "textInfoSkin", "", 32.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 110.0f});

    // The twenty slots: one grid, laid out the same on both tabs.
    UIElement* grid = Put<UIElement>(panel, "ItemGrid", {0.5f, 1.0f}, {0.0f, -20.0f}, {1044.0f, 900.0f});
    for (int i = 0; i < InventoryManager::kSlotCount; ++i) {
        ShopSlotViews views = Slot(grid, i);
        GameObject* slot = scene.CreateObject("ListItem" + std::to_string(i), managerObject);
        // Both components receive the same view pointers, so the slot shows the status of
        // whichever applied its own last.
        slot->AddComponent<ItemGunInfo>()->views = views;
        slot->AddComponent<ItemSkinInfo>()->views = views;
        inv->ListItem.push_back(slot);
    }

    // The carousel over the stage window of the skin tab.
    GameObject* carouselObject = scene.CreateObject("SortShopPopup", owner);
    auto* carousel = carouselObject->AddComponent<SortShopPopup>();
    UIElement* view = Put<UIElement>(inv->PanelSkin, "ShopPopup", {0.5f, 0.0f}, {0.0f, 150.0f}, {1080.0f, 520.0f});
    carousel->popup = view;
    carousel->scroll = Put<ScrollRect>(view, "carouselScroll", {0.5f, 0.0f}, {0.0f, 0.0f}, {760.0f, 520.0f});
    carousel->scroll->vertical = false;
    // One page of 760 per skin in a viewport 760 wide, so the scroll range is kSkinCount - 1 pages
    // and page k rests at k / (kSkinCount - 1), the position MoveTo aims for. The content holds no
    // items; it only gives the scroll its length.
    UIElement* content = Put<UIElement>(carousel->scroll, "carouselContent", {0.0f, 0.0f}, {0.0f, 0.0f},
                                        {760.0f * SortShopPopup::kSkinCount, 520.0f});
    carousel->scroll->SetContent(content);
    carousel->btnLeft = Btn(view, "btnLeft", {0.0f, 0.5f}, {20.0f, 0.0f}, {120.0f, 160.0f}, kButtonColor, "<", 80.0f);
    carousel->btnRight =
        Btn(view, "btnRight", {1.0f, 0.5f}, {-20.0f, 0.0f}, {120.0f, 160.0f}, kButtonColor, ">", 80.0f);
    // Starts hidden, and appears once ShowBuy finds the centred skin for sale. It hangs on
    // PanelSkin rather than on the carousel's view.
    carousel->btnBuy = Btn(inv->PanelSkin, "btnBuy", {1.0f, 0.0f}, {-30.0f, 20.0f}, {340.0f, 120.0f}, kBuyColor, "",
                           44.0f, false);
    Image* gem = Box(carousel->btnBuy, "buyGemIcon", {0.0f, 0.5f}, {20.0f, 0.0f}, {70.0f, 70.0f}, glm::vec4(1.0f));
    gem->sprite = "gem";
    gem->raycastTarget = false;
    carousel->textPrice =
        Words(carousel->btnBuy, "textPrice", "", 48.0f, {1.0f, 0.5f}, {-20.0f, 0.0f}, {220.0f, 110.0f});
    // Lives on the stage, apart from the interface, so the carousel keeps a pointer to switch it
    // along with its popup.
    GameObject* row = scene.CreateObject("CarouselItems", stage);
    carousel->stageItems = row;
    for (int k = 0; k < SortShopPopup::kSkinCount; ++k) {
        GameObject* itemObject = scene.CreateObject("CharacterShop" + std::to_string(k), row, false);
        // The same place ItemX gives for a scroll position of 0: item 0 in the centre and the
        // others spaced out to its right.
        itemObject->transform.SetPosition(kStage + glm::vec3(k * SortShopPopup::kSpacing, 0.0f, 0.0f));
        auto* item = itemObject->AddComponent<CharacterShop>();
        item->idSkin = k;
        // A child of its own, so CharacterShop can hide the figure while the item stays active and
        // goes on updating.
        item->figure = scene.CreateObject("Figure", itemObject);
        Models(scene, item->figure, item->listNewSKin, item->listMatSkin, item->skinnedMeshRenderer,
               "CarouselSkin" + std::to_string(k) + "_");
        // Activated only now because OnEnable picks the look from idSkin and the lists filled
        // above; earlier it would find them empty.
        itemObject->SetActive(true);
        carousel->items.push_back(item);
    }
}

} // namespace fw
