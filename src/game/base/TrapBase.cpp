/*
 * Restores a trap site from its stored choice on Awake; CheckState shows the matching object and
 * stores any choice but the empty one.
 */
#include "game/base/TrapBase.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fw {
namespace {

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

void TrapBase::Awake() {
    std::string key = Variable::Trap + std::to_string(id);
    int stored = PlayerPrefs::GetInt(key, 0);
    if (stored < 0 || stored > 2) {
        Log::Warn("TrapBase" + std::to_string(id) + ": stored " + key + " = " + std::to_string(stored) +
                  " is no defence; the site stays empty");
        // Only the local value is reset; the bad stored number stays, since CheckState does not
        // save 0.
        stored = 0;
    }
    CheckState(stored);
}

void TrapBase::OnDestroy() {
    // Drops the manager's selection if it is this site, which would otherwise dangle.
    if (TowerManager::ins && TowerManager::ins->trapBase == this) TowerManager::ins->trapBase = nullptr;
}

void TrapBase::CheckState(int type) {
    if (type < 0 || type > 2) return;
    Show(PosBuilder, type == 0);
    Show(flameTower, type == 1);
    Show(trap, type == 2);
    state = type;
    // Showing an empty site must not overwrite a stored choice.
    if (type == 0) return;
    PlayerPrefs::SetInt(Variable::Trap + std::to_string(id), type);
    PlayerPrefs::Save();
}

} // namespace fw
