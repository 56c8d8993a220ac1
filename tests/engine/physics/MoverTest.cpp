/*
 * Checks a character that is moved by explicit displacements and not by forces: how it stops,
 * slides, passes through and gets pushed out. Every test shares the scene built in SetUp, moves
 * the character, and then compares its position and the logs of both sides. Contacts may change
 * inside Move or SetActive as well as in a step, so some checks depend on the step number.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CharacterMover.h"

using namespace fw;
using Lines = std::vector<std::string>;

namespace {

// The callbacks without their step numbers.
Lines Kinds(const ContactLog* log) {
    Lines out;
    for (const auto& l : log->lines) out.push_back(l.substr(l.find(' ') + 1));
    return out;
}

class PhysicsMoverTest : public PhysicsTest {
protected:
    // The character (radius 0.5) at the origin; a coin wall whose face is at x = 2.
    void SetUp() override {
        PhysicsTest::SetUp();
        player = Object("Player", glm::vec3(0));
        mover = player->AddComponent<CharacterMover>();
        mover->radius = 0.5f;
        mover->height = 2.0f;
        // Half the height, which puts the character's feet at the object's origin, level with the
        // ground's top at y = 0.
        mover->center = glm::vec3(0, 1, 0);
        playerLog = Log(player);
        wall = Object("WallUpdate", glm::vec3(2.5f, 1, 0), Layers::Wall);
        Box(wall, glm::vec3(1, 2, 6));
        wallLog = Log(wall);
        Box(Object("Ground", glm::vec3(0, -0.5f, 0)), glm::vec3(40, 1, 40));
        Step();
    }
    // Moves first and steps second, so callbacks raised by a Move carry the number of the step
    // before it.
    void Walk(glm::vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            mover->Move(velocity * 0.02f);
            Step();
        }
    }
    GameObject* player = nullptr;
    GameObject* wall = nullptr;
    CharacterMover* mover = nullptr;
    ContactLog* playerLog = nullptr;
    ContactLog* wallLog = nullptr;
};

TEST_F(PhysicsMoverTest, StopsAtAWallSlidesAlongItAndReportsBeginAndEnd) {
    Walk(glm::vec3(5, 0, 0), 50);
    glm::vec3 p = player->transform.position();
    EXPECT_NEAR(p.x, 1.5f, 0.03f);
    // The tolerance above allows a gap on the near side only; the character must never end up
    // inside the wall.
    EXPECT_LE(p.x, 1.5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    // The floor it stands on and the wall each begin once.
    EXPECT_EQ(Kinds(wallLog), (Lines{"begin Player"}));
    EXPECT_EQ(Kinds(playerLog), (Lines{"begin Ground", "begin WallUpdate"}));

    // Pressed diagonally into the wall, the character slides along it.
    Walk(glm::vec3(3, 0, 3), 25);
    p = player->transform.position();
    EXPECT_NEAR(p.x, 1.5f, 0.03f);
    // The part of the motion along the wall is kept whole: 3 * 0.02 * 25 = 1.5.
    EXPECT_NEAR(p.z, 1.5f, 0.05f);
    EXPECT_EQ(wallLog->lines.size(), 1u);

    // Taken before walking, since the first Move runs before the counter goes up and must itself
    // report the end.
    int before = step;
    Walk(glm::vec3(-3, 0, 0), 5);
    EXPECT_EQ(Kinds(wallLog), (Lines{"begin Player", "end Player"}));
    // The first move away ends it.
    EXPECT_EQ(playerLog->lines.back(), std::to_string(before) + " end WallUpdate");
}

TEST_F(PhysicsMoverTest, WalksThroughTriggersAndLayersItDoesNotCollideWith) {
    auto* spot = Object("PosUpgradeTowerDefence", glm::vec3(-2, 0.5f, 0));
    Box(spot, glm::vec3(1), true);
    auto* spotLog = Log(spot);
    Walk(glm::vec3(-5, 0, 0), 20);
    EXPECT_NEAR(player->transform.position().x, -2.0f, 1e-3f);
    // The walk ends at the centre of the trigger, so there is an enter but no exit yet.
    EXPECT_EQ(Kinds(spotLog), (Lines{"enter Player"}));

    physics().SetLayerCollision(Layers::Default, Layers::Wall, false);
    Walk(glm::vec3(5, 0, 0), 40);
    // From -2, 40 moves of 0.1 reach 2.0; a wall that still collided would hold the character at
    // 1.5.
    EXPECT_NEAR(player->transform.position().x, 2.0f, 1e-3f);
    EXPECT_TRUE(wallLog->lines.empty());
}

TEST_F(PhysicsMoverTest, ContactEndsWhenTheSolidGoesAwayAndMoverIsPushedOutOfNewSolids) {
    Walk(glm::vec3(5, 0, 0), 30);
    ASSERT_EQ(wallLog->lines.size(), 1u);
    wall->SetActive(false);
    EXPECT_EQ(playerLog->lines.back(), std::to_string(step) + " end WallUpdate");
    wall->SetActive(true);
    // A door rebuilt on top of the character shoves it out the short way.
    glm::vec3 at = player->transform.position();
    Box(Object("Door", at + glm::vec3(0, 1, 0.15f), Layers::Wall), glm::vec3(2.6f, 2, 0.4f));
    // Even a zero move must resolve overlaps. The way out along -z is 0.55 long, against 0.85
    // along +z and 1.8 along x.
    mover->Move(glm::vec3(0));
    glm::vec3 p = player->transform.position();
    EXPECT_LE(p.z, 0.15f - 0.2f - 0.5f + 0.01f);
    EXPECT_NEAR(p.x, at.x, 0.05f);
}

} // namespace
