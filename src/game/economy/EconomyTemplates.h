#pragma once

#include "engine/core/Scene.h"

namespace fw {

// The pooled pieces of the currency in flight.
Template CoinGemMoveTemplate();
Template Text3DFlyTemplate();
Template EfxCoinCollideTemplate();

} // namespace fw
