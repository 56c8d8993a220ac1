/*
 * Runs rigid bodies through real engine ticks and checks speed, position and contact callbacks
 * against numbers worked out by hand. Each test places objects, gives them a body through one
 * shared helper, advances in ticks of 0.02 s and reads the transform back. Gravity stays off
 * unless a test asks for it, so other motion can be measured alone.
 */
#include "PhysicsFixture.h"

using namespace fw;
using Lines = std::vector<std::string>;

namespace {

class PhysicsBodyTest : public PhysicsTest {
protected:
    Rigidbody* Body(GameObject* o, float mass = 1.0f, bool gravity = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
};

TEST_F(PhysicsBodyTest, AddForceSpreadsOverOneStepAndImpulseActsAtOnce) {
    struct Case {
        const char* name;
        float mass;
        ForceMode mode;
        float velocityBeforeStep, velocityAfterStep;
    };
    // AddForce always gets 600. As a force it adds 600 * 0.02 / mass, so 12 or 3, and only once
    // the step runs; as an impulse it adds 600 / mass at once.
    const Case cases[] = {
        {"force on mass 1", 1.0f, ForceMode::Force, 0.0f, 12.0f},
        {"force on mass 4", 4.0f, ForceMode::Force, 0.0f, 3.0f},
        {"impulse on mass 1", 1.0f, ForceMode::Impulse, 600.0f, 600.0f},
        {"impulse on mass 4", 4.0f, ForceMode::Impulse, 150.0f, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        auto* o = Object("Enemy", glm::vec3(0));
        Sphere(o, 0.5f);
        Rigidbody* rb = Body(o, c.mass);
        Step();
        rb->AddForce(glm::vec3(600, 0, 0), c.mode);
        EXPECT_NEAR(rb->velocity().x, c.velocityBeforeStep, 1e-3f);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterStep, 1e-3f);
        // Holds only if the step moves the body with its new speed: 12 * 0.02 = 0.24, where the
        // old speed would leave it at 0.
        EXPECT_NEAR(o->transform.position().x, c.velocityAfterStep * 0.02f, 1e-3f);
        // Spread force is used up by its step.
        Step();
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterStep, 1e-3f);
    }
}

TEST_F(PhysicsBodyTest, GravityPullsOnlyBodiesThatUseIt) {
    auto* falling = Object("Coin", glm::vec3(0));
    auto* floating = Object("Coin", glm::vec3(5, 0, 0));
    Rigidbody* on = Body(falling, 1.0f, true);
    Rigidbody* off = Body(floating, 1.0f, false);
    Step(50);
    EXPECT_NEAR(on->velocity().y, -9.81f, 1e-3f);
    // One second of fall is about 4.9 units. Summed per step it comes to 4.81 or 5.00, depending
    // on whether position uses the old or new speed, and the bound admits both.
    EXPECT_LT(falling->transform.position().y, -4.8f);
    EXPECT_EQ(off->velocity(), glm::vec3(0));
    EXPECT_EQ(floating->transform.position(), glm::vec3(5, 0, 0));
    // Switching gravity off keeps the speed it has; switching it on starts the fall.
    on->useGravity = false;
    off->useGravity = true;
    Step(10);
    EXPECT_NEAR(on->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(off->velocity().y, -9.81f * 0.2f, 1e-3f);
}

// A plank gets its body at run time, falls, lands on the floor and reports
// the contact to both sides; lifted away, the contact ends.
TEST_F(PhysicsBodyTest, BodyAddedAtRunTimeFallsOntoTheFloorWithContactBeginAndEnd) {
    auto* floor = Object("Ground", glm::vec3(0, -0.5f, 0));
    Box(floor, glm::vec3(20, 1, 20));
    auto* floorLog = Log(floor);
    auto* plank = Object("Plank", glm::vec3(0, 2, 0));
    Box(plank, glm::vec3(1, 0.1f, 0.3f));
    auto* plankLog = Log(plank);
    Step(5);
    EXPECT_EQ(plank->transform.position().y, 2.0f);
    Rigidbody* rb = Body(plank, 1.0f, true);
    // The fall of 1.95 units takes about 32 steps; the rest let the plank settle. The floor's top
    // is at y = 0, so its centre rests at half its thickness, 0.05.
    Step(100);
    EXPECT_NEAR(plank->transform.position().y, 0.05f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    ASSERT_EQ(floorLog->lines.size(), 1u);
    // The step number is cut off because the exact step of landing is not fixed here.
    EXPECT_EQ(floorLog->lines[0].substr(floorLog->lines[0].find(' ') + 1), "begin Plank");
    ASSERT_EQ(plankLog->lines.size(), 1u);
    EXPECT_EQ(plankLog->lines[0].substr(plankLog->lines[0].find(' ') + 1), "begin Ground");

    // Moving a dynamic body's transform teleports it.
    plank->transform.SetPosition(glm::vec3(0, 5, 0));
    rb->SetVelocity(glm::vec3(0));
    Step();
    EXPECT_GT(plank->transform.position().y, 4.9f);
    // The end must carry the number of the very step that followed the teleport.
    EXPECT_EQ(plankLog->lines.back(), std::to_string(step) + " end Ground");
}

TEST_F(PhysicsBodyTest, TriggerBodyFallsThroughTheFloorAndKinematicBodyFollowsItsTransform) {
    Box(Object("Ground", glm::vec3(0, -0.5f, 0)), glm::vec3(20, 1, 20));
    auto* corpse = Object("Enemy", glm::vec3(0, 0.5f, 0));
    Sphere(corpse, 0.5f, true);
    Body(corpse, 1.0f, true);
    auto* carried = Object("Token", glm::vec3(3, 0.5f, 0));
    Sphere(carried, 0.5f);
    Rigidbody* k = Body(carried, 1.0f, true);
    // Gravity is requested too, so the unchanged height below shows that a kinematic body ignores
    // it.
    k->isKinematic = true;
    Step(50);
    EXPECT_LT(corpse->transform.position().y, -3.0f);
    EXPECT_EQ(carried->transform.position().y, 0.5f);
    carried->transform.localPosition.x = 4;
    Step();
    EXPECT_EQ(carried->transform.position().x, 4.0f);
}

TEST_F(PhysicsBodyTest, BodyPushedIntoAWallStopsAtIt) {
    auto* wall = Object("Wall", glm::vec3(3, 0, 0), Layers::Wall);
    Box(wall, glm::vec3(1, 3, 10));
    auto* enemy = Object("Enemy", glm::vec3(0));
    Sphere(enemy, 0.5f);
    Rigidbody* rb = Body(enemy);
    rb->freezeRotation = true;
    rb->AddForce(glm::vec3(1000, 0, 0));
    Step(50);
    // The wall's face is at x = 2.5, so a sphere of radius 0.5 stops with its centre at 2.0; 0.05
    // allows for slight overlap.
    EXPECT_LT(enemy->transform.position().x, 2.0f + 0.05f);
    EXPECT_GT(enemy->transform.position().x, 1.5f);
}

} // namespace
