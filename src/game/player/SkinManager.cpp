/*
 * Shows the chosen skin on the character and feeds its bonuses into health, speed, damage and fire
 * rate. Awake requests the numbers for the saved id; Start then runs CheckSkin, which swaps model
 * or material, saves the id and requests them again. UpdateStatsCor waits for the skin row, then
 * the gun row, writes the additions to GunController and has PlayerManager recompute health and
 * speed from the bonuses held here.
 */
#include "game/player/SkinManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"

#include <string>

namespace fw {
namespace {

constexpr int kModelCount = 8;

} // namespace

void SkinManager::Awake() {
    ins = this;
    UpdateStats(PlayerPrefs::GetInt(Variable::SkinCurrent, 0));
}

void SkinManager::Start() { CheckSkin(PlayerPrefs::GetInt(Variable::SkinCurrent, 0)); }

void SkinManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

bool SkinManager::HasSkin(int id) const {
    if (id < 0) return false;
    if (id < kModelCount) return id < static_cast<int>(listNewSKin.size()) && listNewSKin[id];
    // Variants are worn on model 0, so it and the renderer must exist too. Id 9 maps to material
    // index 1 and needs at least two entries.
    return !listNewSKin.empty() && listNewSKin[0] && skinnedMeshRenderer &&
           id - kModelCount < static_cast<int>(listMatSkin.size());
}

void SkinManager::CheckSkin(int id) {
    if (!HasSkin(id)) {
        Log::Error("SkinManager: skin " + std::to_string(id) + " has no model or material; skin 0 is worn");
        id = 0;
    }
    // Model 0 wears the variants; skins 0 to 7 need its own material back.
    if (!defaultMaterial_ && skinnedMeshRenderer) defaultMaterial_ = skinnedMeshRenderer->material;
    for (GameObject* model : listNewSKin)
        if (model) model->SetActive(false);
    if (id < kModelCount) {
        // Skin 0 as a fallback has not passed HasSkin, so its slot is tested again here.
        if (id < static_cast<int>(listNewSKin.size()) && listNewSKin[id]) listNewSKin[id]->SetActive(true);
        if (skinnedMeshRenderer && defaultMaterial_) skinnedMeshRenderer->material = defaultMaterial_;
    } else {
        // HasSkin has already established model 0, the renderer and the material index.
        listNewSKin[0]->SetActive(true);
        skinnedMeshRenderer->material = listMatSkin[id - kModelCount];
    }
    PlayerPrefs::SetInt(Variable::SkinCurrent, id);
    PlayerPrefs::Save();
    UpdateStats(id);
}

// A newer request replaces one still waiting for its rows, so the skin worn
// last is the one whose numbers hold.
void SkinManager::UpdateStats(int idSkin) {
    StopRoutine(statsCor_);
    statsCor_ = StartRoutine(UpdateStatsCor(idSkin));
}

Routine SkinManager::UpdateStatsCor(int idSkin) {
    const ItemSkinData* skin = co_await ItemSkinStats::GetData(idSkin);
    if (!skin) {
        Log::Error("SkinManager: the skin table has no row " + std::to_string(idSkin) + "; the skin adds nothing");
        healthBonus = 0.0f;
        speedBonus = 0.0f;
    } else {
        healthBonus = skin->health;
        speedBonus = skin->speed;
    }
    float damageBonus = skin ? skin->damage : 0.0f;
    float fireRateBonus = skin ? skin->firerate : 0.0f;

    const GunStatsData* gun = co_await GunStats::GetData(PlayerPrefs::GetInt(Variable::IdGunCurrent, 1));
    if (!_playerManager) _playerManager = gameObject()->GetComponent<PlayerManager>();
    if (!_playerController) _playerController = gameObject()->GetComponent<PlayerController>();
    if (!_gunController) _gunController = gameObject()->GetComponent<GunController>();
    if (gun && _gunController) {
        float levelDamage = static_cast<float>(PlayerPrefs::GetInt(Variable::LevelDamageCurrent, 0));
        float levelFireRate = static_cast<float>(PlayerPrefs::GetInt(Variable::LevelFireRateCurrent, 0));
        // The bonus is a percentage of gun plus level: damage 10, level 2 and bonus 25 give 12 *
        // 25 / 100 = 3. A missing skin row gives 0, which clears the previous skin's addition.
        _gunController->damageAdd = (gun->damage + levelDamage) * damageBonus / 100.0f;
        _gunController->fireRateAdd = (gun->fireRate + levelFireRate) * fireRateBonus / 100.0f;
    }
    // This also sets current health to the new maximum, so changing skin refills it.
    if (_playerManager) _playerManager->ApplyHealthAndSpeed();
}

} // namespace fw
