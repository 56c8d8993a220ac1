/*
 * Runs the player's base for one scene. Awake collects the rooms of the stored theme, fills the
 * selection seams and registers the inspection entries; Start puts up the first repair indicators.
 * StartTurn and EndTurn then switch between a stage in play and the pause after it, changing
 * repair spots, upgrade stands and indicators together. Two door tests drive the repairs: lost hit
 * points decide who gets an indicator and a rebuild, while isOpened decides the broken count and
 * the fix-all button. Nearly all of it walks listDoor, whose positions shift when a door leaves
 * play.
 */
#include "game/base/TowerManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/base/BasePickups.h"
#include "game/base/BaseTower.h"
#include "game/base/CastleDefence.h"
#include "game/base/Door.h"
#include "game/base/FlameTower.h"
#include "game/base/RepairDoorIndicatorUI.h"
#include "game/base/TrapBase.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/SpawnEnemy.h"

#include <algorithm>
#include <string>

namespace fw {
namespace {

// The lowest stored stage at which the fix-all button may show.
constexpr int kStageFixAll = 7;

// hp is the full value and hpCurrent what is left, so a door at 60 of 100 is damaged whether or
// not it has been opened.
bool IsDamaged(const Door* d) {
    return d->hp > d->hpCurrent;
}

} // namespace

void TowerManager::Awake() {
    ins = this;
    int theme = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1);
    const auto& themes = gameObject()->children();
    // Themes are stored from 1 and children count from 0, so theme 2 reads themes[1]. Any value
    // out of range leaves listBaseTower empty, and the loops over it then do nothing.
    if (theme >= 1 && theme <= static_cast<int>(themes.size())) {
        for (GameObject* room : themes[theme - 1]->children())
            if (auto* tower = room->GetComponent<BaseTower>())
                listBaseTower.push_back(tower);
    } else {
        Log::Error("TowerManager: no base for world " + std::to_string(theme));
    }
    CheckFixAllDoor();
    // Not awaited: listUpgradeTowerData can still be empty when Awake returns, so its readers must
    // allow for that.
    LoadUpgradeTowerData();
    // The spot the character stepped on names the defence or pedestal the next panel acts on.
    auto& seams = GameSeams::Get();
    // A null owner clears the selection, and so does an owner without the component.
    seams_.Fill(seams.selectCastleDefence, [this](GameObject* owner) {
        castleDefence = owner ? owner->GetComponent<CastleDefence>() : nullptr;
    });
    seams_.Fill(seams.selectTrapBase,
                [this](GameObject* owner) { trapBase = owner ? owner->GetComponent<TrapBase>() : nullptr; });
    seams_.Fill(seams.selectItemUnlockGun, [this](GameObject* owner) {
        itemUnlockGun = owner ? owner->GetComponent<ItemUnlockGun>() : nullptr;
    });
    InspectDefences();

    inspect_.Field("TowerManager.isStartGame", [this] { return isStartGame; });
    inspect_.Field("TowerManager.doors", [this] { return listDoor.size(); });
    inspect_.Field("TowerManager.brokenDoors", [this] { return BrokenDoorCount(); });
    inspect_.Field("TowerManager.builtRooms", [this] {
        return std::count_if(listBaseTower.begin(), listBaseTower.end(), [](BaseTower* b) { return b->isActive; });
    });
    inspect_.Call("TowerManager.StartTurn", [this] { StartTurn(); });
    inspect_.Call("TowerManager.EndTurn", [this] { EndTurn(); });
    inspect_.Call("TowerManager.FixAllDoor", [this] { FixAllDoor(); });
    // One name per door the theme can ever have; a door not (or no longer) in play reads as null.
    size_t doorSlots = 0;
    // Counted over whole rooms and not from listDoor, because the names are registered once and
    // listDoor may hold fewer doors at this moment.
    for (BaseTower* tower : listBaseTower)
        doorSlots += tower->gameObject()->GetComponentsInChildren<Door>(true).size();
    for (size_t i = 0; i < doorSlots; ++i) {
        std::string prefix = "Door[" + std::to_string(i) + "].";
        // The index is looked up at each read and is not tied to one door. With three doors
        // listed, removing the second makes Door[1] read the former third door and Door[2] read
        // null.
        inspect_.Field(prefix + "hpCurrent", [this, i]() -> nlohmann::json {
            if (i >= listDoor.size())
                return nullptr;
            return listDoor[i]->hpCurrent;
        });
        inspect_.Field(prefix + "isOpened", [this, i]() -> nlohmann::json {
            if (i >= listDoor.size())
                return nullptr;
            return listDoor[i]->isOpened;
        });
        inspect_.Call(prefix + "BuildDoor", [this, i] {
            if (i < listDoor.size())
                listDoor[i]->BuildDoor();
        });
        inspect_.Call(prefix + "UpdateHp", [this, i] {
            if (i < listDoor.size())
                listDoor[i]->UpdateHp(1.0f);
        });
    }
}

Task<> TowerManager::LoadUpgradeTowerData() {
    // The component can be destroyed while the table loads, so the code after the wait tests this
    // reference before it touches any member.
    Ref<TowerManager> self(this);
    try {
        const auto* rows = co_await UpgradeTowerStats::GetListData();
        if (self)
            self->listUpgradeTowerData = *rows;
    } catch (const TaskError& e) {
        // Nothing awaits this task, so the failure is logged here and the list keeps what it had.
        Log::Error(std::string("TowerManager: the tower upgrade table did not load: ") + e.what());
    }
}

void TowerManager::Start() {
    // A seam that nobody filled tests false and is skipped.
    if (auto& price = GameSeams::Get().setFixAllPrice)
        price(FormatNumber(gemToFixAll));
    // Covers doors that are already damaged when the scene opens, before any EndTurn has run.
    for (Door* d : listDoor)
        if (IsDamaged(d) && RepairDoorIndicatorUI::ins)
            RepairDoorIndicatorUI::ins->AddTargetIndicator(d->gameObject());
    if (RepairDoorIndicatorUI::ins)
        RepairDoorIndicatorUI::ins->isShowIndicator = true;
}

// Both id counts must be set before Awake gets here: a count of 0 registers no entries for its
// kind.
void TowerManager::InspectDefences() {
    inspect_.Field("TowerManager.castleDefence", [this]() -> nlohmann::json {
        if (!castleDefence)
            return nullptr;
        return castleDefence->id;
    });
    inspect_.Field("TowerManager.trapBase", [this]() -> nlohmann::json {
        if (!trapBase)
            return nullptr;
        return trapBase->id;
    });
    // A turret of another world is not in this scene: its fields read null.
    using Read = std::function<nlohmann::json(const CastleDefence&)>;
    // Each row pairs a name with its reader. The loop below crosses the eight rows with the ids,
    // so three turrets give 24 entries, such as CastleDefence[2].damage.
    const std::pair<const char*, Read> turretFields[] = {
        {"isBuild", [](const CastleDefence& c) { return c.isBuild; }},
        {"damage", [](const CastleDefence& c) { return c.damage; }},
        {"fireRate", [](const CastleDefence& c) { return c.fireRate; }},
        {"isMaxLevel", [](const CastleDefence& c) { return c.isMaxLevel; }},
        {"canShoot", [](const CastleDefence& c) { return c.canShoot; }},
        {"hasTarget", [](const CastleDefence& c) { return c.Target != nullptr; }},
        {"enemies", [](const CastleDefence& c) { return c.enemyCanFireList.size(); }},
        {"shots", [](const CastleDefence& c) { return c.shots; }},
    };
    // Each closure takes its own copy of the reader, since turretFields is gone once this function
    // returns. The turret is found by id at every read, so no pointer to it is held.
    for (int id = 1; id <= castleIdCount; ++id)
        for (const auto& [name, read] : turretFields)
            inspect_.Field("CastleDefence[" + std::to_string(id) + "]." + name, [id, read = read]() -> nlohmann::json {
                const CastleDefence* c = CastleDefence::WithId(id);
                if (!c)
                    return nullptr;
                return read(*c);
            });
    for (int id = 1; id <= trapIdCount; ++id) {
        inspect_.Field("TrapBase[" + std::to_string(id) + "].state", [id]() -> nlohmann::json {
            const TrapBase* t = TrapBase::WithId(id);
            if (!t)
                return nullptr;
            return t->state;
        });
        // Flame towers are looked up under the trap site ids, which is why they share trapIdCount.
        inspect_.Field("FlameTower[" + std::to_string(id) + "].burning", [id]() -> nlohmann::json {
            const FlameTower* f = FlameTower::WithId(id);
            if (!f)
                return nullptr;
            return f->burning();
        });
    }
}

void TowerManager::OnDestroy() {
    // The entries and seams hold closures over this object, so they must go with it; one left
    // behind would use a dead pointer.
    inspect_.Clear();
    seams_.Empty();
    // Another manager may have set the pointer in its own Awake by now, and that one must stay.
    if (ins == this)
        ins = nullptr;
}

int TowerManager::BrokenDoorCount() const {
    return static_cast<int>(std::count_if(listDoor.begin(), listDoor.end(), [](Door* d) { return d->isOpened; }));
}

void TowerManager::StartTurn() {
    // Hides the repair spot of every door, damaged or not; EndTurn brings back only those of
    // damaged doors.
    for (Door* d : listDoor)
        if (d->posBuildDoorCor)
            d->posBuildDoorCor->SetActive(false);
    auto& seams = GameSeams::Get();
    // A filled seam takes the place of the stand's own Turn, so one stand never gets both calls.
    // True stands for a stage in play, and EndTurn passes false.
    for (ShopUpgrade* stand : shopUpgradeList)
        if (stand && seams.upgradeStandTurn)
            seams.upgradeStandTurn(stand, true);
        else if (stand)
            stand->Turn(true);
    isStartGame = true;
    if (auto* ui = RepairDoorIndicatorUI::ins) {
        ui->isShowIndicator = false;
        ui->ClearAllIndicator();
    }
}

void TowerManager::EndTurn() {
    auto* ui = RepairDoorIndicatorUI::ins;
    for (Door* d : listDoor) {
        // A door at full hit points gets neither spot nor indicator, so its spot stays hidden as
        // StartTurn left it.
        if (!IsDamaged(d))
            continue;
        if (d->posBuildDoorCor)
            d->posBuildDoorCor->SetActive(true);
        // The flag goes up only together with a target; when no door is damaged it keeps its
        // value.
        if (ui) {
            ui->AddTargetIndicator(d->gameObject());
            ui->isShowIndicator = true;
        }
    }
    auto& seams = GameSeams::Get();
    for (ShopUpgrade* stand : shopUpgradeList)
        if (stand && seams.upgradeStandTurn)
            seams.upgradeStandTurn(stand, false);
        else if (stand)
            stand->Turn(false);
    // Doors may have been opened during the stage, so the button is decided anew.
    CheckFixAllDoor();
    isStartGame = false;
}

void TowerManager::UpdateAllBase() {
    // Rooms whose object is inactive are passed over. The mesh is built after the loop so that it
    // takes in what the door updates changed.
    for (BaseTower* tower : listBaseTower)
        if (tower->gameObject()->activeSelf())
            tower->UpdateDoorAfterUpdate();
    // The base changed shape: new walls, new doors, sides opened into passages.
    NavMeshWorld::Of(*scene()).Build();
}

// Needs both an opened door and a late enough stage: one opened door gives false at stage 6 and
// true at stage 7. A damaged door that is still closed does not count, and a missing stage reads
// as 1.
void TowerManager::CheckFixAllDoor() {
    bool anyBroken = std::any_of(listDoor.begin(), listDoor.end(), [](Door* d) { return d->isOpened; });
    bool show = anyBroken && PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1) >= kStageFixAll;
    if (auto& button = GameSeams::Get().showBtnFixAll)
        button(show);
}

void TowerManager::FixAllDoor() {
    // Repairing changes no list, but a copy keeps the walk safe whatever a repair calls.
    std::vector<Door*> doors = listDoor;
    // Takes in doors that are damaged but not opened, a wider set than the one that brings up the
    // button.
    for (Door* d : doors)
        if (IsDamaged(d))
            d->BuildDoor();
    if (auto* ui = RepairDoorIndicatorUI::ins) {
        ui->isShowIndicator = false;
        ui->ClearAllIndicator();
    }
}

// Sets the spots of all doors alike, without the damage test that EndTurn makes.
void TowerManager::TurnOfPosRepairDoor(bool show) {
    for (Door* d : listDoor)
        if (d->posBuildDoorCor)
            d->posBuildDoorCor->SetActive(show);
}

void TowerManager::CheckRepairIndicator() {
    auto* ui = RepairDoorIndicatorUI::ins;
    if (!ui)
        return;
    // Starting from an empty set drops the indicators of repaired doors and keeps a door from
    // being added twice. isShowIndicator is left alone, so this changes the targets and not
    // whether they are shown.
    ui->ClearAllIndicator();
    for (Door* d : listDoor)
        if (IsDamaged(d))
            ui->AddTargetIndicator(d->gameObject());
}

void TowerManager::TakeOutOfPlay(GameObject* doorSide) {
    if (!doorSide)
        return;
    // A side may carry a spawn point, a door, both or neither, so each is tested by itself.
    // Without a spawn manager the door is still removed.
    if (auto* point = doorSide->GetComponent<SpawnEnemy>(); point && EnemySpawnManager::ins)
        EnemySpawnManager::ins->RemoveSpawnPoint(point);
    if (auto* d = doorSide->GetComponent<Door>())
        RemoveDoor(d);
}

void TowerManager::RemoveDoor(Door* door) {
    // Only the list entry goes; the door object is not destroyed, and an unlisted door changes
    // nothing. Never call this while iterating over listDoor itself, as erasing invalidates the
    // iterators.
    std::erase(listDoor, door);
}

} // namespace fw
