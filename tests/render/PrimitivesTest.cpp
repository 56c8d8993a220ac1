/*
 * Checks the generated triangle lists and the numbering of meshes, without a window or GL. Closed
 * shapes go through one helper that tests winding, degenerate faces and bounds, while the plane
 * and the capsule's round ends have checks of their own. The last tests tie a primitive and its
 * size to a mesh index.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <set>

using namespace fw;
using namespace fw::render;

namespace {

// Every face of a convex shape faces away from a point inside it when wound
// counter-clockwise from outside, which the culling relies on.
void ExpectOutwardAndInUnitBox(const Triangles& t, const char* name) {
    ASSERT_FALSE(t.empty()) << name;
    ASSERT_EQ(t.size() % 3, 0u) << name;
    glm::vec3 inside(0.0f);
    // The mean of the vertices lies inside a convex shape, however often a shared corner is
    // repeated in the list.
    for (auto p : t)
        inside += p / static_cast<float>(t.size());
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the face's area, so a near-zero length means a collapsed triangle.
        glm::vec3 n = glm::cross(t[i + 1] - t[i], t[i + 2] - t[i]);
        ASSERT_GT(glm::length(n), 1e-6f) << name << " face " << i / 3 << " is degenerate";
        glm::vec3 centroid = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        EXPECT_GT(glm::dot(n, centroid - inside), 0.0f) << name << " face " << i / 3 << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            lo = glm::min(lo, t[i + k]);
            hi = glm::max(hi, t[i + k]);
        }
    }
    // The 0.02 of slack allows for faceted curves whose vertices stop just short of 0.5.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(lo, glm::vec3(-0.5f), 0.02f))) << name;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hi, glm::vec3(0.5f), 0.02f))) << name;
}

} // namespace

TEST(Primitives, ClosedShapesFaceOutwardsAndFillTheUnitBox) {
    ExpectOutwardAndInUnitBox(BuildBox(), "box");
    ExpectOutwardAndInUnitBox(BuildSphere(), "sphere");
    ExpectOutwardAndInUnitBox(BuildCylinder(), "cylinder");
    ExpectOutwardAndInUnitBox(BuildWedge(), "wedge");
    ExpectOutwardAndInUnitBox(BuildCapsule(1.0f), "round capsule");
    ExpectOutwardAndInUnitBox(BuildCapsule(2.25f), "tall capsule");
}

TEST(Primitives, PlaneIsFlatAndShowsBothSides) {
    Triangles t = BuildPlane();
    int up = 0, down = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t[i + k].y, 0.0f);
        float ny = glm::cross(t[i + 1] - t[i], t[i + 2] - t[i]).y;
        (ny > 0 ? up : down)++;
    }
    // Two triangles make the square, and each side needs its own pair because back faces are
    // culled.
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 2);
}

TEST(Primitives, TallCapsulesKeepRoundEnds) {
    // At the size it is drawn (0.8 wide, 1.8 tall) the end caps must have the body's radius.
    glm::vec3 size{0.8f, 1.8f, 0.8f};
    // The ratio is height over width: 1.8 / 0.8 = 2.25.
    int step = CapsuleStepFor(size);
    EXPECT_FLOAT_EQ(CapsuleRatio(step), 2.25f);
    Triangles t = BuildCapsule(CapsuleRatio(step));
    float radius = 0.4f, top = 0.9f;
    // The highest ring below the tip sits where a hemisphere of that radius puts it.
    for (auto p : t) {
        // Scaling the unit mesh puts its tip at 0.5 * 1.8 = 0.9, so the cap's centre is at 0.9 -
        // 0.4 = 0.5 and only vertices above that are measured.
        glm::vec3 s = p * size;
        glm::vec3 capCentre{0.0f, top - radius, 0.0f};
        if (s.y > capCentre.y + 1e-4f) {
            EXPECT_NEAR(glm::length(s - capCentre), radius, 1e-3f);
        }
    }
    // Capsule meshes come after the fixed ones, one for each ratio step.
    EXPECT_EQ(MeshIndexFor(Primitive::Capsule, size), kFixedMeshes + step);
    EXPECT_NE(MeshIndexFor(Primitive::Capsule, {1.0f, 1.0f, 1.0f}), MeshIndexFor(Primitive::Capsule, size));
    EXPECT_EQ(MeshIndexFor(Primitive::Capsule, {1.0f, 40.0f, 1.0f}), kMeshCount - 1)
        << "very tall ones share the last step";
}

TEST(Primitives, EveryShapeHasItsOwnMesh) {
    std::set<int> seen;
    for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Cylinder, Primitive::Plane, Primitive::Wedge,
                        Primitive::Capsule})
        seen.insert(MeshIndexFor(p, glm::vec3(1.0f)));
    EXPECT_EQ(seen.size(), 6u);
    for (int m = 0; m < kMeshCount; ++m)
        EXPECT_FALSE(BuildMesh(m).empty()) << m;
}
