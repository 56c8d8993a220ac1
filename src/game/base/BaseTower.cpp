/*
 * Switches the four sides of a room between their variant children and keeps the matching side
 * fields in step. LoadBaseData applies a stored layout through ShowVariant and then deals the
 * stored prices and deposits out to the upgrade spots. UpdateDoorAfterUpdate later opens passages
 * towards neighbours that are built. All of them go through Sides, so the order top, bottom, left,
 * right holds throughout, and TowerManager is told which variants leave play.
 */
#include "game/base/BaseTower.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/base/Door.h"
#include "game/base/DoorUpdate.h"
#include "game/base/TowerManager.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/SpawnEnemy.h"

namespace fw {
namespace {

GameObject* Variant(GameObject* side, int index) {
    if (!side || index < 0 || index >= static_cast<int>(side->children().size()))
        return nullptr;
    return side->children()[index];
}

} // namespace

// Each SideRef holds references to the members, so writing through a copy of one still changes the
// room's own fields.
std::array<BaseTower::SideRef, 4> BaseTower::Sides() {
    return {SideRef{top, baseTop, topActive, topIndex}, SideRef{bot, baseBot, botActive, botIndex},
            SideRef{left, baseLeft, leftActive, leftIndex}, SideRef{right, baseRight, rightActive, rightIndex}};
}

void BaseTower::Awake() {
    for (SideRef s : Sides()) {
        if (!s.side)
            continue;
        const auto& variants = s.side->children();
        for (size_t i = 0; i < variants.size() && i < 4; ++i) {
            // In a room that is itself inactive no variant counts as active, so the fields keep
            // the values they had. If several are active, the last one wins.
            if (!variants[i]->activeInHierarchy())
                continue;
            s.shown = variants[i];
            s.index = static_cast<int>(i);
        }
    }
}

void BaseTower::ShowVariant(SideRef side, int index) {
    GameObject* chosen = Variant(side.side, index);
    // The test comes before anything is hidden, so a bad index leaves the side as it was.
    if (!chosen) {
        Log::Error("BaseTower: " + gameObject()->Path() + " has no side variant " + std::to_string(index));
        return;
    }
    // A side shows exactly one variant: the scene's own may differ from the
    // stored one, and two shown at once would stack a wall into a passage.
    for (GameObject* other : side.side->children()) {
        // activeSelf also finds variants switched on inside a room that is itself inactive, as
        // LoadBaseData may have just made it.
        if (other == chosen || !other->activeSelf())
            continue;
        other->SetActive(false);
        if (TowerManager::ins)
            TowerManager::ins->TakeOutOfPlay(other);
    }
    chosen->SetActive(true);
    side.shown = chosen;
    side.index = index;
}

void BaseTower::LoadBaseData(int topIdx, int botIdx, int leftIdx, int rightIdx, bool active,
                             const ListDoorUpdate& listDoorUpdateData) {
    gameObject()->SetActive(active);
    isActive = active;
    const int indices[4] = {topIdx, botIdx, leftIdx, rightIdx};
    auto sides = Sides();
    for (int i = 0; i < 4; ++i) {
        if (!sides[i].side)
            continue;
        ShowVariant(sides[i], indices[i]);
        if (indices[i] != kUpgradeSpot)
            continue;
        if (GameObject* spot = Variant(sides[i].side, kUpgradeSpot))
            if (auto* d = spot->GetComponent<DoorUpdate>())
                listDoorUpdate.push_back(d);
    }
    const auto& entries = listDoorUpdateData.listDoorUpdate;
    if (entries.size() < listDoorUpdate.size())
        Log::Error("BaseTower: the layout of " + gameObject()->Path() + " has " + std::to_string(entries.size()) +
                   " upgrade spot entries for " + std::to_string(listDoorUpdate.size()) +
                   " spots; the rest keep their scene price");
    // Entries carry no side name and are matched by position. With upgrade spots at the top and
    // the left, entry 0 goes to the top and entry 1 to the left. Entries beyond the last spot are
    // ignored.
    for (size_t i = 0; i < listDoorUpdate.size() && i < entries.size(); ++i) {
        DoorUpdate* d = listDoorUpdate[i];
        d->coinCountToUpdateTotal = entries[i].goldToUpdateTotal;
        d->coinCountToUpdateCurrent = entries[i].goldToUpdateCurrent;
        d->ShowCoinCurrent(entries[i].goldToUpdateCurrent, entries[i].goldToUpdateTotal);
    }
}

void BaseTower::UpdateDoorAfterUpdate() {
    for (SideRef s : Sides()) {
        if (!s.side || !s.neighbour || !s.neighbour->activeSelf())
            continue;
        // Hiding comes before showing, so a side that already shows its passage ends up visible.
        if (s.shown)
            s.shown->SetActive(false);
        if (GameObject* passage = Variant(s.side, kPassage))
            passage->SetActive(true);
        s.index = kPassage;
        // The door is taken out of play whether or not it was the variant on show.
        if (GameObject* doorSide = Variant(s.side, kDoor); doorSide && TowerManager::ins)
            TowerManager::ins->TakeOutOfPlay(doorSide);
        if (TowerManager::ins)
            TowerManager::ins->CheckRepairIndicator();
    }
}

} // namespace fw
