/*
 * Plays a dying giant's landing effect with an impact shake, and hides the effect again for its
 * next life.
 */
#include "game/enemy/EnemyGiant.h"

#include "engine/core/GameObject.h"
#include "engine/visual/Visual.h"
#include "game/enemy/ImpactShake.h"

namespace fw {

void EnemyGiant::Init() {
    if (efxDie) efxDie->SetActive(false);
}

void EnemyGiant::Die() {
    // Without an effect object the shake is skipped too.
    if (!efxDie) return;
    efxDie->SetActive(true);
    if (auto* particles = efxDie->GetComponent<ParticleEmitter>()) particles->Play();
    ShakeForImpact(kLandingShake, kLandingShakeSeconds);
}

} // namespace fw
