/*
 * Builds the triangle lists of the basic shapes and decides which mesh number draws a given
 * primitive. The shapes are centred on the origin and fit a unit box, so an instance's size can
 * scale them directly. Triangles run counter-clockwise seen from outside, which has to hold for
 * any face added. Capsules come in several height-to-width steps because stretching a single one
 * would distort its round ends; MeshIndexFor picks the step and BuildMesh builds it from the same
 * number.
 */
#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace fw::render {
namespace {

void Tri(Triangles& t, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    t.push_back(a);
    t.push_back(b);
    t.push_back(c);
}

// Corners go round the edge in order; both triangles keep that direction, so the quad faces the
// way its corners turn.
void Quad(Triangles& t, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Tri(t, a, b, c);
    Tri(t, a, c, d);
}

constexpr int kSides = 12;

// Angles run from +x towards +z, 30 degrees a step: i = 3 lies on +z. i = kSides comes back to the
// start, which lets callers use i + 1 without wrapping.
glm::vec3 Ring(int i, float radius, float y) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

} // namespace

Triangles BuildBox() {
    Triangles t;
    const float h = 0.5f;
    glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                      {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    Quad(t, p[0], p[3], p[2], p[1]); // -z
    Quad(t, p[4], p[5], p[6], p[7]); // +z
    Quad(t, p[0], p[4], p[7], p[3]); // -x
    Quad(t, p[1], p[2], p[6], p[5]); // +x
    Quad(t, p[3], p[7], p[6], p[2]); // +y
    Quad(t, p[0], p[1], p[5], p[4]); // -y
    return t;
}

Triangles BuildSphere() {
    // An icosahedron split once: eighty faces read as round without losing the facets.
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    // Each row lists its corners counter-clockwise from outside; swapping two would turn that face
    // inwards.
    const int f[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Normalizing makes the length of the input irrelevant, so the raw corners and the plain sums
    // of two corners below can both be passed.
    auto onSphere = [](glm::vec3 p) { return glm::normalize(p) * 0.5f; };
    Triangles t;
    for (auto& face : f) {
        glm::vec3 a = onSphere(v[face[0]]), b = onSphere(v[face[1]]), c = onSphere(v[face[2]]);
        glm::vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
        // Three corner triangles and the middle one, all turning the same way as the face they
        // replace.
        Tri(t, a, ab, ca);
        Tri(t, ab, b, bc);
        Tri(t, ca, bc, c);
        Tri(t, ab, bc, ca);
    }
    return t;
}

Triangles BuildCylinder() {
    Triangles t;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < kSides; ++i) {
        glm::vec3 b0 = Ring(i, r, -h), b1 = Ring(i + 1, r, -h), t0 = Ring(i, r, h), t1 = Ring(i + 1, r, h);
        Quad(t, b0, t0, t1, b1);
        Tri(t, glm::vec3(0, h, 0), t1, t0);
        Tri(t, glm::vec3(0, -h, 0), b0, b1);
    }
    return t;
}

// The same square twice with opposite windings, so it shows from above and below even when back
// faces are culled.
Triangles BuildPlane() {
    Triangles t;
    const float h = 0.5f;
    glm::vec3 a{-h, 0, -h}, b{h, 0, -h}, c{h, 0, h}, d{-h, 0, h};
    Quad(t, a, d, c, b);
    Quad(t, a, b, c, d);
    return t;
}

// The full height is at -z, and the slope runs down to the floor's edge at +z.
Triangles BuildWedge() {
    Triangles t;
    const float h = 0.5f;
    glm::vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}, tl{-h, h, -h}, tr{h, h, -h};
    Quad(t, bl, tl, tr, br); // back
    Quad(t, bl, br, fr, fl); // floor
    Quad(t, tl, fl, fr, tr); // slope
    Tri(t, bl, fl, tl);      // left side
    Tri(t, br, tr, fr);      // right side
    return t;
}

Triangles BuildCapsule(float heightOverWidth) {
    // Built with radius 0.5 and its real height, then squeezed into the unit box, so
    // drawing it at a size of that ratio stretches the ends back to round.
    const float r = 0.5f;
    // Ratios below 1 are raised to 1, where the capsule is a plain sphere; less would make the two
    // ends overlap.
    const float half = std::max(heightOverWidth, 1.0f) * 0.5f;
    const int rings = 3;                          // per end
    std::vector<std::pair<float, float>> profile; // (radius, y) from top to bottom
    for (int i = 0; i <= rings; ++i) {
        float a = glm::half_pi<float>() * static_cast<float>(i) / rings;
        profile.push_back({r * std::sin(a), half - r + r * std::cos(a)});
    }
    // The lower end starts again at full radius, so the step between the two loops forms the
    // straight side.
    for (int i = 0; i <= rings; ++i) {
        float a = glm::half_pi<float>() * static_cast<float>(i) / rings;
        profile.push_back({r * std::cos(a), -(half - r) - r * std::sin(a)});
    }
    Triangles t;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        auto [r0, y0] = profile[k];
        auto [r1, y1] = profile[k + 1];
        // At ratio 1 the straight side has no height: both loops give the same point at y = 0, and
        // the band would be made of empty triangles.
        if (std::abs(y0 - y1) < 1e-6f && std::abs(r0 - r1) < 1e-6f)
            continue;
        for (int i = 0; i < kSides; ++i) {
            glm::vec3 a = Ring(i, r0, y0), b = Ring(i + 1, r0, y0), c = Ring(i + 1, r1, y1), d = Ring(i, r1, y1);
            // At the tips one ring shrinks to a point, so a single triangle per side replaces the
            // quad. The tolerance is there because the cosine of a quarter turn is not exactly 0
            // in floats.
            if (r0 < 1e-6f)
                Tri(t, a, c, d);
            else if (r1 < 1e-6f)
                Tri(t, a, b, d);
            else
                Quad(t, a, b, c, d);
        }
    }
    // For a ratio of 2, half is 1 and the tip moves from y = 1 to 0.5.
    const float squeeze = 0.5f / half;
    for (auto& p : t)
        p.y *= squeeze;
    return t;
}

// Picks the nearest built ratio: a size of 1 by 1.6 by 1 gives 0.6 * 4 = 2.4, so step 2, built at
// 1.5. The wider of x and z counts as the width, and its lower bound avoids dividing by zero.
// Taller sizes use the last step.
int CapsuleStepFor(glm::vec3 size) {
    float width = std::max(std::max(size.x, size.z), 1e-6f);
    float ratio = std::clamp(size.y / width, 1.0f, CapsuleRatio(kCapsuleSteps - 1));
    return static_cast<int>(std::lround((ratio - 1.0f) * 4.0f));
}

// The inverse of the rounding in CapsuleStepFor, whose factor 4 must change along with this 0.25.
float CapsuleRatio(int step) {
    return 1.0f + 0.25f * static_cast<float>(step);
}

// These numbers must match the cases in BuildMesh. Size matters only for capsules, so resizing one
// can move it to another batch.
int MeshIndexFor(Primitive primitive, glm::vec3 size) {
    switch (primitive) {
    case Primitive::Box:
        return 0;
    case Primitive::Sphere:
        return 1;
    case Primitive::Cylinder:
        return 2;
    case Primitive::Plane:
        return 3;
    case Primitive::Wedge:
        return 4;
    case Primitive::Capsule:
        return kFixedMeshes + CapsuleStepFor(size);
    }
    // A value outside the enum is drawn as a box.
    return 0;
}

Triangles BuildMesh(int meshIndex) {
    switch (meshIndex) {
    case 0:
        return BuildBox();
    case 1:
        return BuildSphere();
    case 2:
        return BuildCylinder();
    case 3:
        return BuildPlane();
    case 4:
        return BuildWedge();
    // Numbers without a case above are taken as capsule steps counted from kFixedMeshes.
    default:
        return BuildCapsule(CapsuleRatio(meshIndex - kFixedMeshes));
    }
}

} // namespace fw::render
