/*
 * On waking, activates the child that matches the saved world number, counted from 1, so world 1
 * is child 0; a number out of range activates none.
 */
#include "game/stage/MapManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"

#include <string>

namespace fw {

void MapManager::Awake() {
    int theme = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1);
    const auto& maps = gameObject()->children();
    if (theme < 1 || theme > static_cast<int>(maps.size())) {
        Log::Error("MapManager: no map for world " + std::to_string(theme));
        return;
    }
    maps[theme - 1]->SetActive(true);
}

} // namespace fw
