/*
 * Each time the object is enabled, its audio source follows the saved sound switch; an unset
 * switch counts as on.
 */
#include "game/stage/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"

namespace fw {

void EffectSound::OnEnable() {
    if (auto* source = gameObject()->GetComponent<AudioSource>())
        source->SetEnabled(PlayerPrefs::GetInt(Variable::IsSound, 1) == 1);
}

} // namespace fw
