#include "game/economy/MissionManager.h"

#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"

namespace fw {

void MissionManager::IncreaseStatMission(const std::string& key) {
    PlayerPrefs::SetFloat(key, PlayerPrefs::GetFloat(key, 0.0f) + 1.0f);
    PlayerPrefs::Save();
    // The badges only exist on the normal-mode HUD.
    if (PlayerPrefs::GetInt(Variable::ModePlaying, 1) != 1)
        return;
    if (auto& badge = GameSeams::Get().checkMissionBadge)
        badge();
}

} // namespace fw
