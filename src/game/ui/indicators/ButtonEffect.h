#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIElement.h"

#include <glm/glm.hpp>

namespace fw {

// Pops a panel or button in each time it is shown: from nothing back to its
// laid-out scale. Interface elements have no activation callback of their own,
// so the effect watches its element and reacts in the frame it appears, before
// that frame is drawn.
class ButtonEffect : public Component {
public:
    Ref<UIElement> element;
    glm::vec3 scaleDefault{1.0f};

    void Awake() override;
    void LateUpdate() override;

private:
    bool wasShown_ = false;
};

} // namespace fw
