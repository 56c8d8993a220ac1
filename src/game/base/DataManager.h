#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/base/BaseData.h"

#include <optional>
#include <string>

namespace fw {

// Keeps the current theme's base layout in the preference store, one JSON
// text per theme under "level" + theme, seeded from the built-in text of that name.
// A stored text that does not fit the base is kept under "level" + theme + "_backup"
// and the built-in layout takes its place; when even the built-in text does not fit
// (the world did not load), nothing stored is touched.
class DataManager : public Component {
public:
    inline static DataManager* ins = nullptr;

    BaseDataList baseDataList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Task<> LoadData();
    void SaveData();
    // True once LoadData has applied a layout (or given up on every source).
    bool isLoaded() const { return loaded_; }

    static std::string BackupKey(const std::string& key) { return key + "_backup"; }

private:
    // A layout this theme's rooms can take, or nothing with the reason logged.
    std::optional<BaseDataList> Usable(const std::string& text, const std::string& source) const;
    void Apply(const BaseDataList& layout);
    // Spots stored fully paid while still spots: the game stopped in their build wait.
    void BuildPaidSpots();

    std::string key_;
    bool loaded_ = false;
    // The layout in play is the one stored for this theme, so saving writes it.
    bool storing_ = false;
};

} // namespace fw
