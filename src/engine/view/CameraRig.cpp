/*
 * Holds its object at a distance behind a focus point and aims it there. LateUpdate advances the
 * zoom, fits the distance to the framing box, limits the target's position so that the box stays
 * in view, eases the focus towards it and places the eye. The order matters, because Clamp reads
 * EyeDistance, which depends on the zoom and the fitted distance. Snap sets distance and focus
 * without easing.
 */
#include "engine/view/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fw {

void CameraRig::SetTarget(GameObject* target, bool ease) {
    target_.Reset(target);
    // Without a focus the next LateUpdate jumps straight to the target.
    if (!ease)
        hasFocus_ = false;
}

void CameraRig::ZoomTo(float zoom, float seconds) {
    if (seconds <= 0.0f) {
        zoom_ = zoomFrom_ = zoomTo_ = zoom;
        zoomElapsed_ = zoomDuration_ = 0.0f;
        return;
    }
    // Starting from the current zoom lets a new call take over midway without a jump.
    zoomFrom_ = zoom_;
    zoomTo_ = zoom;
    zoomElapsed_ = 0.0f;
    zoomDuration_ = seconds;
}

glm::vec3 CameraRig::Forward() const {
    float p = glm::radians(pitch), y = glm::radians(yaw);
    // Yaw 0 looks along +z and a positive pitch looks down: a pitch of 30 gives about (0, -0.5,
    // 0.87).
    return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

// A fitted distance of zero means no framing is in force. Zoom multiplies the distance, so values
// below 1 bring the eye nearer.
float CameraRig::EyeDistance() const { return (fitted_ > 0.0f ? fitted_ : distance) * zoom_; }

glm::vec3 CameraRig::PositionFor(glm::vec3 focus) const { return focus - Forward() * EyeDistance(); }

namespace {

// The eye's axes for a forward direction: right and up are both square to it, and
// right is level, since the rig only ever pitches and turns.
struct Axes {
    glm::vec3 f, u, r, h;
    float tx, ty;
};

Axes AxesFor(glm::vec3 f, float fieldOfView, float aspect) {
    Axes a;
    a.f = f;
    // World up with its part along f removed. f must not point straight up or down, where this and
    // the level heading h have no length to normalise.
    a.u = glm::normalize(glm::vec3(0, 1, 0) - f * f.y);
    a.r = glm::normalize(glm::cross(f, a.u));
    a.h = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
    a.ty = std::tan(glm::radians(fieldOfView) * 0.5f);
    a.tx = a.ty * std::max(aspect, 0.01f);
    return a;
}

std::array<glm::vec3, 8> Corners(glm::vec3 lo, glm::vec3 hi) {
    std::array<glm::vec3, 8> c;
    // The bits of i pick low or high on x, y and z: 5 gives high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        c[static_cast<size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return c;
}

// Narrows [lo, hi] by k * a <= m.
void Bound(float k, float m, float& lo, float& hi) {
    // Dividing by a negative k turns the inequality round, so it raises lo: -2a <= 6 means a >=
    // -3.
    if (k > 1e-6f)
        hi = std::min(hi, m / k);
    else if (k < -1e-6f)
        lo = std::max(lo, m / k);
    else if (m < 0.0f)
        lo = hi + 1.0f;
}

} // namespace

float CameraRig::FitDistance(const Framing& f) const {
    const Camera* camera = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
    Axes a = AxesFor(Forward(), camera ? camera->fieldOfView : 40.0f, f.aspect);
    glm::vec3 centre = (f.min + f.max) * 0.5f;
    centre.y = f.min.y + focusOffset.y;
    float lx = (1.0f - f.sideMargin) * a.tx;
    // The configured distance is the lower limit; the box can only push the eye farther back.
    float need = distance;
    for (const glm::vec3& p : Corners(f.min, f.max)) {
        glm::vec3 d = p - centre;
        float x = std::abs(glm::dot(d, a.r)), y = glm::dot(d, a.u), z0 = glm::dot(d, a.f);
        // At distance D a corner lies z0 + D deep, where the half-width is lx * (z0 + D). Solving
        // for D with x = 6, lx = 0.5 and z0 = 2 gives 10.
        need = std::max(need, x / lx - z0);
        if (y > 0.0f && f.bandTop > 0.0f)
            need = std::max(need, y / (f.bandTop * a.ty) - z0);
        // Both y and bandBottom are negative here, so their quotient is a positive depth. A band
        // edge on the wrong side of the middle sets no limit.
        if (y < 0.0f && f.bandBottom < 0.0f)
            need = std::max(need, y / (f.bandBottom * a.ty) - z0);
    }
    return need;
}

glm::vec3 CameraRig::Clamp(const Framing& f, glm::vec3 wanted) const {
    const Camera* camera = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
    Axes a = AxesFor(Forward(), camera ? camera->fieldOfView : 40.0f, f.aspect);
    glm::vec3 centre = (f.min + f.max) * 0.5f;
    // h and r are both level, so the result keeps the wanted height.
    centre.y = wanted.y;
    float eye = EyeDistance();
    float lx = (1.0f - f.sideMargin) * a.tx, top = f.bandTop * a.ty, bottom = f.bandBottom * a.ty;
    float hu = glm::dot(a.h, a.u), hf = glm::dot(a.h, a.f);
    auto corners = Corners(f.min, f.max);
    // First along the ground ahead (which moves the box up and down the screen and
    // nearer or farther), then sideways at the depth that leaves.
    float lo = -1e9f, hi = 1e9f;
    for (const glm::vec3& p : corners) {
        glm::vec3 d = p - centre;
        float x = std::abs(glm::dot(d, a.r)), y = glm::dot(d, a.u), z = glm::dot(d, a.f) + eye;
        // Moving the focus by a along h lowers a corner's screen height by a * hu and its depth by
        // a * hf. Putting that into y <= top * z and gathering a gives these terms; the next two
        // lines do the same for the bottom and the sides.
        Bound(top * hf - hu, top * z - y, lo, hi);
        Bound(hu - bottom * hf, y - bottom * z, lo, hi);
        Bound(lx * hf, lx * z - x, lo, hi);
    }
    if (lo > hi)
        return wanted; // zoomed in past the box (a kill camera): follow freely
    float along = std::clamp(glm::dot(wanted - centre, a.h), lo, hi);
    lo = -1e9f;
    hi = 1e9f;
    for (const glm::vec3& p : corners) {
        glm::vec3 d = p - centre;
        float x = glm::dot(d, a.r), z = glm::dot(d, a.f) + eye - along * hf;
        // A corner at x = 4 with a half-width of 10 allows the focus from -6 to 14 sideways; the
        // corners together leave the overlap.
        lo = std::max(lo, x - lx * z);
        hi = std::min(hi, x + lx * z);
    }
    if (lo > hi)
        return wanted;
    float side = std::clamp(glm::dot(wanted - centre, a.r), lo, hi);
    return centre + a.h * along + a.r * side;
}

void CameraRig::Snap() {
    fitted_ = 0.0f;
    Framing f;
    if (framing && framing(f)) {
        // Must be set before Clamp, which measures depths from the fitted distance.
        fitted_ = FitDistance(f);
        if (GameObject* t = target_.Get()) {
            focus_ = Clamp(f, t->transform.position() + focusOffset);
            hasFocus_ = true;
        }
        Place();
        return;
    }
    if (GameObject* t = target_.Get()) {
        focus_ = t->transform.position() + focusOffset;
        hasFocus_ = true;
    }
    Place();
}

void CameraRig::Place() {
    glm::vec3 eye = PositionFor(focus_);
    transform().SetPosition(eye);
    transform().LookAt(focus_);
}

void CameraRig::LateUpdate() {
    float dt = Time::unscaledDeltaTime;
    if (zooming()) {
        zoomElapsed_ = std::min(zoomDuration_, zoomElapsed_ + dt);
        float s = zoomElapsed_ / zoomDuration_;
        // Eases in and out: a quarter of the time gives about 0.16 of the change.
        s = s * s * (3.0f - 2.0f * s);
        zoom_ = zoomFrom_ + (zoomTo_ - zoomFrom_) * s;
    }
    GameObject* t = target_.Get();
    Framing f;
    bool framed = framing && framing(f);
    if (framed && t) {
        // The target itself stays in view too, should it leave the box.
        glm::vec3 at = t->transform.position();
        f.min = glm::min(f.min, at - glm::vec3(1.5f, 0.0f, 1.5f));
        f.max = glm::max(f.max, at + glm::vec3(1.5f, 0.0f, 1.5f));
    }
    if (!framed) {
        fitted_ = 0.0f;
    } else {
        float want = FitDistance(f);
        // The first framed distance is taken whole, as there is no earlier fit to ease from.
        if (fitted_ <= 0.0f || !hasFocus_ || framingSharpness <= 0.0f)
            fitted_ = want;
        else
            fitted_ += (want - fitted_) * (1.0f - std::exp(-framingSharpness * dt));
    }
    if (!t) {
        // With the target gone the last focus is held, but placing still lets zoom and distance
        // changes show.
        if (hasFocus_)
            Place();
        return;
    }
    glm::vec3 wanted = t->transform.position() + focusOffset;
    if (framed)
        wanted = Clamp(f, wanted);
    if (!hasFocus_ || followSharpness <= 0.0f) {
        focus_ = wanted;
        hasFocus_ = true;
    } else {
        // The exponential share makes the easing independent of the frame rate: two short steps
        // leave the same remainder as one of their combined length. Sharpness 5 over 0.1 seconds
        // covers about 39% of the gap.
        focus_ += (wanted - focus_) * (1.0f - std::exp(-followSharpness * dt));
    }
    Place();
}

} // namespace fw
