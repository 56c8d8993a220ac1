#include "PhysicsFixture.h"

#include <algorithm>

using namespace fw;

namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // From the player at the origin towards an enemy at x = 10: a wall at x = 6
    // (face at 5.75) and a crate on the default layer at x = 3 (face at 2.5).
    void SetUp() override {
        PhysicsTest::SetUp();
        wall = Box(Object("Wall", glm::vec3(6, 0, 0), Layers::Wall), glm::vec3(0.5f, 3, 4));
        crate = Box(Object("Crate", glm::vec3(3, 0, 0)), glm::vec3(1));
        range = Sphere(Object("FireRange", glm::vec3(1.5f, 0, 0)), 0.5f, true);
    }
    Collider* wall = nullptr;
    Collider* crate = nullptr;
    Collider* range = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheClosestColliderOnTheMasksLayers) {
    struct Case {
        const char* name;
        uint32_t mask;
        float maxDistance;
        bool triggers;
        Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {"wall mask sees only the wall", Layers::WallMask, 10.0f, true, wall, 5.75f},
        {"default layer sees the crate", 1u << Layers::Default, 10.0f, false, crate, 2.5f},
        {"every layer sees the trigger first", Layers::All, 10.0f, true, range, 1.0f},
        {"triggers can be skipped", Layers::All, 10.0f, false, crate, 2.5f},
        {"a ray stopping short of the wall", Layers::WallMask, 5.5f, true, nullptr, 0.0f},
        {"a mask without the layers", 1u << 3, 10.0f, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = physics().Raycast(glm::vec3(0), glm::vec3(1, 0, 0), c.maxDistance, c.mask, &hit, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
}

TEST_F(PhysicsQueryTest, WallsBlockSightOnlyWhileTheyStandOnTheWallLayer) {
    auto sees = [&](glm::vec3 to) {
        glm::vec3 from(0, 0.5f, 0);
        return !physics().Raycast(from, to - from, glm::distance(from, to), Layers::WallMask);
    };
    EXPECT_FALSE(sees(glm::vec3(10, 0, 0)));
    EXPECT_TRUE(sees(glm::vec3(10, 0, 5)));
    wall->gameObject()->layer = Layers::Default;
    Step();
    EXPECT_TRUE(sees(glm::vec3(10, 0, 0)));
    // A wall built at run time blocks at once.
    Box(Object("Wall", glm::vec3(5, 0, 2.5f), Layers::Wall), glm::vec3(0.5f, 3, 1));
    EXPECT_FALSE(sees(glm::vec3(10, 0, 5)));
}

// Sight rays on the wall layer alone take a shorter way than other rays;
// they must still see walls wherever they were put, with or without a body.
TEST_F(PhysicsQueryTest, WallSightFollowsWallsThatMoveGainABodyOrGoAway) {
    auto sight = [&](float z) {
        RaycastHit hit;
        if (!physics().Raycast(glm::vec3(0, 0.5f, z), glm::vec3(1, 0, 0), 20.0f, Layers::WallMask, &hit)) return -1.0f;
        return hit.distance;
    };
    GameObject* o = wall->gameObject();
    o->transform.localPosition = glm::vec3(4, 0, 30);
    physics().SyncTransforms();
    EXPECT_EQ(sight(0), -1.0f) << "moved out of sight by its transform";
    o->transform.localPosition = glm::vec3(4, 0, 0);
    Step();
    EXPECT_NEAR(sight(0), 3.75f, 1e-3f) << "moved back by its transform";

    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    o->transform.localPosition = glm::vec3(5, 0, 0);
    Step();
    EXPECT_NEAR(sight(0), 4.75f, 1e-3f) << "moved as a kinematic body";
    rb->SetEnabled(false);
    o->transform.localPosition = glm::vec3(7, 0, 0);
    Step();
    EXPECT_NEAR(sight(0), 6.75f, 1e-3f) << "moved after losing its body";

    // A still trigger on the wall layer that is given a body and flies
    // through the line of sight.
    auto* shot = Object("Shot", glm::vec3(2, 0.5f, -1), Layers::Wall);
    Sphere(shot, 0.25f, true);
    Step();
    auto* flight = shot->AddComponent<Rigidbody>();
    flight->useGravity = false;
    flight->SetVelocity(glm::vec3(0, 0, 25));
    Step(2);
    EXPECT_NEAR(sight(0), 1.75f, 1e-3f) << "a moving collider on the wall layer";
    shot->SetActive(false);
    EXPECT_NEAR(sight(0), 6.75f, 1e-3f) << "the shot gone";

    // Walls made in one spot and placed before the next step, as a pool does.
    std::vector<GameObject*> row;
    for (int i = 0; i < 40; ++i) {
        row.push_back(Object("Wall", glm::vec3(0, 0, 0), Layers::Wall));
        row.back()->AddComponent<BoxCollider>();
    }
    for (int i = 0; i < 40; ++i) row[i]->transform.localPosition = glm::vec3(2 + 0.25f * i, 0, 10 + i);
    Step();
    for (int i = 0; i < 40; ++i) EXPECT_NEAR(sight(10 + i), 1.5f + 0.25f * i, 1e-3f) << "wall " << i;
    row[7]->SetActive(false);
    EXPECT_EQ(sight(17), -1.0f);
    o->SetActive(false);
    EXPECT_EQ(sight(0), -1.0f);
}

TEST_F(PhysicsQueryTest, ScreenPointRayGoesThroughWhatTheCameraShowsThere) {
    auto* left = Box(Object("ButtonUnlockGun", glm::vec3(-4, 0, 0), Layers::WorldButton), glm::vec3(1));
    auto* right = Box(Object("ButtonUnlockTrap", glm::vec3(4, 0, 0), Layers::WorldButton), glm::vec3(1));
    glm::vec3 eye(0, 10, -10);
    glm::quat look = LookRotation(glm::vec3(0) - eye);
    glm::vec2 viewport(1080, 1920);
    float fov = 60.0f;
    // Where the camera draws a world point, so the test does not restate the mapping.
    auto project = [&](glm::vec3 p) {
        glm::vec3 local = glm::inverse(look) * (p - eye);
        float t = std::tan(glm::radians(fov) * 0.5f);
        float nx = local.x / local.z / (t * viewport.x / viewport.y), ny = local.y / local.z / t;
        return glm::vec2((nx + 1) * 0.5f * viewport.x, (1 - ny) * 0.5f * viewport.y);
    };
    Ray centre = PhysicsWorld::ScreenPointToRay(eye, look, fov, viewport, viewport * 0.5f);
    EXPECT_NEAR(glm::dot(centre.direction, glm::normalize(-eye)), 1.0f, 1e-5f);
    for (Collider* target : {static_cast<Collider*>(left), static_cast<Collider*>(right)}) {
        glm::vec2 screen = project(target->transform().position());
        Ray ray = PhysicsWorld::ScreenPointToRay(eye, look, fov, viewport, screen);
        RaycastHit hit;
        ASSERT_TRUE(physics().Raycast(ray, 1e9f, Layers::WorldButtonMask, &hit));
        EXPECT_EQ(hit.collider, target);
    }
    // The right half of the screen shows +x, as the camera's right is +x here.
    EXPECT_GT(project(right->transform().position()).x, viewport.x * 0.5f);
}

TEST_F(PhysicsQueryTest, OverlapAndSweepTests) {
    auto found = physics().OverlapSphere(glm::vec3(2.5f, 0, 0), 1.2f, Layers::All);
    std::sort(found.begin(), found.end());
    std::vector<Collider*> expected{crate, range};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(physics().OverlapSphere(glm::vec3(2.5f, 0, 0), 1.2f, Layers::All, false), std::vector<Collider*>{crate});
    EXPECT_EQ(physics().OverlapBox(glm::vec3(6, 1, 0), glm::vec3(0.1f), glm::quat(1, 0, 0, 0), Layers::WallMask),
              std::vector<Collider*>{wall});
    EXPECT_TRUE(physics().OverlapBox(glm::vec3(6, 1, 3), glm::vec3(0.1f), glm::quat(1, 0, 0, 0), Layers::All).empty());

    RaycastHit hit;
    ASSERT_TRUE(physics().SphereCast(glm::vec3(0, 0, 0.9f), 0.5f, glm::vec3(1, 0, 0), 10.0f, Layers::All, &hit));
    EXPECT_EQ(hit.collider, crate);
    // The ray at z = 0.9 would pass the crate; the sphere's edge meets its face.
    EXPECT_FALSE(physics().Raycast(glm::vec3(0, 0, 0.9f), glm::vec3(1, 0, 0), 4.0f, 1u << Layers::Default));
}

} // namespace
