#pragma once

#include "engine/core/Scene.h"

namespace fw {

inline constexpr int kEnemyKindCount = 10;

// The enemy of a kind from 1 to 10, ready for the enemy pool (kind k is the
// pool's template k - 1); an empty template, and a logged error, for any other.
Template EnemyTemplate(int kind);
// The pooled pieces the enemies take from the object pool.
Template BulletEnemyTemplate();
Template EnemyPunchEfxTemplate();
Template CrossHairTemplate();

} // namespace fw
