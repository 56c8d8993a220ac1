/*
 * Turns animator state into local transforms for a figure's parts. For each driving layer,
 * Evaluate looks up the motion mapped to the current state, computes its offsets and, during a
 * fade, blends them with those of the previous state. Apply then adds the offsets to the rest
 * transforms stored by SetPart, so nothing accumulates from frame to frame. Lookups by state index
 * are cached and dropped when a mapping or the animator changes. Separately, FollowLead copies
 * material swaps from a lead renderer to its followers just before each pose that OnEnable or
 * LateUpdate writes.
 */
#include "engine/anim/FigurePose.h"

#include "engine/core/Engine.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr float kTau = 6.28318531f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Smooth(float x) {
    x = Clamp01(x);
    return x * x * (3.0f - 2.0f * x);
}
// 0 outside [0, 1], a single hump of height 1 inside: the squash of a landing.
float Bump(float x) { return x <= 0.0f || x >= 1.0f ? 0.0f : std::sin(3.14159265f * x); }

struct Key {
    float at;
    float value;
};
// Eases between keys sorted by time; before the first and after the last it holds.
template <size_t N> float Track(float n, const Key (&keys)[N]) {
    if (n <= keys[0].at) return keys[0].value;
    for (size_t i = 1; i < N; ++i)
        if (n <= keys[i].at) {
            // The earlier tests ensure n is past the previous key, so the divisor is positive. For
            // keys (0.38, -2.7) and (0.5, -0.8), n = 0.44 gives u = 0.5 and the value -1.75.
            float u = Smooth((n - keys[i - 1].at) / (keys[i].at - keys[i - 1].at));
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    return keys[N - 1].value;
}

void Both(FigureFrame& f, FigurePart a, FigurePart b, glm::vec3 turn) {
    f[a].turn += turn;
    f[b].turn += turn;
}

// Flat on the back, `tip` of the way there: the figure turns about its feet
// and the arms fly over the head.
void Lying(FigureFrame& f, float tip) {
    // Offsets are added to the frame rather than assigned, so callers can layer more on top. At
    // tip 1 the body leans back 1.45 radians, about 83 degrees.
    f[FigurePart::Body].turn.x -= 1.45f * tip;
    f[FigurePart::Body].move.y += 0.14f * tip;
    f[FigurePart::Head].turn.x -= 0.3f * tip;
    Both(f, FigurePart::LeftArm, FigurePart::RightArm, {-2.6f * tip, 0.0f, 0.0f});
    f[FigurePart::LeftArm].turn.z -= 0.4f * tip;
    f[FigurePart::RightArm].turn.z += 0.4f * tip;
    f[FigurePart::LeftLeg].turn.z -= 0.15f * tip;
    f[FigurePart::RightLeg].turn.z += 0.15f * tip;
}

// A turn about the part's axes; most turns are about x alone, which needs one sine instead of three.
glm::quat Turn(glm::vec3 t) {
    if (t.y == 0.0f && t.z == 0.0f) return glm::quat(std::cos(t.x * 0.5f), std::sin(t.x * 0.5f), 0.0f, 0.0f);
    return glm::quat(t);
}

void Squash(PartOffset& body, float amount) { body.scale = {1.0f + 0.6f * amount, 1.0f - amount, 1.0f + 0.6f * amount}; }

void AimInto(FigureFrame& f, float u) {
    Both(f, FigurePart::LeftArm, FigurePart::RightArm, {-0.35f * u, 0.0f, 0.0f});
    f[FigurePart::Held].move += glm::vec3(0.0f, 0.12f, 0.1f) * u;
    f[FigurePart::Body].turn.x += 0.04f * u;
    f[FigurePart::Head].turn.x += 0.05f * u;
}

} // namespace

FigureFrame EvaluateMotion(FigureMotion motion, float seconds, float length, float strength) {
    FigureFrame f;
    // The floor keeps the divisions by length and the fmod below defined for a state of zero
    // length.
    length = std::max(length, 1e-3f);
    seconds = std::max(seconds, 0.0f);
    // Time is not wrapped here; the sine repeats by itself, so looping states join without a seam.
    const float phase = kTau * seconds / length;
    switch (motion) {
    case FigureMotion::Rest:
        return f;
    case FigureMotion::Idle: {
        float b = std::sin(phase);
        f[FigurePart::Body].move.y = 0.012f * b;
        f[FigurePart::Head].move.y = 0.008f * b;
        f[FigurePart::Head].turn.x = 0.03f * b;
        f[FigurePart::LeftArm].turn.z = -0.03f * b;
        f[FigurePart::RightArm].turn.z = 0.03f * b;
        f[FigurePart::Held].move.y = 0.01f * b;
        break;
    }
    case FigureMotion::Walk: {
        float c = std::sin(phase);
        // The body rises twice per pass, highest when the legs pass each other and lowest when
        // they are furthest apart.
        float lift = std::abs(std::cos(phase));
        // A hanging limb turned by a negative x swings forward.
        f[FigurePart::LeftLeg].turn.x = -0.55f * c;
        f[FigurePart::RightLeg].turn.x = 0.55f * c;
        f[FigurePart::LeftArm].turn.x = 0.45f * c;
        f[FigurePart::RightArm].turn.x = -0.45f * c;
        f[FigurePart::Body].move.y = 0.035f * lift;
        f[FigurePart::Body].turn = {0.07f, 0.06f * c, 0.0f};
        f[FigurePart::Head].turn.y = -0.06f * c;
        f[FigurePart::Held].move.y = 0.015f * lift;
        break;
    }
    case FigureMotion::Aim:
        // The raise takes 0.12 seconds whatever the state's length, then holds.
        AimInto(f, Smooth(seconds / 0.12f));
        break;
    case FigureMotion::Fire: {
        AimInto(f, 1.0f);
        // Each pass is one shot: the kick is sharp at the pass's start and settles well before the next.
        float k = std::exp(-18.0f * std::fmod(seconds, length));
        // k is 1 at the shot, about 0.17 after 0.1 seconds and 0.01 after 0.25. At its peak the
        // arms are at -0.35 + 0.15 = -0.2.
        f[FigurePart::Held].move.z -= 0.09f * k;
        f[FigurePart::Held].turn.x -= 0.35f * k;
        Both(f, FigurePart::LeftArm, FigurePart::RightArm, {0.15f * k, 0.0f, 0.0f});
        f[FigurePart::Body].turn.x -= 0.05f * k;
        f[FigurePart::Head].turn.x -= 0.03f * k;
        break;
    }
    case FigureMotion::FallStart: {
        // Timed in seconds, not as a share of the pass: the fall ends at 0.5 and the squash runs
        // from there to 0.75. Afterwards the figure stays down.
        Lying(f, Smooth(seconds / 0.5f));
        Squash(f[FigurePart::Body], 0.14f * Bump((seconds - 0.5f) / 0.25f));
        break;
    }
    case FigureMotion::FallEnd: {
        // This one scales with the length: the figure is upright at 0.6 of the pass, and the
        // squash starts slightly earlier, at 0.55, so the two overlap.
        float n = seconds / length;
        Lying(f, 1.0f - Smooth(n / 0.6f));
        Squash(f[FigurePart::Body], 0.1f * Bump((n - 0.55f) / 0.45f));
        break;
    }
    case FigureMotion::Swing: {
        float n = Clamp01(seconds / length);
        // Up and over by 0.38, down on the blow at the middle, back by the end.
        static constexpr Key kStrike[] = {{0.0f, 0.0f}, {0.38f, -2.7f}, {0.5f, -0.8f}, {1.0f, 0.0f}};
        static constexpr Key kGuard[] = {{0.0f, 0.0f}, {0.38f, -0.9f}, {0.5f, -0.5f}, {1.0f, 0.0f}};
        static constexpr Key kLean[] = {{0.0f, 0.0f}, {0.38f, -0.12f}, {0.5f, 0.22f}, {1.0f, 0.0f}};
        static constexpr Key kTwist[] = {{0.0f, 0.0f}, {0.38f, 0.2f}, {0.5f, -0.15f}, {1.0f, 0.0f}};
        static constexpr Key kStep[] = {{0.0f, 0.0f}, {0.38f, -0.25f}, {0.5f, -0.35f}, {1.0f, 0.0f}};
        f[FigurePart::RightArm].turn.x = Track(n, kStrike);
        f[FigurePart::LeftArm].turn.x = Track(n, kGuard);
        f[FigurePart::Body].turn = {Track(n, kLean), Track(n, kTwist), 0.0f};
        f[FigurePart::LeftLeg].turn.x = Track(n, kStep);
        // The right leg pushes back against the left one's step: at the blow they stand at 0.21
        // and -0.35.
        f[FigurePart::RightLeg].turn.x = -0.6f * Track(n, kStep);
        f[FigurePart::Head].turn.x = -0.5f * Track(n, kLean);
        break;
    }
    case FigureMotion::DeathSink: {
        // The tip is complete at 0.5 seconds, and the sinking runs from 0.6 to 2.8, ending at a
        // net height of 0.14 - 0.7 = -0.56.
        float tip = Smooth(seconds / 0.5f);
        Lying(f, tip);
        // Once down it sinks slowly, deeper than the body is thick, so nothing is left showing.
        f[FigurePart::Body].move.y -= 0.7f * Smooth((seconds - 0.6f) / 2.2f);
        break;
    }
    }
    // Blending from the neutral frame scales moves and turns by strength and scale by its distance
    // from one. Strength 2 extrapolates to double swings.
    return strength == 1.0f ? f : BlendFrames(FigureFrame{}, f, strength);
}

FigureFrame BlendFrames(const FigureFrame& a, const FigureFrame& b, float weight) {
    FigureFrame out;
    // Turns are mixed as angles per axis, not as quaternions, and the weight is not clamped,
    // because EvaluateMotion passes strengths above 1.
    for (size_t i = 0; i < out.parts.size(); ++i) {
        out.parts[i].move = glm::mix(a.parts[i].move, b.parts[i].move, weight);
        out.parts[i].turn = glm::mix(a.parts[i].turn, b.parts[i].turn, weight);
        out.parts[i].scale = glm::mix(a.parts[i].scale, b.parts[i].scale, weight);
    }
    return out;
}

void FigurePose::SetPart(FigurePart part, GameObject* object) {
    if (part == FigurePart::Count) return;
    PartSlot& slot = parts_[static_cast<size_t>(part)];
    slot.object.Reset(object);
    if (!object) return;
    // The rest pose is whatever the object has now, so registering a part that is already posed
    // would bake that offset in.
    slot.position = object->transform.localPosition;
    slot.rotation = object->transform.localRotation;
    slot.scale = object->transform.localScale;
}

GameObject* FigurePose::Part(FigurePart part) const {
    return part == FigurePart::Count ? nullptr : parts_[static_cast<size_t>(part)].object.Get();
}

void FigurePose::MapState(std::string state, FigureMotion motion, float strength, std::string strengthParameter) {
    auto same = [&](const Mapping& m) { return m.state == state; };
    auto it = std::find_if(mappings_.begin(), mappings_.end(), same);
    // The search above has to run before this move, since `same` reads `state` by reference.
    Mapping m{std::move(state), motion, strength, std::move(strengthParameter)};
    if (it != mappings_.end())
        *it = std::move(m);
    else
        mappings_.push_back(std::move(m));
    // Cached entries hold mapping indices, and a cached "no mapping" would hide the state just
    // added.
    resolved_.clear();
}

// The layer is stored unchecked. Evaluate skips one outside the animator's range, so -1 leaves the
// parts at rest.
void FigurePose::DriveParts(int layer, std::initializer_list<FigurePart> parts) {
    for (FigurePart p : parts)
        if (p != FigurePart::Count) driver_[static_cast<size_t>(p)] = layer;
}

void FigurePose::FollowMaterial(MeshRenderer* lead, std::initializer_list<MeshRenderer*> followers) {
    lead_.Reset(lead);
    // The lead's material at this moment counts as its normal look, so call this while no swap is
    // active.
    leadOwn_ = lead ? lead->material : nullptr;
    leadSeen_ = leadOwn_;
    followers_.clear();
    for (MeshRenderer* r : followers) AddFollower(r);
}

void FigurePose::AddFollower(MeshRenderer* follower) {
    if (!follower) return;
    followers_.push_back({Ref<MeshRenderer>(follower), follower->material});
    // The newcomer learns the lead's look at the next pose.
    leadSeen_ = nullptr;
}

Animator* FigurePose::FindAnimator() const {
    // An explicit animator wins over the cached search result, and the search runs only when
    // neither gives one.
    if (animator) return animator;
    if (Animator* a = found_.Get()) return a;
    if (GameObject* o = gameObject()) found_.Reset(o->GetComponentInParent<Animator>());
    return found_.Get();
}

// Needs a valid layer and a state index of at least 0, which LayerFrame checks. The returned
// reference lies in a vector that a later call may resize, so use it before resolving again.
const FigurePose::Resolved& FigurePose::Resolve(const Animator& a, int layer, int stateIndex, bool previous) const {
    if (resolved_.size() < static_cast<size_t>(a.layerCount())) resolved_.resize(static_cast<size_t>(a.layerCount()));
    auto& known = resolved_[static_cast<size_t>(layer)];
    if (known.size() <= static_cast<size_t>(stateIndex)) known.resize(static_cast<size_t>(stateIndex) + 1);
    Resolved& r = known[static_cast<size_t>(stateIndex)];
    if (r.known) return r;
    const std::string& name = previous ? a.PreviousState(layer) : a.CurrentState(layer);
    r.known = true;
    if (const Animator::State* s = a.FindState(name, layer)) r.length = s->length;
    // MapState keeps names unique, so at most one mapping matches; without a match the index stays
    // -1 and the state shows the rest pose.
    for (size_t i = 0; i < mappings_.size(); ++i)
        if (mappings_[i].state == name) r.mapping = static_cast<int>(i);
    return r;
}

FigureFrame FigurePose::StateFrame(const Animator& a, int layer, int stateIndex, float seconds, bool previous) const {
    const Resolved& r = Resolve(a, layer, stateIndex, previous);
    if (r.mapping < 0) return {};
    const Mapping& m = mappings_[static_cast<size_t>(r.mapping)];
    float strength = m.strength;
    // A parameter that was never set leaves the mapping's strength alone. Otherwise it multiplies
    // it within 0 to 2: strength 0.8 with parameter 3 gives 1.6.
    if (!m.strengthParameter.empty() && a.HasParameter(m.strengthParameter))
        strength *= std::clamp(a.GetFloat(m.strengthParameter), 0.0f, 2.0f);
    return EvaluateMotion(m.motion, seconds, r.length, strength);
}

FigureFrame FigurePose::LayerFrame(const Animator& a, int layer) const {
    const Animator::LayerState* now = a.Layer(layer);
    if (!now || now->state < 0) return {};
    FigureFrame frame = StateFrame(a, layer, now->state, now->time, false);
    if (now->previous < 0) return frame;
    FigureFrame before = StateFrame(a, layer, now->previous, now->previousTime, true);
    // The outgoing state comes first because the weight grows towards the current one; at 0.25 the
    // frame is still three quarters the old motion.
    return BlendFrames(before, frame, a.FadeWeight(layer));
}

FigureFrame FigurePose::Evaluate() const {
    FigureFrame out;
    const Animator* a = FindAnimator();
    if (!a) return out;
    // State indices mean something only within one animator, so switching to another empties the
    // cache.
    if (a != resolvedFor_) {
        resolved_.clear();
        resolvedFor_ = a;
    }
    // Each layer is evaluated once however many parts it drives.
    int done[kFigurePartCount];
    // Layers are entered once and each comes from a part's slot, so the count cannot exceed the
    // array. With drivers 0, 0, 1, 1, 0, 0, 1, layers are evaluated at parts 0 and 2 only.
    int doneCount = 0;
    for (int p = 0; p < kFigurePartCount; ++p) {
        int layer = driver_[static_cast<size_t>(p)];
        if (layer < 0 || layer >= a->layerCount() || std::find(done, done + doneCount, layer) != done + doneCount)
            continue;
        done[doneCount++] = layer;
        FigureFrame frame = LayerFrame(*a, layer);
        for (int q = p; q < kFigurePartCount; ++q)
            if (driver_[static_cast<size_t>(q)] == layer) out.parts[static_cast<size_t>(q)] = frame.parts[static_cast<size_t>(q)];
    }
    return out;
}

void FigurePose::Apply() {
    FigureFrame frame = Evaluate();
    for (size_t i = 0; i < parts_.size(); ++i) {
        GameObject* o = parts_[i].object.Get();
        if (!o) continue;
        const PartOffset& off = frame.parts[i];
        // Position, like rotation and scale, is rebuilt from the rest value, so calling Apply
        // twice gives the same pose.
        o->transform.localPosition = parts_[i].position + off.move;
        // Most parts of most motions do not turn; their rest rotation needs no trigonometry.
        o->transform.localRotation =
            off.turn == glm::vec3(0.0f) ? parts_[i].rotation : parts_[i].rotation * Turn(off.turn);
        if (poseScale) o->transform.localScale = parts_[i].scale * off.scale;
    }
    // The held item is not the body's child, yet it must stay in the hands
    // when the body bobs, leans or falls: it takes the body's move and turn
    // about the body's pivot.
    const PartSlot& body = parts_[static_cast<size_t>(FigurePart::Body)];
    const PartSlot& held = parts_[static_cast<size_t>(FigurePart::Held)];
    GameObject* item = held.object.Get();
    if (!item || !body.object.Get()) return;
    const PartOffset& carry = frame[FigurePart::Body];
    if (carry.move == glm::vec3(0.0f) && carry.turn == glm::vec3(0.0f)) return;
    // Conjugating by the body's rest rotation expresses its local turn in the parent's space,
    // where the held item's transform lives.
    glm::quat turn = body.rotation * Turn(carry.turn) * glm::inverse(body.rotation);
    Transform& t = item->transform;
    // The loop above has already given the item its own offset, so this carries the offset result
    // around the body's rest position.
    t.localPosition = body.position + carry.move + turn * (t.localPosition - body.position);
    t.localRotation = turn * t.localRotation;
}

void FigurePose::FollowLead() {
    MeshRenderer* lead = lead_.Get();
    // Followers are touched only when the lead's material changes. AddFollower clears the
    // remembered material to force a pass for the newcomer.
    if (!lead || lead->material == leadSeen_) return;
    leadSeen_ = lead->material;
    bool own = lead->material == leadOwn_;
    for (Follower& f : followers_)
        if (MeshRenderer* r = f.renderer.Get()) r->material = own ? f.own : lead->material;
}

void FigurePose::OnEnable() {
    // Posing at once keeps the figure from waiting for the next LateUpdate to leave its previous
    // transforms.
    FollowLead();
    Apply();
}

void FigurePose::LateUpdate() {
    // Skipping loses nothing, because the next pose is computed from the animator's current times,
    // not from the last pose.
    if (!Engine::drawOnlyWork) return;
    FollowLead();
    Apply();
}

} // namespace fw
