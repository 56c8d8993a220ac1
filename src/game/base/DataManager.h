#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/base/BaseData.h"

#include <optional>
#include <string>

namespace fw {

// Keeps the current theme's base layout in the preference store, one JSON
// text per theme under "level" + theme, seeded from the built-in text of that name.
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

private:
    // A layout this theme's rooms can take, or nothing with the reason logged.
    std::optional<BaseDataList> Usable(const std::string& text, const std::string& source) const;
    BaseDataList FromScene() const;
    void Apply(const BaseDataList& layout);

    std::string key_;
    bool loaded_ = false;
};

} // namespace fw
