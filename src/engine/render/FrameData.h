#pragma once

#include "engine/render/Primitives.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace fw::render {

class Font;

// Per-instance records exactly as the shaders read them.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission; // w: rim light strength
};
struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};
struct LineInstance {
    glm::vec4 from; // w: width
    glm::vec4 to;
    glm::vec4 color;
};
struct GlyphInstance {
    glm::vec4 anchor; // world point the text is centred on
    glm::vec4 rect;   // x0, y0, x1, y1 in world units from the anchor, y downwards
    glm::vec4 uv;
    glm::vec4 color;
};

// Everything one frame draws, gathered from the scenes without touching GL, so
// the gathering is measured and tested on its own. Material values travel with
// each instance: batches are keyed by mesh and by whether the material is see-
// through, and a hit-flash material swap never splits a batch.
struct FrameData {
    std::array<std::vector<MeshInstance>, kMeshCount> opaque;
    std::array<std::vector<MeshInstance>, kMeshCount> transparent;
    std::vector<ParticleInstance> particles;
    std::vector<LineInstance> lines;
    std::vector<GlyphInstance> glyphs;

    // Keeps the capacity, so a steady scene allocates nothing frame to frame.
    void Clear();
    size_t MeshInstanceCount() const;
};

// Reads the mesh renderers, particle emitters, line renderers and world texts of
// the kept and the active scene (objects active in the hierarchy, components
// enabled). `eye` orders see-through instances far to near; `time` is the game
// time particles are placed at.
void GatherFrame(FrameData& frame, const Font& font, glm::vec3 eye, double time);

// Particles of an emitter alive at `time`, placed from its play time alone so
// nothing per emitter has to be kept between frames.
void EmitParticles(const ParticleEmitter& emitter, glm::vec3 origin, uint32_t seed, double time,
                   std::vector<ParticleInstance>& out);

} // namespace fw::render
