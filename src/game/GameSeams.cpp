/*
 * Keeps one set of slots for the process; Reset assigns over it, so references from Get stay
 * valid.
 */
#include "game/GameSeams.h"

namespace fw {

GameSeams& GameSeams::Get() {
    static GameSeams seams;
    return seams;
}

void GameSeams::Reset() { Get() = GameSeams{}; }

} // namespace fw
