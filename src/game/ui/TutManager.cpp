/*
 * Leads a new player through the first stages with hints, remembering finished steps as stored
 * keys. Other game code reaches the steps through the GameSeams slots filled in Awake. Several
 * hide calls also open what comes next: moving leads to repairing and then to play, and building
 * the base leads to the upgrade shop or straight back to play. The overlay steps share overlay_,
 * which admits one of them at a time, and isShowTut, which tells the HUD that one is running.
 * BuildTutorial creates the hints and pointers from an already built HUD.
 */
#include "game/ui/TutManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/base/Door.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "engine/ui/Canvas.h"

namespace fw {
namespace {

// A key that was never written reads as 0, so a fresh store has every step still to do.
bool Done(const char* key) {
    return PlayerPrefs::GetInt(key, 0) != 0;
}

void Store(const char* key) {
    PlayerPrefs::SetInt(key, 1);
    // Saved at once, so a finished step stays finished if the game is closed right after it.
    PlayerPrefs::Save();
}

// The hide methods use this as their guard: a hint that is missing or already down neither
// advances the chain nor stores a key.
bool Shown(const UIElement* e) {
    return e && e->activeSelf();
}

bool Shown(const GameObject* o) {
    return o && o->activeSelf();
}

void SetActive(UIElement* e, bool active) {
    if (e)
        e->SetActive(active);
}

void SetActive(GameObject* o, bool active) {
    if (o)
        o->SetActive(active);
}

// Door repair spots come back for the doors that need them only.
void ShowRepairSpots() {
    if (!TowerManager::ins)
        return;
    // A door at 60 of 100 hp gets its spot back; one at full hp does not.
    for (Door* d : TowerManager::ins->listDoor)
        if (d->posBuildDoorCor && d->hp > d->hpCurrent)
            d->posBuildDoorCor->SetActive(true);
}

} // namespace

const std::vector<const char*>& TutManager::FinishedKeys() {
    static const std::vector<const char*> keys = {
        Variable::TutMove,      Variable::TutRepairDoor, Variable::TutPlayBtn,   Variable::TutBuildBase,
        Variable::TutToUpgradeShop, Variable::TutUpgrade, Variable::TutUnlockGun, Variable::TutBuildCastle,
        Variable::TutInventory, Variable::TutMission,    Variable::TutFixALl,    Variable::TutAddAI,
    };
    return keys;
}

void TutManager::StoreFinished() {
    for (const char* key : FinishedKeys())
        PlayerPrefs::SetInt(key, 1);
    // One save after the loop covers the whole list.
    PlayerPrefs::Save();
}

void TutManager::Awake() {
    ins = this;
    FillSeams();
    inspect_.Field("TutManager.isShowTut", [this] { return isShowTut; });
}

// The handlers capture this, so OnDestroy has to empty the slots before the manager goes.
void TutManager::FillSeams() {
    auto& s = GameSeams::Get();
    auto Fill = [this](auto& slot, auto handler) { seams_.Fill(slot, std::move(handler)); };
    Fill(s.hideTutMove, [this] { HideTutMove(); });
    Fill(s.hideTutRepair, [this] { HideTutRepair(); });
    Fill(s.hideTutToUpgradeShop, [this] { HideTutToUpgradeShop(); });
    Fill(s.hideTutUnlockGun, [this] { HideTutUnlockGun(); });
    Fill(s.hideTutBuildCastle, [this] { HideTutBuildCastle(); });
    // A new room may bring the spot that a hidden pointer was waiting for, so both room-bound
    // pointers try their placement again.
    Fill(s.roomBuilt, [this] {
        ShowTutUnlockGun();
        ShowTutBuildCastle();
    });
    Fill(s.hideTutBuildBase, [this] { HideTutBuilBase(); });
    Fill(s.showTutBuildBase, [this] { ShowTutBuildBase(); });
    Fill(s.hideTutPlayBtn, [this] { HideTutPlayBtn(); });
    Fill(s.showTutInventory, [this] { ShowTutInventory(); });
    Fill(s.hideTutInvetory, [this] { HideTutInvetory(); });
    Fill(s.showTutMission, [this] { ShowTutMission(); });
    Fill(s.hideTutMission, [this] { HideTutMission(); });
    Fill(s.showTutFixAll, [this] { ShowTutFixAll(); });
    Fill(s.hideTutFixAll, [this] { HideTutFixAll(); });
    Fill(s.showTutAddAI, [this] { ShowTutAddAI(); });
    Fill(s.hideTutAddAI, [this] { HideTutAddAI(); });
    Fill(s.showTutUpgrade, [this] { ShowTutUpgrade(); });
    Fill(s.hideTutUpagrade, [this] { HideTutUpagrade(); });
    Fill(s.isShowTut, [this] { return isShowTut; });
    Fill(s.tutOverlayTaken, [this] { return OverlayTaken(); });
}

void TutManager::OnDestroy() {
    inspect_.Clear();
    if (ins != this)
        return;
    ins = nullptr;
    seams_.Empty();
}

// The pointer floats 2.5 units above its spot: a spot at (3, 0, 4) puts it at (3, 2.5, 4). Without
// a spot the pointer keeps its position, and the result tells the caller to leave it hidden.
bool TutManager::PlaceAt(GameObject* pointer, const char* tag) {
    if (!pointer)
        return false;
    GameObject* spot = SceneManager::FindWithTag(tag);
    if (spot)
        pointer->transform.SetPosition(spot->transform.position() + glm::vec3(0.0f, 2.5f, 0.0f));
    return spot != nullptr;
}

void TutManager::Start() {
    PlaceAt(tutRepairDoor, Variable::TagPosBuildDoor);
    PlaceAt(tutBuildBase, Variable::TagWallUpdate);
    PlaceAt(tutGotoUpgradeShop, Variable::TagPosUpgrade);
    if (!Done(Variable::TutMove)) {
        // The repair spots are out of the way while the player learns to move; HideTutMove brings
        // back those of damaged doors.
        if (TowerManager::ins)
            TowerManager::ins->TurnOfPosRepairDoor(false);
        SetActive(tutMovePanel, true);
        if (PlayerController::ins)
            PlayerController::ins->CheckTutMove();
    }
    // The play button is held back only when none of the three steps is done. A single stored key,
    // such as TutPlayBtn alone, leaves it visible.
    if (!Done(Variable::TutPlayBtn) && !Done(Variable::TutMove) && !Done(Variable::TutBuildBase))
        SetActive(btnPlay, false);
    ShowTutUnlockGun();
    ShowTutBuildCastle();
}

void TutManager::ShowBtnPlay() {
    if (UIManager::ins)
        UIManager::ins->ShowBtnPlay();
}

void TutManager::HideTutMove() {
    // The guard is the key and not the panel's visibility, so a repeated call cannot start the
    // repair step a second time.
    if (Done(Variable::TutMove))
        return;
    SetActive(tutMovePanel, false);
    Store(Variable::TutMove);
    ShowTutRepair();
    ShowRepairSpots();
}

void TutManager::ShowTutRepair() {
    if (Done(Variable::TutRepairDoor)) {
        // A finished repair step is passed over, so the chain goes on to play instead of stopping
        // here.
        ShowTutPlayBtn();
        return;
    }
    SetActive(tutRepairDoor, true);
}

// No key is written here. What keeps the play hint from being opened again by a later repair is
// that the pointer is already down.
void TutManager::HideTutRepair() {
    if (!Shown(tutRepairDoor))
        return;
    SetActive(tutRepairDoor, false);
    ShowTutPlayBtn();
}

void TutManager::ShowTutPlayBtn() {
    // Play already pressed: the step is done and stays down.
    if (Done(Variable::TutPlayBtn))
        return;
    SetActive(tutPlayBtn, true);
    // Start may have hidden the play button, and the hint would then point at nothing.
    ShowBtnPlay();
}

// UIManager::StartStage calls this through its slot after storing TutPlayBtn, so ShowTutPlayBtn
// will not raise the hint again.
void TutManager::HideTutPlayBtn() {
    SetActive(tutPlayBtn, false);
}

void TutManager::ShowTutBuildBase() {
    // Stage 1 won again through the selector: the build step is not shown twice.
    if (Done(Variable::TutBuildBase))
        return;
    SetActive(tutBuildBase, true);
    // Play stays hidden until the chain ends: ShowTutToUpgradeShop brings it back when there is no
    // shop step to show, otherwise HideTutUpagrade does.
    SetActive(btnPlay, false);
}

void TutManager::HideTutBuilBase() {
    if (!Shown(tutBuildBase))
        return;
    SetActive(tutBuildBase, false);
    ShowTutToUpgradeShop();
}

void TutManager::ShowTutToUpgradeShop() {
    // Without an upgrade spot in the scene (or with the step done) the chain can only go on to play.
    if (Done(Variable::TutToUpgradeShop) || !SceneManager::FindWithTag(Variable::TagPosUpgrade)) {
        ShowBtnPlay();
        return;
    }
    SetActive(tutGotoUpgradeShop, true);
}

// Takes down the pointer only. The upgrade hint is opened by its own slot, and the play button
// waits for HideTutUpagrade.
void TutManager::HideTutToUpgradeShop() {
    SetActive(tutGotoUpgradeShop, false);
}

void TutManager::ShowTutUpgrade() {
    if (Done(Variable::TutUpgrade))
        return;
    SetActive(tutUpgrade, true);
}

void TutManager::HideTutUpagrade() {
    if (!Shown(tutUpgrade))
        return;
    // The key is written when the hint closes, so a player who quits with the hint still up sees
    // it again.
    if (!Done(Variable::TutUpgrade))
        Store(Variable::TutUpgrade);
    ShowBtnPlay();
    SetActive(tutUpgrade, false);
}

// A pointer whose spot is not in the scene yet (its room is still to build) waits hidden rather
// than standing at the origin, where the player starts; a built room brings it up.
void TutManager::ShowTutUnlockGun() {
    if (!Done(Variable::TutUnlockGun))
        SetActive(tutUnlockGun, PlaceAt(tutUnlockGun, Variable::TagPositionUnlockGun));
}

void TutManager::ShowTutBuildCastle() {
    if (!Done(Variable::TutBuildCastle))
        SetActive(tutBuildCastle, PlaceAt(tutBuildCastle, Variable::TagPosBuildCastle));
}

void TutManager::HideTutUnlockGun() {
    // A pointer still waiting for its room is not shown, so an early hide does not store the key
    // and the step can still come up later.
    if (!Shown(tutUnlockGun))
        return;
    SetActive(tutUnlockGun, false);
    Store(Variable::TutUnlockGun);
}

void TutManager::HideTutBuildCastle() {
    if (!Shown(tutBuildCastle))
        return;
    SetActive(tutBuildCastle, false);
    Store(Variable::TutBuildCastle);
}

// Claims overlay_ at once but leaves the picture to ShowOverlayCor a frame later. The claim in
// between is what makes OverlayTaken refuse a second step asked for in the same frame.
void TutManager::ShowOverlay(const char* key, UIElement* picture, bool flagNow) {
    // One overlay step at a time; the others keep their key 0 for their button's next showing.
    if (overlay_ || Done(key) || !picture)
        return;
    overlay_ = picture;
    // Stored as soon as it is shown: a player who quits now does not see it again.
    Store(key);
    // With flagNow false the flag rises together with the picture, so during the frame of waiting
    // isShowTut still reads false.
    if (flagNow)
        isShowTut = true;
    StartRoutine(ShowOverlayCor(picture));
}

Routine TutManager::ShowOverlayCor(UIElement* picture) {
    co_await NextFrame();
    // A hide during the waited frame has cleared overlay_, or another step has claimed it; this
    // picture must then stay down.
    if (overlay_ != picture)
        co_return;
    SetActive(tut, true);
    SetActive(picture, true);
    isShowTut = true;
}

void TutManager::HideOverlay(UIElement* picture) {
    // Only the step that holds the overlay may close it, so a late hide for another step cannot
    // take down the current picture.
    if (!picture || overlay_ != picture)
        return;
    overlay_ = nullptr;
    SetActive(tut, false);
    SetActive(picture, false);
    // StartSideTutorial in UIManager hid the play button when the step began; this is where it
    // returns.
    ShowBtnPlay();
    isShowTut = false;
}

void TutManager::ShowTutInventory() {
    ShowOverlay(Variable::TutInventory, tutInventory, true);
}

void TutManager::HideTutInvetory() {
    HideOverlay(tutInventory);
}

void TutManager::ShowTutMission() {
    ShowOverlay(Variable::TutMission, tutMission, false);
}

void TutManager::HideTutMission() {
    HideOverlay(tutMission);
}

void TutManager::ShowTutFixAll() {
    ShowOverlay(Variable::TutFixALl, tutFixAll, true);
}

void TutManager::HideTutFixAll() {
    HideOverlay(tutFixAll);
}

void TutManager::ShowTutAddAI() {
    ShowOverlay(Variable::TutAddAI, tutAddAi, true);
}

void TutManager::HideTutAddAI() {
    HideOverlay(tutAddAi);
}

void HideTutMove::Awake() {
    if (!button)
        return;
    // The listener is added only if button is set by now. BuildTutorial assigns it just after
    // adding the component, so this relies on Awake running later than that. The Ref turns a press
    // after this component has gone into a no-op.
    button->onClick.AddListener([self = Ref<HideTutMove>(this)] {
        if (self)
            self->OnPointerDown();
    });
}

void HideTutMove::OnPointerDown() {
    if (auto& hide = GameSeams::Get().hideTutMove)
        hide();
    // The control goes even when the slot is empty, so it does not stay over the panel taking
    // presses.
    if (button)
        button->SetActive(false);
}

namespace {

const glm::vec4 kHintColor{1.0f, 0.85f, 0.2f, 0.9f};

Image* Hint(UIElement* parent, const std::string& name, const std::string& caption, glm::vec2 anchor, glm::vec2 pos,
            glm::vec2 size) {
    auto* image = parent->AddChild<Image>(name);
    // One value serves as both anchors and the pivot, so pos is the offset between the same
    // relative point of the hint and of its parent.
    image->anchorMin = image->anchorMax = image->pivot = anchor;
    image->anchoredPosition = pos;
    image->sizeDelta = size;
    image->SetColor(kHintColor);
    // Presses pass through the hint to whatever lies under it, such as the button it points out.
    image->raycastTarget = false;
    auto* text = image->AddChild<Text>("Text");
    text->Stretch();
    text->text = caption;
    text->fontSize = 40.0f;
    text->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    image->SetActive(false);
    return image;
}

// The mesh sits on a child, so PlaceAt can move the pointer without touching the arrow's own
// scale.
GameObject* Pointer(Scene& scene, GameObject* parent, const char* name, const MaterialRef& look) {
    GameObject* pointer = scene.CreateObject(name, parent, false);
    GameObject* arrow = scene.CreateObject("Arrow", pointer);
    arrow->transform.localScale = glm::vec3(0.8f, 0.3f, 1.0f);
    arrow->AddComponent<MeshRenderer>(Primitive::Wedge, look);
    return pointer;
}

} // namespace

// A HUD element that is missing leaves its hint null. The SetActive and Shown helpers accept null,
// so such a step simply shows nothing.
TutManager* BuildTutorial(Scene& scene, UIManager& hud) {
    GameObject* owner = scene.CreateObject("TutManager");
    auto* t = owner->AddComponent<TutManager>();
    t->tut = hud.tut;
    t->btnPlay = hud.btnPlay;
    UIElement* root = hud.UI ? &hud.UI->root() : nullptr;
    if (root) {
        // Under the notices, over the HUD; the control covers the panel and ends the step when pressed.
        Image* move = Hint(root, "tutMovePanel", "Move with the joystick", {0.5f, 0.5f}, {0.0f, 300.0f},
                           {760.0f, 180.0f});
        move->SetSiblingIndex(hud.tut ? hud.tut->siblingIndex() : move->siblingIndex());
        auto* control = move->AddChild<Button>("HideTutMove");
        control->Stretch();
        // Fully transparent: the player sees the hint panel, while this button over it takes the
        // press.
        control->SetColor(glm::vec4(0.0f));
        auto* hide = scene.CreateObject("HideTutMove", owner)->AddComponent<HideTutMove>();
        hide->button = control;
        t->tutMovePanel = move;
    }
    if (hud.btnPlay && hud.btnPlay->parent())
        t->tutPlayBtn = Hint(hud.btnPlay->parent(), "tutPlayBtn", "Tap to play", {0.5f, 0.0f}, {0.0f, -120.0f},
                             {420.0f, 100.0f});
    if (hud.UpgradePanel)
        t->tutUpgrade = Hint(hud.UpgradePanel, "tutUpgrade", "Upgrade your damage", {0.5f, 0.0f}, {0.0f, -110.0f},
                             {600.0f, 100.0f});
    if (hud.tut) {
        auto picture = [&](const char* name, const char* caption) {
            return Hint(hud.tut, name, caption, {0.5f, 0.5f}, {0.0f, -300.0f}, {760.0f, 140.0f});
        };
        t->tutInventory = picture("tutInventory", "Your weapons and skins are here");
        t->tutMission = picture("tutMission", "Daily missions and rewards");
        t->tutFixAll = picture("tutFixAll", "Repair every door at once");
        t->tutAddAi = picture("tutAddAi", "Hire an ally: the first one is free");
    }
    // The five world pointers share this one material.
    MaterialRef look = MakeMaterial("tutPointer", kHintColor, glm::vec3(0.4f, 0.3f, 0.0f));
    t->tutRepairDoor = Pointer(scene, owner, "tutRepairDoor", look);
    t->tutBuildBase = Pointer(scene, owner, "tutBuildBase", look);
    t->tutGotoUpgradeShop = Pointer(scene, owner, "tutGotoUpgradeShop", look);
    t->tutUnlockGun = Pointer(scene, owner, "tutUnlockGun", look);
    t->tutBuildCastle = Pointer(scene, owner, "tutBuildCastle", look);
    return t;
}

} // namespace fw
