#pragma once

#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIElement.h"

namespace fw {

// A settings switch's two pictures from its stored key (on unless stored 0), as every
// settings panel of the game shows them when it opens.
inline void ShowSwitchPicture(const char* key, UIElement* on, UIElement* off) {
    bool isOn = PlayerPrefs::GetInt(key, 1) != 0;
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

} // namespace fw
