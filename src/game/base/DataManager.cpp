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
    auto layout = ParseBaseDataList(text, &error);
    if (!layout) {
        Log::Error("DataManager: the " + source + " layout " + key_ + " does not parse: " + error);
        return std::nullopt;
    }
    if (layout->baseDataList.size() > Rooms().size()) {
        Log::Error("DataManager: the " + source + " layout " + key_ + " has " +
                   std::to_string(layout->baseDataList.size()) + " rooms; the base has " +
                   std::to_string(Rooms().size()));
        return std::nullopt;
    }
    return layout;
}

BaseDataList DataManager::FromScene() const {
    BaseDataList layout;
    for (BaseTower* room : Rooms()) {
        ListDoorUpdate spots;
        auto sides = room->Sides();
        for (auto& s : sides) {
            if (s.index != BaseTower::kUpgradeSpot || !s.side || s.side->children().size() <= 3)
                continue;
            if (auto* d = s.side->children()[3]->GetComponent<DoorUpdate>())
                spots.listDoorUpdate.emplace_back(d->coinCountToUpdateTotal, d->coinCountToUpdateCurrent);
        }
        layout.baseDataList.emplace_back(room->gameObject()->activeSelf(), room->topIndex, room->botIndex,
                                         room->leftIndex, room->rightIndex, std::move(spots));
    }
    return layout;
}

Task<> DataManager::LoadData() {
    Ref<DataManager> self(this);
    key_ = Variable::Level + std::to_string(PlayerPrefs::GetInt(Variable::ThemeCurrent, 1));
    std::optional<BaseDataList> layout;
    std::string stored = PlayerPrefs::GetString(key_, "");
    if (!stored.empty())
        layout = Usable(stored, "stored");
    if (!layout) {
        // First visit, or a stored text that cannot be used: the built-in one
        // takes its place and is stored over it.
        std::string builtIn;
        try {
            builtIn = co_await ManagerAsset::LoadTextResource(key_);
        } catch (const TaskError& e) {
            Log::Error("DataManager: no built-in layout " + key_ + ": " + e.what());
        }
        if (!self)
            co_return;
        if (!builtIn.empty()) {
            layout = Usable(builtIn, "built-in");
            if (layout) {
                PlayerPrefs::SetString(key_, builtIn);
                PlayerPrefs::Save();
            }
        }
    }
    if (layout) {
        Apply(*layout);
        baseDataList = std::move(*layout);
    } else {
        Log::Error("DataManager: the base of " + key_ + " keeps its scene layout");
        baseDataList = FromScene();
    }
    PlayerPrefs::SetString(key_, ToJson(baseDataList));
    PlayerPrefs::Save();
    loaded_ = true;
}

void DataManager::Apply(const BaseDataList& layout) {
    const auto& rooms = Rooms();
    for (size_t i = 0; i < layout.baseDataList.size() && i < rooms.size(); ++i) {
        const BaseData& b = layout.baseDataList[i];
        rooms[i]->LoadBaseData(b.top, b.bot, b.left, b.right, b.isActive, b.listDoorUpdate);
    }
}

void DataManager::SaveData() {
    if (GameManager::ins) {
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, GameManager::ins->coinCurrent);
        PlayerPrefs::Save();
    }
    // Saving before the layout has loaded would store the scene's state over the player's.
    if (!loaded_ || key_.empty())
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
