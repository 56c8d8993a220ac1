#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

#include <array>

namespace fw {

// The reminders that bring the player back. Activated by the ad facade two frames
// after ads start; each start replaces every earlier reminder with a fresh schedule
// counted from now, so a player who comes back daily never sees one.
class MobileNotification : public Component {
public:
    static constexpr std::array<int, 9> kHours = {23, 48, 72, 96, 120, 144, 168, 336, 672};

    // Reminders in the schedule after the last start.
    int pending = 0;

    void Awake() override;
    void Start() override;

private:
    InspectRegistrations inspect_;
};

} // namespace fw
