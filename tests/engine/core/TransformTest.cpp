/*
 * Checks that world poses remembered by Transform do not go stale. The test builds a chain of
 * root, middle and leaf beside another root, reads the leaf's pose, applies one change and reads
 * again. The answers from placement() and from the single getters must match, bit for bit, what
 * Walk works out through the parents. The first read has to come before the change, or there is no
 * remembered pose to go stale.
 */
#include "EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace fw;

namespace {

// The world values worked out from the local fields alone, level by level.
struct Walked {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// Recurses to the root, whose world values are its local ones, and composes on the way back down.
// Rotation and scale take the parent's walked value on the left, an order that matters for
// quaternions; the position goes through the parent's TransformPoint.
Walked Walk(const GameObject& o) {
    const Transform& t = o.transform;
    GameObject* p = o.parent();
    if (!p) return {t.localPosition, t.localRotation, t.localScale};
    Walked up = Walk(*p);
    return {p->transform.TransformPoint(t.localPosition), up.rotation * t.localRotation, up.scale * t.localScale};
}

// Stricter than ==: it tells 0.0 from -0.0, and no rounding difference is let through.
template <typename T> bool Bits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

class TransformTest : public EngineTest {};

// A remembered world pose is only as good as every level above it: each change
// below, made after the leaf's pose was read once, must show at the next read,
// identical to the bit to a walk from the local fields.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeUpTheChain) {
    struct Case {
        std::string name;
        std::function<void(GameObject& root, GameObject& mid, GameObject& leaf, GameObject& other)> change;
    };
    // The reparenting cases pass false to keep the local fields, so the leaf's world pose shifts
    // with its new ancestor. Keeping the world pose instead would leave the leaf about where it
    // was, with no change to detect.
    const std::vector<Case> cases = {
        {"root moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.transform.localPosition.x += 2.5f; }},
        {"root turned",
         [](GameObject& r, GameObject&, GameObject&, GameObject&) {
             r.transform.localRotation = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
         }},
        {"middle scaled", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.transform.localScale.z = 3.0f; }},
        {"leaf moved", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.transform.localPosition.y = -1.0f; }},
        {"middle set by world position",
         [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.transform.SetPosition(glm::vec3(4, 0, 4)); }},
        {"middle reparented",
         [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.SetParent(&o, false); }},
        {"middle made a root", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.SetParent(nullptr, false); }},
        {"other root moved after the reparent",
         [](GameObject&, GameObject& m, GameObject&, GameObject& o) {
             // The read after the reparent stores a pose under the new root, so the move that
             // follows has to outdate that one and not the pose under the old root.
             m.SetParent(&o, false);
             (void)m.transform.position();
             o.transform.localPosition.z -= 6.0f;
         }},
    };
    for (const Case& c : cases) {
        // The changes rewire the chain, so each case builds its own.
        Engine::ResetForTests();
        GameObject* root = scene().CreateObject("root");
        GameObject* other = scene().CreateObject("other");
        GameObject* mid = scene().CreateObject("mid");
        GameObject* leaf = scene().CreateObject("leaf");
        mid->SetParent(root, false);
        leaf->SetParent(mid, false);
        root->transform.localPosition = {1.0f, 2.0f, 3.0f};
        root->transform.localRotation = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 0)));
        mid->transform.localPosition = {0.5f, 0.0f, -1.0f};
        // Uneven scale and turns about different axes make a wrong order of composition show in
        // the result.
        mid->transform.localScale = {2.0f, 1.0f, 0.5f};
        mid->transform.localRotation = glm::angleAxis(1.1f, glm::vec3(0, 0, 1));
        leaf->transform.localPosition = {0.0f, 1.0f, 0.25f};
        other->transform.localPosition = {-3.0f, 0.0f, 7.0f};
        other->transform.localRotation = glm::angleAxis(-0.4f, glm::vec3(0, 1, 0));
        // Read once, so that the pose is remembered before the change.
        (void)leaf->transform.position();
        (void)leaf->transform.rotation();
        (void)leaf->transform.lossyScale();
        Walked before = Walk(*leaf);
        c.change(*root, *mid, *leaf, *other);
        Walked expected = Walk(*leaf);
        EXPECT_FALSE(Bits(before.position, expected.position) && Bits(before.rotation, expected.rotation) &&
                     Bits(before.scale, expected.scale))
            << c.name << ": the change moves nothing, so it shows nothing";
        // The one-walk placement is read first, so it meets the change before the single getters do.
        const Transform::Placement at = leaf->transform.placement();
        EXPECT_TRUE(Bits(at.position, expected.position)) << c.name << ": placement";
        EXPECT_TRUE(Bits(at.rotation, expected.rotation)) << c.name << ": placement";
        EXPECT_TRUE(Bits(at.scale, expected.scale)) << c.name << ": placement";
        EXPECT_TRUE(Bits(leaf->transform.position(), expected.position)) << c.name;
        EXPECT_TRUE(Bits(leaf->transform.rotation(), expected.rotation)) << c.name;
        EXPECT_TRUE(Bits(leaf->transform.lossyScale(), expected.scale)) << c.name;
    }
}

} // namespace
