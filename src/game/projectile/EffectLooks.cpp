#include "game/projectile/EffectLooks.h"

#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/random/Hash.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fw {
namespace {

// -1 to 1 from a hash.
float Signed(uint32_t h) {
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

} // namespace

void PlayWhenShown::OnEnable() {
    // One emitter per effect object: a lookup, not a list, since every shot shows a few of these.
    if (auto* emitter = gameObject()->GetComponent<ParticleEmitter>())
        emitter->Play();
}

void EffectBurst::OnEnable() {
    if (pinned) {
        // The last showing may have left the effect behind; it starts again on its carrier.
        transform().localPosition = glm::vec3(0.0f);
        at_ = transform().position();
    }
    shownAt_ = Time::time;
    if (flash)
        flash->SetEnabled(true);
    PlayWhenShown::OnEnable();
}

void EffectBurst::LateUpdate() {
    if (pinned)
        transform().SetPosition(at_);
    if (flash && flash->enabled() && Time::time - shownAt_ >= flashTime)
        flash->SetEnabled(false);
}

void Spin::LateUpdate() {
    if (!Engine::drawOnlyWork) return;
    float degrees = std::fmod(static_cast<float>(Time::time) * degreesPerSecond + phase, 360.0f);
    transform().localRotation = glm::angleAxis(glm::radians(degrees), axis) * tilt;
}

std::vector<MaterialRef> SwellFade::MakeFades(const std::string& name, glm::vec4 color, glm::vec3 emission, int steps) {
    std::vector<MaterialRef> out;
    steps = std::max(steps, 1);
    out.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        float keep = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
        glm::vec4 c = color;
        // Never fully opaque: a fading blast is drawn with the see-through pass from its first frame.
        c.a = std::min(color.a, 0.99f) * keep;
        out.push_back(MakeMaterial(name + std::to_string(i), c, emission * keep));
    }
    return out;
}

void SwellFade::OnEnable() {
    shownAt_ = Time::time;
    if (mesh)
        mesh->SetEnabled(true);
    LateUpdate();
}

void SwellFade::LateUpdate() {
    if (!mesh)
        return;
    float k = looks::Progress(Time::time - shownAt_, duration);
    // Fast at first, settling at its full size, as a blast spends itself.
    float eased = 1.0f - (1.0f - k) * (1.0f - k);
    mesh->size = fromSize + (toSize - fromSize) * eased;
    if (!fades.empty()) {
        auto step = std::min(fades.size() - 1, static_cast<size_t>(k * static_cast<float>(fades.size())));
        mesh->material = fades[step];
    }
    // Spent: the last faint step would otherwise hang on while its object stays shown.
    if (k >= 1.0f && mesh->enabled())
        mesh->SetEnabled(false);
}

void Pulse::Awake() {
    if (!mesh)
        mesh = gameObject()->GetComponent<MeshRenderer>();
    if (mesh)
        baseSize = mesh->size;
}

void Pulse::LateUpdate() {
    if (!mesh)
        return;
    float s = 1.0f + amount * std::sin(static_cast<float>(Time::time) * perSecond * 6.2831853f);
    mesh->size = glm::vec3(baseSize.x * s, baseSize.y, baseSize.z * s);
}

namespace looks {

float Progress(double elapsed, float duration) {
    if (duration <= 0.0f)
        return 1.0f;
    return static_cast<float>(std::clamp(elapsed / static_cast<double>(duration), 0.0, 1.0));
}

void JaggedBolt(std::vector<glm::vec3>& points, glm::vec3 from, glm::vec3 to, uint32_t seed, int segments,
                float jitter) {
    segments = std::max(segments, 1);
    points.resize(static_cast<size_t>(segments) + 1);
    glm::vec3 axis = to - from;
    float length = glm::length(axis);
    // Two directions across the bolt; a vertical bolt takes the world x as its first.
    glm::vec3 dir = length > 1e-5f ? axis / length : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::dot(side, side) < 1e-6f)
        side = glm::vec3(1.0f, 0.0f, 0.0f);
    side = glm::normalize(side);
    glm::vec3 lift = glm::cross(side, dir);
    // Short bolts get small kinks, so a bolt to a close enemy does not ball up.
    float reach = std::min(jitter, length * 0.25f);
    points.front() = from;
    for (int i = 1; i < segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        uint32_t h = HashMix(seed ^ HashMix(static_cast<uint32_t>(i) * 0x9e3779b9U));
        // Widest in the middle, pinned at the ends.
        float envelope = std::sin(t * 3.14159265f);
        points[static_cast<size_t>(i)] =
            from + axis * t + (side * Signed(h) + lift * Signed(HashMix(h)) * 0.5f) * (reach * envelope);
    }
    points.back() = to;
}

bool FuseLit(float elapsed, float fuseLength, float slowHz, float fastHz) {
    if (fuseLength <= 0.0f)
        return true;
    float u = std::clamp(elapsed / fuseLength, 0.0f, 1.0f);
    // The blink count so far: the integral of a rate rising linearly over the fuse.
    float cycles = fuseLength * (slowHz * u + 0.5f * (fastHz - slowHz) * u * u);
    return cycles - std::floor(cycles) < 0.5f;
}

} // namespace looks

void AddFlameLook(GameObject& volume, float length) {
    struct Tongue {
        float along;
        glm::vec4 color;
        float size, speed;
    };
    // From the nozzle end of the volume to its far end.
    const Tongue tongues[] = {
        {0.05f, {1.0f, 0.95f, 0.55f, 0.95f}, 0.22f, 0.8f}, {0.25f, {1.0f, 0.80f, 0.25f, 0.9f}, 0.35f, 1.2f},
        {0.45f, {1.0f, 0.60f, 0.12f, 0.85f}, 0.50f, 1.6f}, {0.65f, {1.0f, 0.42f, 0.08f, 0.8f}, 0.65f, 2.0f},
        {0.85f, {0.90f, 0.25f, 0.05f, 0.7f}, 0.80f, 2.4f}, {1.00f, {0.55f, 0.18f, 0.08f, 0.5f}, 0.90f, 2.6f},
    };
    Scene* scene = volume.scene();
    if (!scene)
        return;
    int index = 0;
    for (const Tongue& t : tongues) {
        GameObject* o = scene->CreateObject("Flame" + std::to_string(index++), &volume);
        o->transform.localPosition = {0.0f, -0.1f, (t.along - 0.5f) * length};
        auto* e = o->AddComponent<ParticleEmitter>();
        e->color = t.color;
        e->size = t.size;
        e->speed = t.speed;
        e->rate = 40.0f;
        e->lifetime = 0.3f;
        e->loop = true;
        o->AddComponent<PlayWhenShown>();
    }
}

} // namespace fw
