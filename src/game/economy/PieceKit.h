#pragma once

#include "engine/core/Format.h"
#include "engine/ui/UIElement.h"
#include "game/economy/CoinMoveUI.h"

#include <string>

// What the calendar's and the goals' pieces share: their reward texts and the coin
// burst a claim sends to the counters.
namespace fw::piece {

// "x" and the amount; appended, since GCC 12 misreads "x" + string under -Werror.
inline std::string Times(float amount) {
    std::string text = "x";
    text += FormatNumber(amount);
    return text;
}

inline void SetActive(UIElement* e, bool active) {
    if (e)
        e->SetActive(active);
}

// Tokens of `type` fly from the claimed piece to their counter.
inline void Burst(UIElement* from, int type) {
    if (!CoinMoveUI::ins || !from)
        return;
    glm::vec2 at = from->rect().center();
    CoinMoveUI::ins->AddCoint(at.x, at.y, 0.0f, 5, type);
}

} // namespace fw::piece
