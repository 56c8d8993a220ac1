#pragma once

#include "engine/prefs/PrefStore.h"
#include "engine/view/CameraShake.h"
#include "game/data/Variable.h"

namespace fw {

// The heavy hits of a stage thump the view, as a phone would buzz in the hand;
// a player who turned vibration off has asked for neither.
inline void ShakeForImpact(float amplitude, float seconds) {
    if (PlayerPrefs::GetInt(Variable::IsVibrate, 1) == 1) CameraShake::Kick(amplitude, seconds);
}

// The bomber's blast, and the giant's body landing.
inline constexpr float kBlastShake = 0.28f, kBlastShakeSeconds = 0.4f;
inline constexpr float kLandingShake = 0.2f, kLandingShakeSeconds = 0.3f;

} // namespace fw
