#include "game/projectile/BulletThunder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/visual/Visual.h"
#include "game/projectile/EffectLooks.h"
#include "game/projectile/ProjectileCommon.h"

#include <algorithm>

namespace fw {

void BulletThunder::StartInit() {
    startedAt_ = Time::time;
    if (line && baseColor_.a <= 0.0f)
        baseColor_ = line->color;
    StopAllRoutines();
    StartRoutine(LifeCor());
}

Routine BulletThunder::LifeCor() {
    SetShown(efx, true);
    co_await Wait(0.2);
    SetShown(efx, false);
    co_await Wait(1.0);
    gameObject()->SetActive(false);
}

void BulletThunder::LateUpdate() {
    if (!line || !pos1 || !pos2)
        return;
    // The kinks jump a few times a second; each bolt of a chain has its own, from its slot.
    double age = Time::time - startedAt_;
    auto tick = static_cast<uint32_t>(std::max(0.0, age) / kRedrawEvery);
    uint32_t seed = gameObject()->SlotIndex() * 2654435761U ^ tick * 40503U;
    looks::JaggedBolt(line->points, pos1->transform.position(), pos2->transform.position(), seed, kSegments, kJitter);
    // Full strength while the flash shows, then it dies away over the rest of its life.
    if (baseColor_.a > 0.0f) {
        float fade = 1.0f - looks::Progress(age - 0.2, 1.0f);
        line->color = glm::vec4(glm::vec3(baseColor_), baseColor_.a * fade);
    }
}

} // namespace fw
