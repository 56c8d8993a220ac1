/*
 * Flattens the live scene objects into plain per-instance lists for drawing. GatherFrame empties
 * the lists, walks the objects and passes each visual component to the helper for its kind, which
 * appends records. See-through meshes are sorted only after the walk, since a batch mixes objects
 * from different scenes. Particles have no stored state: EmitParticles works them out again from
 * the clock and a seed on each call.
 */
#include "engine/render/FrameData.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/random/Hash.h"
#include "engine/render/Font.h"
#include "engine/visual/Visual.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace fw::render {
namespace {

constexpr int kMaxParticlesPerEmitter = 256;

// Uses the low 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void AddMesh(FrameData& frame, const MeshRenderer& r, const Transform& t) {
    if (!r.material)
        return;
    const Material& m = *r.material;
    // The offset is applied outside the size, so a larger size does not push the mesh further
    // away; the object's own transform affects both.
    glm::mat4 model = glm::scale(glm::translate(t.LocalToWorld(), r.offset), r.size);
    int mesh = MeshIndexFor(r.primitive, r.size);
    // The margin below 1 keeps a colour that is opaque but for rounding out of the sorted batches.
    auto& batch =
        m.color.a < 0.999f ? frame.transparent[static_cast<size_t>(mesh)] : frame.opaque[static_cast<size_t>(mesh)];
    batch.push_back({model, m.color, glm::vec4(m.emission, r.rim)});
}

// N points make N - 1 segments; none or one makes nothing. The points are used as they stand,
// without the object's transform.
void AddLine(FrameData& frame, const LineRenderer& line) {
    for (size_t i = 0; i + 1 < line.points.size(); ++i)
        frame.lines.push_back({glm::vec4(line.points[i], line.width), glm::vec4(line.points[i + 1], 0.0f), line.color});
}

void AddText(FrameData& frame, const Font& font, const WorldText& text, glm::vec3 at) {
    if (text.text.empty())
        return;
    // Kept between calls to reuse its memory; it must be cleared because Layout appends.
    static thread_local std::vector<Font::Quad> quads;
    quads.clear();
    font.Layout(text.text, text.size, quads);
    // Layout starts at the top left, so taking off half the box centres it: a 4 by 1 text starts
    // at (-2, -0.5).
    glm::vec2 half = font.Measure(text.text, text.size) * 0.5f;
    for (const auto& q : quads)
        frame.glyphs.push_back(
            {glm::vec4(at, 0.0f), glm::vec4(q.min - half, q.max - half), glm::vec4(q.uvMin, q.uvMax), text.color});
}

// Blending needs the far instances drawn first. Squared distances give the same order without a
// square root, and column 3 of the model is the mesh's centre.
void SortFarToNear(std::vector<MeshInstance>& batch, glm::vec3 eye) {
    auto distance = [&](const MeshInstance& m) {
        glm::vec3 d = glm::vec3(m.model[3]) - eye;
        return glm::dot(d, d);
    };
    std::sort(batch.begin(), batch.end(),
              [&](const MeshInstance& a, const MeshInstance& b) { return distance(a) > distance(b); });
}

} // namespace

void FrameData::Clear() {
    for (auto& b : opaque)
        b.clear();
    for (auto& b : transparent)
        b.clear();
    particles.clear();
    lines.clear();
    glyphs.clear();
}

size_t FrameData::MeshInstanceCount() const {
    size_t n = 0;
    for (auto& b : opaque)
        n += b.size();
    for (auto& b : transparent)
        n += b.size();
    return n;
}

// Particle i is born i / rate seconds after the play time. With rate 10, lifetime 0.5 and age 2,
// particles 15 to 20 are alive.
void EmitParticles(const ParticleEmitter& e, glm::vec3 origin, uint32_t seed, double time,
                   std::vector<ParticleInstance>& out) {
    if (!e.isPlaying() || e.rate <= 0.0f || e.lifetime <= 0.0f)
        return;
    double age = time - e.playedAt();
    if (age < 0.0)
        return;
    // A one-shot emitter stops giving birth at its duration, but age runs on so the last particles
    // live out their time. Once they are gone, first exceeds last and the loop does nothing.
    double emitting = e.loop ? age : std::min(age, static_cast<double>(e.duration));
    auto last = static_cast<int64_t>(std::floor(emitting * e.rate));
    auto first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil((age - e.lifetime) * e.rate)));
    // Over the cap, the newest particles are kept: with last at 5000, first is at least 4745.
    first = std::max(first, last - kMaxParticlesPerEmitter + 1);
    for (int64_t i = first; i <= last; ++i) {
        float life = static_cast<float>(age - static_cast<double>(i) / e.rate);
        // Rounding can put a particle at either end of the range just outside its life.
        if (life < 0.0f || life > e.lifetime)
            continue;
        // Hashing the particle's number with the seed gives it the same direction and speed in
        // each frame, so it moves smoothly.
        uint32_t h = HashMix(seed ^ HashMix(static_cast<uint32_t>(i)));
        // Mostly upwards and outwards, as sparks and puffs go.
        float yaw = Unit(h) * 6.2831853f;
        float up = 0.2f + 0.8f * Unit(HashMix(h));
        // Chosen so that dir has length 1 whatever up is.
        float out_ = std::sqrt(1.0f - up * up);
        glm::vec3 dir(std::cos(yaw) * out_, up, std::sin(yaw) * out_);
        float speed = e.speed * (0.6f + 0.4f * Unit(HashMix(h + 1)));
        float k = life / e.lifetime;
        glm::vec4 color = e.color;
        color.a *= 1.0f - k;
        out.push_back({glm::vec4(origin + dir * speed * life, e.size * (1.0f - 0.5f * k)), color});
    }
}

void GatherFrame(FrameData& frame, const Font& font, glm::vec3 eye, double time) {
    frame.Clear();
    SceneManager::ForEachScene([&](Scene& scene) {
        for (const auto& object : scene.objects()) {
            if (!object->activeInHierarchy() || object->IsDestroyed())
                continue;
            for (const auto& c : object->components()) {
                if (!c->enabled())
                    continue;
                Component* raw = c.get();
                // Nothing derives from the visual components, so their exact class finds them.
                if (auto* mesh = raw->AsExactly<MeshRenderer>()) {
                    AddMesh(frame, *mesh, object->transform);
                } else if (auto* particles = raw->AsExactly<ParticleEmitter>()) {
                    // The seed depends on the object's slot alone, not on the frame; emitters on
                    // the same object share it.
                    EmitParticles(*particles, object->transform.position(),
                                  HashMix(object->SlotIndex() * 2654435761U + object->SlotGeneration()), time,
                                  frame.particles);
                } else if (auto* line = raw->AsExactly<LineRenderer>()) {
                    AddLine(frame, *line);
                } else if (auto* text = raw->AsExactly<WorldText>()) {
                    AddText(frame, font, *text, object->transform.position());
                }
            }
        }
    });
    for (auto& batch : frame.transparent)
        if (batch.size() > 1)
            SortFarToNear(batch, eye);
}

} // namespace fw::render
