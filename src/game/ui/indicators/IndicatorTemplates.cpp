/*
 * Pairs an object name with a build step that adds a TargetIndicator and gives it the captured
 * copy of `sprite`.
 */
#include "game/ui/indicators/IndicatorTemplates.h"

#include "engine/core/GameObject.h"
#include "game/ui/indicators/TargetIndicator.h"

namespace fw {

Template TargetIndicatorTemplate(const std::string& sprite) {
    return Template{"TargetIndicator",
                    [sprite](GameObject& root) { root.AddComponent<TargetIndicator>()->sprite = sprite; }};
}

} // namespace fw
