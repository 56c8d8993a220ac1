#pragma once

#include <string>

namespace fw::render {

// Every shader is written once for both desktop GL 3.3 core and GL ES 3.0: the
// bodies use only what the two share (explicit attribute locations, default
// precisions, texture(), sampler2DShadow), so the version line is the only
// difference between the two builds.
enum class ShaderTarget { Desktop33, Es30 };
std::string ShaderSource(const char* body, ShaderTarget target);

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kGlyphVertex;
extern const char* const kGlyphFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;

} // namespace fw::render
