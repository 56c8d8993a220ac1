#pragma once

#include "engine/core/Component.h"

namespace fw {

// A lava pool: enemies that walk into it get burnt (through its tag); it goes
// back to its pool after the delay it was given.
class LavaBoom : public Component {
public:
    void SetActiveFalseDelay(float timeDelay);
    void SetActiveFalse();

private:
    Routine HideAfter(float timeDelay);
};

} // namespace fw
