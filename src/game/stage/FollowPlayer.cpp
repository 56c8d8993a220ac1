/*
 * Copies the character's position plus the offset each physics step; without a character the
 * object stays put.
 */
#include "game/stage/FollowPlayer.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"

namespace fw {

void FollowPlayer::FixedUpdate() {
    if (!PlayerController::ins) return;
    transform().SetPosition(PlayerController::ins->transform().position() + vectorAdd);
}

} // namespace fw
