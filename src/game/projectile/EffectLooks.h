#pragma once

#include "engine/core/Component.h"
#include "engine/visual/Visual.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Looks only: nothing here moves a collider, waits in a routine a game rule
// depends on, or draws from the random source. Effects are started and ended by
// the game's own show and hide calls, so a pooled effect never outlives its use.
namespace fw {

class LineRenderer;
class MeshRenderer;

// Plays the particle emitters on its object each time the object is shown; the
// emitters stop by themselves when it is hidden. Game code shows and hides the
// effect children, and this turns that into a visible burst.
class PlayWhenShown : public Component {
public:
    void OnEnable() override;
};

// A short burst that belongs to the spot where it went off: a muzzle flash stays
// at the muzzle and an impact at the hit, though the effect rides on a moving
// projectile. `flash`, when set, is a bright mesh shown for the first `flashTime`.
class EffectBurst : public PlayWhenShown {
public:
    MeshRenderer* flash = nullptr;
    float flashTime = 0.06f;
    bool pinned = true;

    void OnEnable() override;
    void LateUpdate() override;

private:
    glm::vec3 at_{0.0f};
    double shownAt_ = 0.0;
};

// Turns its object about the vertical at a steady rate, from the game clock, so
// a replay spins the same. `tilt` stands a flat shape (a coin) on its edge.
class Spin : public Component {
public:
    float degreesPerSecond = 360.0f;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
    // Offsets the turn, so tokens shown together do not turn in step.
    float phase = 0.0f;

    void LateUpdate() override;
};

// A blast or glow that swells and fades over `duration` from each showing: its
// mesh grows from `fromSize` to `toSize` and steps through `fades`, materials
// made once from opaque to clear; then the mesh is off until the next showing.
class SwellFade : public Component {
public:
    MeshRenderer* mesh = nullptr;
    glm::vec3 fromSize{0.5f};
    glm::vec3 toSize{2.0f};
    float duration = 0.5f;
    std::vector<MaterialRef> fades;

    // `steps` materials from `color` at its own alpha down to nearly clear.
    static std::vector<MaterialRef> MakeFades(const std::string& name, glm::vec4 color, glm::vec3 emission,
                                              int steps = 8);

    void OnEnable() override;
    void LateUpdate() override;

private:
    double shownAt_ = 0.0;
};

// A flat marker that breathes, so a landing spot draws the eye.
class Pulse : public Component {
public:
    MeshRenderer* mesh = nullptr;
    glm::vec3 baseSize{1.0f};
    float amount = 0.15f;
    float perSecond = 3.0f;

    void Awake() override;
    void LateUpdate() override;
};

namespace looks {

// The share (0 to 1) of a swell that is done `elapsed` seconds into `duration`.
float Progress(double elapsed, float duration);

// Fills `points` with a jagged bolt from `from` to `to`: `segments` pieces whose
// inner corners are pushed sideways by up to `jitter`, shaped by `seed`. The ends
// are exactly `from` and `to`; the vector keeps its capacity between calls.
void JaggedBolt(std::vector<glm::vec3>& points, glm::vec3 from, glm::vec3 to, uint32_t seed, int segments,
                float jitter);

// Whether a bomb fuse `fuseLength` seconds long shows its warning colour `elapsed`
// seconds in. The blinks come faster as the fuse burns: from `slowHz` at the
// start to `fastHz` at the end, the phase kept continuous.
bool FuseLit(float elapsed, float fuseLength, float slowHz = 3.0f, float fastHz = 14.0f);

} // namespace looks

// The flame gun's visible cone on its flame volume: emitters from the nozzle
// outwards, small and yellow near it, wide and red at the far end, that burn
// while the volume is shown. `length` runs along the volume's forward axis.
void AddFlameLook(GameObject& volume, float length);

} // namespace fw
