/*
 * Compares the element's active state with the last frame's and, on a change from hidden to shown,
 * tweens its scale from zero to the one recorded in Awake.
 */
#include "game/ui/indicators/ButtonEffect.h"

#include "engine/ui/UITween.h"

namespace fw {

void ButtonEffect::Awake() {
    if (UIElement* e = element.Get()) {
        scaleDefault = e->localScale;
        // An element already showing here does not pop until it has been hidden once.
        wasShown_ = e->activeInHierarchy();
    }
}

void ButtonEffect::LateUpdate() {
    UIElement* e = element.Get();
    if (!e) return;
    bool shown = e->activeInHierarchy();
    if (shown && !wasShown_) {
        e->localScale = glm::vec3(0.0f);
        UITween::Scale(*e, scaleDefault, 0.3f).SetEase(Ease::OutSine);
    }
    wasShown_ = shown;
}

} // namespace fw
