/*
 * Holds the one hook table, built on the first Get call.
 */
#include "game/testing/ScenarioHooks.h"

namespace fw {

ScenarioHooks& ScenarioHooks::Get() {
    static ScenarioHooks hooks;
    return hooks;
}

} // namespace fw
