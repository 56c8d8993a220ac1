#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <functional>

using namespace fw;

namespace {

class NavTest : public EngineTest {
protected:
    NavMeshWorld& nav() { return NavMeshWorld::Of(scene()); }

    NavMeshBox* Box(NavBoxKind kind, glm::vec3 center, glm::vec3 size) {
        auto* o = scene().CreateObject("box");
        o->transform.localPosition = center;
        return o->AddComponent<NavMeshBox>(kind, size);
    }
    // Floor whose top is at y = 0.
    NavMeshBox* Ground(glm::vec2 min, glm::vec2 max) {
        glm::vec2 c = (min + max) * 0.5f, s = max - min;
        return Box(NavBoxKind::Ground, glm::vec3(c.x, -0.5f, c.y), glm::vec3(s.x, 1, s.y));
    }
    NavMeshBox* Wall(glm::vec2 min, glm::vec2 max) {
        glm::vec2 c = (min + max) * 0.5f, s = max - min;
        return Box(NavBoxKind::Obstacle, glm::vec3(c.x, 1.5f, c.y), glm::vec3(s.x, 3, s.y));
    }
    NavMeshAgent* Agent(glm::vec3 at, float speed = 3.5f) {
        auto* o = scene().CreateObject("Enemy");
        o->transform.localPosition = at;
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        a->radius = 0.4f;
        return a;
    }
    glm::vec3 Pos(NavMeshAgent* a) { return a->transform().position(); }
    // Runs headless frames until `done` or the time is up; false on time-out.
    bool RunUntil(float seconds, const std::function<bool()>& done,
                  const std::function<void()>& eachFrame = nullptr) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Engine::Tick(Engine::kHeadlessFrame);
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }
};

static bool Inside(glm::vec3 p, glm::vec2 min, glm::vec2 max) {
    return p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y;
}

// The agent starts in the crook of an L of walls with its goal on the other
// side; the short way is round the open end of the long arm, at x = -6.
TEST_F(NavTest, AgentWalksRoundAnLShapedWallToItsGoal) {
    Ground({-15, -15}, {15, 15});
    const glm::vec2 longMin(-6, -0.2f), longMax(6.2f, 0.2f), shortMin(5.8f, -14), shortMax(6.2f, 0.2f);
    Wall(longMin, longMax);
    Wall(shortMin, shortMax);
    ASSERT_TRUE(nav().Build());
    NavMeshAgent* a = Agent(glm::vec3(3, 0, -3));
    glm::vec3 goal(3, 0, 3);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav().CalculatePath(Pos(a), goal, &corners));
    ASSERT_TRUE(a->SetDestination(goal));
    float minX = 1e9f;
    bool hitWall = false;
    bool arrived = RunUntil(
        20.0f, [&] { return glm::distance(Pos(a), goal) < 0.2f; },
        [&] {
            minX = std::min(minX, Pos(a).x);
            // The centre keeps the agent radius (0.4) off both walls.
            glm::vec2 pad(0.3f);
            hitWall |= Inside(Pos(a), longMin - pad, longMax + pad) || Inside(Pos(a), shortMin - pad, shortMax + pad);
        });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(hitWall);
    EXPECT_LT(minX, -6.0f);
    EXPECT_LT(a->remainingDistance(), 0.2f);
}

class NavDoorTest : public NavTest {
protected:
    // Two rooms, z < 0 and z > 0, with a wall between them and a door gap at |x| < 1.
    void SetUp() override {
        NavTest::SetUp();
        Ground({-10, -10}, {10, 10});
        Wall({-10, -0.3f}, {-1, 0.3f});
        Wall({1, -0.3f}, {10, 0.3f});
        door = Box(NavBoxKind::Door, glm::vec3(0, 1.5f, 0), glm::vec3(2, 3, 0.6f));
        ASSERT_TRUE(nav().Build());
    }
    bool Through() { return nav().CalculatePath(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5)); }
    NavMeshBox* door = nullptr;
};

TEST_F(NavDoorTest, ClosedGapIsRefusedToPathsAndOneCallOpensIt) {
    EXPECT_GT(nav().DoorPolygonCount(door), 0);
    EXPECT_FALSE(door->doorOpen());
    EXPECT_FALSE(Through());
    // Only the gap is closed: both rooms stay walkable up to it.
    EXPECT_TRUE(nav().CalculatePath(glm::vec3(-8, 0, -5), glm::vec3(8, 0, -1)));
    EXPECT_TRUE(nav().CalculatePath(glm::vec3(-8, 0, 5), glm::vec3(8, 0, 1)));
    int polygons = nav().polygonCount();

    door->SetDoorOpen(true);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav().CalculatePath(glm::vec3(-5, 0, -5), glm::vec3(5, 0, 5), &corners));
    EXPECT_EQ(nav().polygonCount(), polygons);
    bool crossedInGap = false;
    for (size_t i = 1; i < corners.size(); ++i) {
        glm::vec3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        float t = a.z / (a.z - b.z);
        crossedInGap = std::abs(a.x + (b.x - a.x) * t) < 1.0f;
    }
    EXPECT_TRUE(crossedInGap);

    door->SetDoorOpen(false);
    EXPECT_FALSE(Through());
    // A rebuild keeps the door as it stands.
    door->SetDoorOpen(true);
    ASSERT_TRUE(nav().Build());
    EXPECT_TRUE(Through());
}

// The nearest walkable point in the doorway is in it only while the door stands
// open; asked again after each flip, the answer follows the flip.
TEST_F(NavDoorTest, TheNearestPointInTheDoorwayFollowsEachFlip) {
    const glm::vec3 doorway(0, 0, 0);
    auto inDoorway = [&] {
        glm::vec3 found(99.0f);
        bool any = nav().SamplePosition(doorway, 0.6f, &found);
        return any && std::abs(found.z) < 0.2f;
    };
    for (bool open : {false, true, false, true}) {
        door->SetDoorOpen(open);
        EXPECT_EQ(inDoorway(), open) << (open ? "opened" : "closed");
        EXPECT_EQ(inDoorway(), open) << (open ? "opened" : "closed") << ", asked twice";
    }
}

TEST_F(NavDoorTest, AgentWaitsAtAClosedDoorAndWalksThroughOnceItBreaks) {
    NavMeshAgent* a = Agent(glm::vec3(0, 0, -6));
    glm::vec3 goal(0, 0, 6);
    a->SetDestination(goal);
    EXPECT_FALSE(RunUntil(4.0f, [&] { return Pos(a).z > 0; }));
    EXPECT_GT(Pos(a).z, -2.0f);
    door->SetDoorOpen(true);
    a->SetDestination(goal);
    EXPECT_TRUE(RunUntil(8.0f, [&] { return glm::distance(Pos(a), goal) < 0.3f; }));
    // Closing it again turns the agent back at the gap.
    door->SetDoorOpen(false);
    a->SetDestination(glm::vec3(0, 0, -6));
    EXPECT_FALSE(RunUntil(4.0f, [&] { return Pos(a).z < 0; }));
}

TEST_F(NavTest, RebuildAfterANewRoomOpensTheNewFloorAndKeepsAgents) {
    Ground({-10, -10}, {10, 10});
    NavMeshBox* side = Wall({9.6f, -10}, {10, 10});
    ASSERT_TRUE(nav().Build());
    NavMeshAgent* a = Agent(glm::vec3(0, 0, 0));
    Engine::Tick(Engine::kHeadlessFrame);
    glm::vec3 room(15, 0, 0);
    EXPECT_FALSE(nav().CalculatePath(Pos(a), room));
    EXPECT_FALSE(a->SetDestination(room));

    // Building the room: its floor appears and the side wall becomes a passage.
    Ground({10, -5}, {20, 5});
    side->gameObject()->SetActive(false);
    EXPECT_FALSE(nav().CalculatePath(Pos(a), room));
    glm::vec3 before = Pos(a);
    ASSERT_TRUE(nav().Build());
    EXPECT_LT(glm::distance(Pos(a), before), 1e-3f);
    EXPECT_TRUE(nav().CalculatePath(Pos(a), room));
    ASSERT_TRUE(a->SetDestination(room));
    EXPECT_TRUE(RunUntil(10.0f, [&] { return glm::distance(Pos(a), room) < 0.3f; }));
}

// Builds from boxes met before reuse what was built from them; any box that
// differs, even after a build from the same boxes, builds afresh.
TEST_F(NavTest, ABuildFromTheSameBoxesAsBeforeGivesTheSameMeshAndAChangeIsNeverMissed) {
    Ground({-10, -10}, {10, 10});
    NavMeshBox* wall = Wall({-1, -10}, {1, 6});
    auto route = [&] {
        std::vector<glm::vec3> corners;
        EXPECT_TRUE(nav().Build());
        EXPECT_TRUE(nav().CalculatePath(glm::vec3(-5, 0, 0), glm::vec3(5, 0, 0), &corners));
        return corners;
    };
    std::vector<glm::vec3> round = route();
    ASSERT_GT(round.size(), 2u) << "the wall should make the path turn";
    wall->gameObject()->SetActive(false);
    std::vector<glm::vec3> straight = route();
    EXPECT_EQ(straight.size(), 2u);
    wall->gameObject()->SetActive(true);
    EXPECT_EQ(route(), round);
    // The same wall one unit further: a different mesh, not the one kept for the first.
    wall->transform().localPosition.z -= 1.0f;
    std::vector<glm::vec3> moved = route();
    EXPECT_NE(moved, round);
}

class NavAgentTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        Ground({-2, -30}, {2, 30});
        ASSERT_TRUE(nav().Build());
    }
    float Speed(NavMeshAgent* a) { return glm::length(a->velocity()); }
};

TEST_F(NavAgentTest, SpeedChangesMidPathAndStopResumeTakeEffect) {
    NavMeshAgent* a = Agent(glm::vec3(0, 0, -25), 2.0f);
    glm::vec3 goal(0, 0, 25);
    ASSERT_TRUE(a->SetDestination(goal));
    RunUntil(2.0f, [] { return false; });
    EXPECT_NEAR(Speed(a), 2.0f, 0.05f);
    EXPECT_NEAR(a->remainingDistance(), glm::distance(Pos(a), goal), 0.05f);

    a->speed = 6.0f;
    RunUntil(1.5f, [] { return false; });
    EXPECT_NEAR(Speed(a), 6.0f, 0.05f);

    a->Stop();
    EXPECT_TRUE(a->isStopped());
    RunUntil(1.5f, [] { return false; });
    glm::vec3 rest = Pos(a);
    RunUntil(1.0f, [] { return false; });
    EXPECT_LT(glm::distance(Pos(a), rest), 1e-3f);
    EXPECT_LT(Speed(a), 1e-3f);
    EXPECT_TRUE(a->hasPath());

    a->Resume();
    EXPECT_TRUE(RunUntil(10.0f, [&] { return glm::distance(Pos(a), goal) < 0.2f; }));
}

TEST_F(NavAgentTest, StoppingDistanceHaltsShortOfTheGoalAndFollowsAMovingGoal) {
    NavMeshAgent* a = Agent(glm::vec3(0, 0, -20));
    a->stoppingDistance = 1.5f;
    glm::vec3 goal(0, 0, 0);
    a->SetDestination(goal);
    RunUntil(10.0f, [] { return false; });
    float d = glm::distance(Pos(a), goal);
    EXPECT_GT(d, 1.0f);
    EXPECT_LE(d, 1.55f);
    // A player running away at 3 units/s, followed every frame: the agent keeps
    // off it and keeps up within its braking distance (3 squared / (2 x 8)).
    float closest = 1e9f, farthest = 0;
    for (int i = 0; i < 300; ++i) {
        goal.z += 0.05f;
        a->SetDestination(goal);
        Engine::Tick(Engine::kHeadlessFrame);
        if (i < 120) continue;
        closest = std::min(closest, glm::distance(Pos(a), goal));
        farthest = std::max(farthest, glm::distance(Pos(a), goal));
    }
    EXPECT_GT(closest, 1.0f);
    EXPECT_LT(farthest, 1.5f + 0.57f + 0.1f);
}

TEST_F(NavAgentTest, AgentsKeepApartAndDisabledAgentsLeaveTheCrowd) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) agents.push_back(Agent(glm::vec3(0, 0, -20 + 1.5f * i)));
    for (auto* a : agents) a->SetDestination(glm::vec3(0, 0, 10));
    RunUntil(12.0f, [] { return false; });
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t k = i + 1; k < agents.size(); ++k)
            EXPECT_GT(glm::distance(Pos(agents[i]), Pos(agents[k])), 0.6f) << i << " " << k;
    EXPECT_EQ(nav().agentCount(), 5);

    agents[0]->SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), 4);
    EXPECT_FALSE(agents[0]->hasPath());
    agents[1]->gameObject()->SetActive(false);
    EXPECT_EQ(nav().agentCount(), 3);
    agents[0]->SetEnabled(true);
    EXPECT_EQ(nav().agentCount(), 4);
    EXPECT_TRUE(agents[0]->isOnNavMesh());
}

// A knock-back through the physics body throws the agent at a wall; it ends
// on the navmesh on its own side.
TEST_F(NavTest, AgentPushedByItsBodyStaysOnTheNavMesh) {
    Ground({-10, -10}, {10, 10});
    const glm::vec2 wallMin(-10, 1), wallMax(10, 1.5f);
    Wall(wallMin, wallMax);
    ASSERT_TRUE(nav().Build());
    NavMeshAgent* a = Agent(glm::vec3(0, 0, -2));
    auto* body = a->gameObject()->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 0.9f;
    a->gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
    Engine::Tick(Engine::kHeadlessFrame);
    // Impulse straight through the wall and out of the other side.
    body->AddForce(glm::vec3(0, 0, 40), ForceMode::Impulse);
    bool inWall = false;
    RunUntil(
        1.0f, [] { return false; },
        [&] { inWall |= Inside(Pos(a), wallMin - glm::vec2(0.3f), wallMax + glm::vec2(0.3f)) || Pos(a).z > 1; });
    EXPECT_FALSE(inWall);
    glm::vec3 snapped;
    ASSERT_TRUE(nav().SamplePosition(Pos(a), 0.5f, &snapped));
    EXPECT_LT(glm::distance(snapped, Pos(a)), 0.05f);
    EXPECT_GT(Pos(a).z, 0.0f);

    // On open floor the push is honoured in full.
    a->transform().Translate(glm::vec3(-3, 0, -3));
    glm::vec3 pushed = Pos(a);
    body->SetVelocity(glm::vec3(0));
    Engine::Tick(Engine::kHeadlessFrame);
    EXPECT_LT(glm::distance(Pos(a), pushed), 0.1f);
}

TEST_F(NavTest, WarpPlacesOnTheMeshAndFarPointsAreNotOnIt) {
    Ground({-5, -5}, {5, 5});
    ASSERT_TRUE(nav().Build());
    NavMeshAgent* a = Agent(glm::vec3(0));
    EXPECT_TRUE(a->Warp(glm::vec3(3, 0.3f, 3)));
    EXPECT_NEAR(Pos(a).x, 3.0f, 1e-3f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.15f);
    EXPECT_FALSE(a->Warp(glm::vec3(50, 0, 50)));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(glm::vec3(0)));
    EXPECT_FALSE(nav().SamplePosition(glm::vec3(50, 0, 50), 1.0f));
}

} // namespace
