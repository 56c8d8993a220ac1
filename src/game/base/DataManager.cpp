#include "game/base/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/BaseTower.h"
#include "game/base/DoorUpdate.h"
#include "game/base/TowerManager.h"
#include "game/data/ManagerAsset.h"
#include "game/data/Variable.h"
#include "game/stage/GameManager.h"

namespace fw {
namespace {

const std::vector<BaseTower*>& Rooms() {
    static const std::vector<BaseTower*> none;
    return TowerManager::ins ? TowerManager::ins->listBaseTower : none;
}

} // namespace

void DataManager::Awake() {
    ins = this;
}

void DataManager::Start() {
    LoadData();
}

void DataManager::OnDestroy() {
    if (ins == this)
        ins = nullptr;
}

std::optional<BaseDataList> DataManager::Usable(const std::string& text, const std::string& source) const {
    std::string error;
    std::vector<std::string> repairs;
    auto layout = ParseBaseDataList(text, &error, &repairs);
    auto refuse = [&](const std::string& why) {
        Log::Error("DataManager: the " + source + " layout " + key_ + " does not fit the base: " + why);
        return std::nullopt;
    };
    if (!layout)
        return refuse(error);
    const auto& rooms = Rooms();
    // One record per room: a short list would leave rooms unsaved, a long one describes another base.
    if (layout->baseDataList.size() != rooms.size())
        return refuse(std::to_string(layout->baseDataList.size()) + " rooms for the base's " +
                      std::to_string(rooms.size()));
    for (size_t i = 0; i < rooms.size(); ++i) {
        const BaseData& b = layout->baseDataList[i];
        const int indices[4] = {b.top, b.bot, b.left, b.right};
        auto sides = rooms[i]->Sides();
        size_t spots = 0;
        for (int s = 0; s < 4; ++s) {
            GameObject* side = sides[s].side;
            if (!side)
                continue;
            const auto& variants = side->children();
            if (indices[s] >= static_cast<int>(variants.size()))
                return refuse("room " + std::to_string(i) + " has no side variant " + std::to_string(indices[s]));
            if (indices[s] != BaseTower::kUpgradeSpot)
                continue;
            if (!variants[BaseTower::kUpgradeSpot]->GetComponent<DoorUpdate>())
                return refuse("room " + std::to_string(i) + " has no upgrade spot where the layout shows one");
            ++spots;
        }
        if (b.listDoorUpdate.listDoorUpdate.size() < spots)
            return refuse("room " + std::to_string(i) + " has " + std::to_string(b.listDoorUpdate.listDoorUpdate.size()) +
                          " spot entries for " + std::to_string(spots) + " spots");
    }
    for (const std::string& r : repairs)
        Log::Warn("DataManager: the " + source + " layout " + key_ + ": " + r);
    return layout;
}

Task<> DataManager::LoadData() {
    Ref<DataManager> self(this);
    key_ = Variable::Level + std::to_string(PlayerPrefs::GetInt(Variable::ThemeCurrent, 1));
    std::optional<BaseDataList> layout;
    const std::string stored = PlayerPrefs::GetString(key_, "");
    if (!stored.empty())
        layout = Usable(stored, "stored");
    if (!layout) {
        // First visit, or a stored text that cannot be used: the built-in one
        // takes its place, but only once it is known to fit this base.
        std::string builtIn;
        try {
            builtIn = co_await ManagerAsset::LoadTextResource(key_);
        } catch (const TaskError& e) {
            Log::Error("DataManager: no built-in layout " + key_ + ": " + e.what());
        }
        if (!self)
            co_return;
        if (!builtIn.empty())
            layout = Usable(builtIn, "built-in");
        if (!layout) {
            // The base itself is not what its layouts describe (its world file did not
            // load, say): what is stored belongs to the real base and stays as it is.
            Log::Error("DataManager: the base of " + key_ + " keeps its scene layout; nothing is stored");
            loaded_ = true;
            co_return;
        }
        if (!stored.empty()) {
            PlayerPrefs::SetString(BackupKey(key_), stored);
            Log::Warn("DataManager: the stored layout " + key_ + " is kept under " + BackupKey(key_) +
                      "; the built-in layout takes its place");
        }
    }
    Apply(*layout);
    baseDataList = std::move(*layout);
    storing_ = true;
    PlayerPrefs::SetString(key_, ToJson(baseDataList));
    PlayerPrefs::Save();
    loaded_ = true;
    BuildPaidSpots();
}

void DataManager::Apply(const BaseDataList& layout) {
    const auto& rooms = Rooms();
    for (size_t i = 0; i < layout.baseDataList.size() && i < rooms.size(); ++i) {
        const BaseData& b = layout.baseDataList[i];
        rooms[i]->LoadBaseData(b.top, b.bot, b.left, b.right, b.isActive, b.listDoorUpdate);
    }
}

void DataManager::BuildPaidSpots() {
    // After every room has its stored state, so the room a spot builds is not hidden again by its own record.
    for (BaseTower* room : Rooms()) {
        if (!room->isActive)
            continue;
        for (DoorUpdate* spot : std::vector<DoorUpdate*>(room->listDoorUpdate))
            if (!spot->isEnoughToUpdate && spot->coinCountToUpdateCurrent == spot->coinCountToUpdateTotal &&
                spot->gameObject()->activeInHierarchy())
                spot->BuildPaid();
    }
}

void DataManager::SaveData() {
    if (GameManager::ins) {
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, GameManager::ins->coinCurrent);
        PlayerPrefs::Save();
    }
    // Saving before the layout has loaded, or with a base its layout does not
    // describe, would store the scene's state over the player's.
    if (!storing_ || key_.empty())
        return;
    const auto& rooms = Rooms();
    for (size_t i = 0; i < baseDataList.baseDataList.size() && i < rooms.size(); ++i) {
        BaseData& b = baseDataList.baseDataList[i];
        BaseTower* room = rooms[i];
        b.isActive = room->isActive;
        b.top = room->topIndex;
        b.bot = room->botIndex;
        b.left = room->leftIndex;
        b.right = room->rightIndex;
        auto& entries = b.listDoorUpdate.listDoorUpdate;
        for (size_t j = 0; j < room->listDoorUpdate.size() && j < entries.size(); ++j)
            entries[j].goldToUpdateCurrent = room->listDoorUpdate[j]->coinCountToUpdateCurrent;
    }
    PlayerPrefs::SetString(key_, ToJson(baseDataList));
    PlayerPrefs::Save();
}

} // namespace fw
