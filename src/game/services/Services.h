#pragma once

namespace fw {

// Creates, in the kept scene, whichever of the run's service objects are not there
// yet: the analytics facade, the rewarded-video facade (with the reminder object it
// activates once ads start) and the persistent reward component. Called by the boot
// scene and before a scene is loaded directly, so every scene finds them.
void CreateKeptServices();

// Adds the consent popup to the rewarded-video facade, for the boot scene: call it
// right after CreateKeptServices, in the same frame, so the facade finds the popup
// when it starts. A scene loaded directly skips it, and its ads start at once with
// the stored answer (agreed when none was given).
void CreateConsentPopup();

} // namespace fw
