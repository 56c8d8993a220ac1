#pragma once

#include "engine/core/Scene.h"

#include <string>

namespace fw {

// A pooled screen-edge indicator drawn with `sprite` (its arrow with `sprite` + "Arrow").
Template TargetIndicatorTemplate(const std::string& sprite);

} // namespace fw
