#pragma once

#include "engine/visual/Visual.h"

#include <glm/glm.hpp>

#include <vector>

namespace fw::render {

// Triangle lists, three corners per face, wound counter-clockwise seen from
// outside. Every shape fills the box from -0.5 to 0.5 on each axis, so a mesh
// renderer's size is its extent; the shader derives one normal per face, which
// is the flat low-poly look.
using Triangles = std::vector<glm::vec3>;

Triangles BuildBox();
Triangles BuildSphere();
Triangles BuildCylinder();
// Seen from above and from below, so a plane turned over by its object still shows.
Triangles BuildPlane();
// A ramp: full height at the back (-z), down to the floor at the front (+z).
Triangles BuildWedge();
// Round ends stay round under the size it is drawn at only when built for that
// size's height-to-width ratio; see CapsuleMeshFor.
Triangles BuildCapsule(float heightOverWidth);

// Capsules are kept as a few meshes, one per step of height-to-width ratio, so
// instancing still groups them while a tall capsule keeps hemispherical ends.
inline constexpr int kCapsuleSteps = 21; // 1.0, 1.25, ... 6.0
int CapsuleStepFor(glm::vec3 size);
float CapsuleRatio(int step);

// Index of the mesh a renderer draws with, into the renderer's mesh table:
// the five fixed shapes, then the capsule steps.
inline constexpr int kFixedMeshes = 5;
inline constexpr int kMeshCount = kFixedMeshes + kCapsuleSteps;
int MeshIndexFor(Primitive primitive, glm::vec3 size);
Triangles BuildMesh(int meshIndex);

} // namespace fw::render
