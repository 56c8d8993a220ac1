/*
 * Builds the body, then the weapon set, then joins the two: the skin poses get the weapon models
 * to hold, and the gun is linked with the manager, the skins and the foot.
 */
#include "game/player/CharacterAssembly.h"

#include "engine/anim/FigurePose.h"
#include "engine/core/GameObject.h"
#include "game/player/CheckPosFoot.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/player/SkinManager.h"

namespace fw {

void AssembleCharacter(GameObject& player) {
    AssembleCharacterBody(player);
    AssembleWeaponSet(player);
    HoldWeaponSet(player);
    auto* gun = player.GetComponent<GunController>();
    if (!gun) return;
    // The body stage adds the manager and the SkinManager itself, so only the gun needs a null
    // check.
    auto* manager = player.GetComponent<PlayerManager>();
    manager->gunController = gun;
    player.GetComponent<SkinManager>()->_gunController = gun;
    if (auto* foot = player.GetComponentInChildren<CheckPosFoot>(true)) foot->gunController = gun;
    // Links that the gun already has are kept.
    if (!gun->playerManager) gun->playerManager = manager;
    if (!gun->playerController) gun->playerController = player.GetComponent<PlayerController>();
}

// Every model holds the one weapon set; only the model worn poses it.
void HoldWeaponSet(GameObject& holder) {
    // Run this after both stages, since poses added later would hold nothing.
    if (GameObject* held = holder.Find("WeaponModels"))
        for (FigurePose* pose : holder.GetComponentsInChildren<FigurePose>(true)) pose->SetPart(FigurePart::Held, held);
}

} // namespace fw
