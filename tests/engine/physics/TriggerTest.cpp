#include "PhysicsFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/DebugDraw.h"

#include <functional>

using namespace fw;
using Lines = std::vector<std::string>;

namespace {

class PhysicsTriggerTest : public PhysicsTest {};

// A unit box at the origin and a sphere of radius 0.5 passing along x in
// half-unit steps from -2.75 to 2.75: they overlap at -0.75, -0.25, 0.25 and
// 0.75, which are steps 5 to 8. A flying sphere is a trigger body at the
// same pace, whose tree leaf runs ahead of it: only real overlaps count.
TEST_F(PhysicsTriggerTest, EnterStayAndExitForMovingAndStillVolumes) {
    struct Case {
        const char* name;
        bool boxTrigger, sphereTrigger, moveSphere, fly;
    };
    const Case cases[] = {
        {"moving trigger through a still solid", false, true, true, false},
        {"still trigger crossed by a moving solid", true, false, true, false},
        {"moving trigger over a still trigger", true, true, false, false},
        {"flying trigger through a still solid", false, true, true, true},
        {"flying trigger over a still trigger", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        step = 0;
        auto* box = Object("Enemy", glm::vec3(0));
        auto* sphere = Object("ShortGunRange", glm::vec3(c.moveSphere ? -2.75f : 0.0f, 0, 0));
        Box(box, glm::vec3(1), c.boxTrigger);
        Sphere(sphere, 0.5f, c.sphereTrigger);
        auto* boxLog = Log(box);
        auto* sphereLog = Log(sphere);
        if (c.fly) {
            auto* rb = sphere->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->SetVelocity(glm::vec3(25, 0, 0));
        }
        for (int k = 0; k < 12; ++k) {
            float x = -2.75f + 0.5f * k;
            if (c.fly) {
                // The body moves itself.
            } else if (c.moveSphere) {
                sphere->transform.localPosition.x = x;
            } else {
                box->transform.localPosition.x = -x;
            }
            Step();
        }
        EXPECT_EQ(boxLog->lines, (Lines{"5 enter ShortGunRange", "9 exit ShortGunRange"}));
        EXPECT_EQ(sphereLog->lines, (Lines{"5 enter Enemy", "9 exit Enemy"}));
        EXPECT_EQ(boxLog->stays, 4);
        EXPECT_EQ(sphereLog->stays, 4);
        EXPECT_EQ(physics().contactCount(), 0);
    }
}

// A trigger pair that holds still is not worked out again, yet stays. A solid
// walking through the zone in half-unit steps reaches ahead in the broadphase,
// so one step past the zone their bounds are apart while the pair lives on;
// stepped back to the very spot of its last overlap, it enters afresh.
TEST_F(PhysicsTriggerTest, AStillPairStaysAndSteppingBackToTheLastSpotEntersAgain) {
    auto* zone = Object("Zone", glm::vec3(0));
    auto* visitor = Object("Visitor", glm::vec3(-3.25f, 0, 0));
    Box(zone, glm::vec3(2), true);
    Sphere(visitor, 0.5f);
    auto* zoneLog = Log(zone);
    for (int k = 0; k <= 9; ++k) {
        visitor->transform.localPosition.x = -3.25f + 0.5f * static_cast<float>(k);
        Step();
    }
    // Steps 5 to 10 overlap: from x = -1.25 to 1.25.
    EXPECT_EQ(zoneLog->lines, (Lines{"5 enter Visitor"}));
    visitor->transform.localPosition.x = 1.75f;
    Step();
    visitor->transform.localPosition.x = 1.25f;
    Step();
    EXPECT_EQ(zoneLog->lines, (Lines{"5 enter Visitor", "11 exit Visitor", "12 enter Visitor"}));
    Step(3);
    EXPECT_EQ(zoneLog->stays, 10) << "held still, it stays";
    EXPECT_EQ(zoneLog->lines.size(), 3u);
}

TEST_F(PhysicsTriggerTest, LayerMatrixFiltersPairsAndIsSymmetric) {
    const int kEnemy = 8, kPlayerRange = 9, kWall = Layers::Wall;
    physics().SetLayerCollision(kEnemy, kPlayerRange, true);
    physics().SetLayerCollision(kPlayerRange, kWall, false);
    EXPECT_FALSE(physics().GetLayerCollision(kWall, kPlayerRange));
    EXPECT_TRUE(physics().GetLayerCollision(kEnemy, kPlayerRange));
    EXPECT_EQ(physics().CollisionMask(kPlayerRange) & Layers::WallMask, 0u);

    auto* range = Object("Range", glm::vec3(0), kPlayerRange);
    Sphere(range, 3.0f, true);
    auto* log = Log(range);
    Box(Object("Enemy", glm::vec3(1, 0, 0), kEnemy), glm::vec3(1));
    Box(Object("Wall", glm::vec3(-1, 0, 0), kWall), glm::vec3(1));
    Step();
    EXPECT_EQ(log->lines, (Lines{"1 enter Enemy"}));

    // A matrix changed while objects overlap applies from the next step.
    physics().SetLayerCollision(kEnemy, kPlayerRange, false);
    physics().SetLayerCollision(kWall, kPlayerRange, true);
    Step();
    EXPECT_EQ(log->lines, (Lines{"1 enter Enemy", "2 exit Enemy", "2 enter Wall"}));
}

// Each way a side can leave ends the overlap at once, for the side that stays,
// and showing it again while still overlapping is a fresh contact.
TEST_F(PhysicsTriggerTest, LeavingEndsOverlapAtOnceAndComingBackEntersAgain) {
    struct Case {
        const char* name;
        bool leaverIsVolume;
        // Destruction takes effect at the end of the frame.
        bool deferred;
        std::function<void(GameObject*, Collider*)> hide, show;
    };
    const Case cases[] = {
        {"volume collider disabled", true, false, [](GameObject*, Collider* c) { c->SetEnabled(false); },
         [](GameObject*, Collider* c) { c->SetEnabled(true); }},
        {"volume object deactivated", true, false, [](GameObject* o, Collider*) { o->SetActive(false); },
         [](GameObject* o, Collider*) { o->SetActive(true); }},
        {"enemy parent deactivated", false, false, [](GameObject* o, Collider*) { o->parent()->SetActive(false); },
         [](GameObject* o, Collider*) { o->parent()->SetActive(true); }},
        {"enemy destroyed", false, true, [](GameObject* o, Collider*) { o->scene()->Destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ResetForTests();
        step = 0;
        auto* pool = Object("Pool", glm::vec3(0));
        auto* enemy = Object("Enemy", glm::vec3(0));
        enemy->SetParent(pool);
        auto* acid = Object("RangeAcid", glm::vec3(0.5f, 0, 0));
        Collider* acidCol = Box(acid, glm::vec3(2), true);
        Collider* enemyCol = Sphere(enemy, 0.5f);
        auto* acidLog = Log(acid);
        auto* enemyLog = Log(enemy);
        Step();
        GameObject* leaver = c.leaverIsVolume ? acid : enemy;
        ContactLog* stayer = c.leaverIsVolume ? enemyLog : acidLog;
        std::string left = c.leaverIsVolume ? "RangeAcid" : "Enemy";
        c.hide(leaver, c.leaverIsVolume ? acidCol : enemyCol);
        if (c.deferred) Step();
        std::string exitLine = std::to_string(step) + " exit " + left;
        EXPECT_EQ(stayer->lines, (Lines{"1 enter " + left, exitLine}));
        Step(2);
        EXPECT_EQ(stayer->lines.size(), 2u);
        EXPECT_EQ(physics().contactCount(), 0);
        if (!c.show) continue;
        c.show(leaver, c.leaverIsVolume ? acidCol : enemyCol);
        Step();
        EXPECT_EQ(stayer->lines, (Lines{"1 enter " + left, exitLine, "4 enter " + left}));
    }
}

TEST_F(PhysicsTriggerTest, DisabledColliderTellsTheOtherComponentsOfItsOwnObject) {
    auto* volume = Object("FireRange", glm::vec3(0));
    Collider* col = Sphere(volume, 1.0f, true);
    auto* log = Log(volume);
    Sphere(Object("Enemy", glm::vec3(0.5f, 0, 0)), 0.5f);
    Step();
    col->SetEnabled(false);
    EXPECT_EQ(log->lines, (Lines{"1 enter Enemy", "1 exit Enemy"}));
}

// A handler that hides the other side mid-dispatch must not get stays or a
// second exit for the pair it already ended.
TEST_F(PhysicsTriggerTest, HandlerThatHidesTheOtherSideEndsThePairOnce) {
    struct Killer : Component {
        void OnTriggerEnter(Collider* o) override { o->gameObject()->SetActive(false); }
    };
    auto* blast = Object("EnemyBomb", glm::vec3(0));
    Sphere(blast, 2.0f, true);
    blast->AddComponent<Killer>();
    auto* log = Log(blast);
    auto* a = Object("Enemy", glm::vec3(1, 0, 0));
    auto* b = Object("Enemy", glm::vec3(-1, 0, 0));
    Sphere(a, 0.3f);
    Sphere(b, 0.3f);
    Step(2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(log->lines, (Lines{"1 enter Enemy", "1 exit Enemy", "1 enter Enemy", "1 exit Enemy"}));
    EXPECT_EQ(log->stays, 0);
}

TEST_F(PhysicsTriggerTest, ColliderFollowsScaleAndRotationOfItsObject) {
    auto* volume = Object("SunAOERange", glm::vec3(0));
    Box(volume, glm::vec3(1), true);
    auto* log = Log(volume);
    Sphere(Object("Enemy", glm::vec3(0, 0, 1.6f)), 0.2f);
    Step();
    EXPECT_TRUE(log->lines.empty());
    volume->transform.localScale = glm::vec3(1, 1, 3);
    Step();
    EXPECT_EQ(log->lines, (Lines{"2 enter Enemy"}));
    // Turned a quarter about y, the long side lies along x and misses the enemy.
    volume->transform.SetEulerAngles(glm::vec3(0, 90, 0));
    Step();
    EXPECT_EQ(log->lines, (Lines{"2 enter Enemy", "3 exit Enemy"}));
}

TEST_F(PhysicsTriggerTest, ColliderKeptAcrossALoadGoesOnInTheKeptScene) {
    SceneManager::Register("Next", [](Scene&) {});
    auto* keeper = Object("Keeper", glm::vec3(0));
    Sphere(keeper, 1.0f, true);
    auto* log = Log(keeper);
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Next");
    Step(2);
    auto* other = SceneManager::PersistentScene().CreateObject("Gem");
    other->tag = "Gem";
    Sphere(other, 0.5f);
    Step();
    EXPECT_EQ(PhysicsWorld::Of(SceneManager::PersistentScene()).colliderCount(), 2);
    EXPECT_EQ(log->lines, (Lines{"3 enter Gem"}));
}

TEST_F(PhysicsTriggerTest, DebugDrawingShowsCollidersOnlyWhenEnabled) {
    Box(Object("Wall", glm::vec3(0)), glm::vec3(2, 3, 0.5f));
    Step();
    EXPECT_TRUE(DebugDraw::Lines().empty());
    DebugDraw::SetEnabled(true);
    Step();
    std::vector<DebugLine> lines = DebugDraw::Lines();
    DebugDraw::SetEnabled(false);
    ASSERT_EQ(lines.size(), 12u);
    float maxY = -1;
    for (auto& l : lines) maxY = std::max({maxY, l.from.y, l.to.y});
    EXPECT_NEAR(maxY, 1.5f, 1e-4f);
}

} // namespace
