/*
 * Tests where an indicator is placed and which indicators of a list may point. The placement tests
 * add one target at a time, update it and compare position, angle and distance text; the list
 * tests let frames run so that the list itself decides who shows an arrow. Indicators come from a
 * pool, so several tests put one away and check what its next user sees. Both suite names are
 * aliases of the same fixture, which only groups the tests.
 */
#include "game/ui/indicators/IndicatorFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace fw;

namespace {

using IndicatorPlacement = IndicatorWorld;
using IndicatorList = IndicatorWorld;

TEST_F(IndicatorPlacement, OnScreenOverTheTargetOtherwiseOnTheEdgeTowardsIt) {
    struct Case {
        const char* what;
        glm::vec3 at;
        bool outSight;
        glm::vec2 placed;
        float arrow; // degrees anticlockwise from up
    };
    // The expected places keep 20 units from the edges of a screen centred on (540, 960), with y
    // growing downwards. For "up and right" the side allows 1060 - 540 = 520 units, so the equal
    // vertical offset ends at 960 - 520 = 440.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 10.0f}, false, {540.0f, 960.0f}, 0.0f},
        {"far right", {100.0f, 0.0f, 10.0f}, true, {1060.0f, 960.0f}, -90.0f},
        {"far up", {0.0f, 100.0f, 10.0f}, true, {540.0f, 20.0f}, 0.0f},
        // Equal screen offsets on both axes meet the side edge first on a portrait screen.
        {"up and right", {100.0f, 100.0f, 10.0f}, true, {1060.0f, 440.0f}, -45.0f},
        // Behind, mirrored: the arrow points to the side the target is on.
        {"behind right", {5.0f, 0.0f, -10.0f}, true, {1060.0f, 960.0f}, -90.0f},
        {"behind left", {-5.0f, 0.0f, -10.0f}, true, {20.0f, 960.0f}, 90.0f},
        {"straight behind", {0.0f, 0.0f, -10.0f}, true, {540.0f, 1900.0f}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetIndicator* i = enemies->AddTargetIndicator(Target(c.at), false);
        ASSERT_NE(i, nullptr);
        i->UpdateTargetIndicator();
        EXPECT_EQ(i->isOutSight, c.outSight);
        EXPECT_NEAR(i->position().x, c.placed.x, 0.05f);
        EXPECT_NEAR(i->position().y, c.placed.y, 0.05f);
        EXPECT_EQ(ArrowShown(i), c.outSight);
        EXPECT_EQ(i->textDistance->activeSelf(), c.outSight);
        if (c.outSight) {
            // Angles are compared modulo a full turn, so 270 passes for -90 and -180 for 180.
            EXPECT_NEAR(std::remainder(i->arrowAngle - c.arrow, 360.0f), 0.0f, 0.05f);
        }
        i->SetOff();
    }
}

TEST_F(IndicatorPlacement, DistanceInTenthsOfAMetreRefreshedAtMostOnceASecond) {
    GameObject* t = Target({100.0f, 0.0f, 10.0f});
    TargetIndicator* i = enemies->AddTargetIndicator(t, false);
    // No frame has run since the indicator was added, so adding it already writes the text.
    // 100.499 m is 1004.99 tenths, which rounds up to 1005.
    EXPECT_EQ(i->textDistance->text, "1005m"); // 100.499 m
    t->transform.SetPosition({30.0f, 0.0f, 0.0f});
    harness.RunSeconds(0.5);
    EXPECT_EQ(i->textDistance->text, "1005m");
    // Now 1.1 seconds have passed in all, beyond the one-second wait, and 30 m reads as 300.
    harness.RunSeconds(0.6);
    EXPECT_EQ(i->textDistance->text, "300m");

    // Put away in the middle of its wait and reused, it shows its new target's distance at once.
    t->transform.SetPosition({40.0f, 0.0f, 0.0f});
    harness.Frame();
    i->SetOff();
    TargetIndicator* again = enemies->AddTargetIndicator(Target({-20.0f, 0.0f, 0.0f}), false);
    ASSERT_EQ(again, i);
    // Neither the old 300 nor the 400 of the moved target may show: 20 m gives 200 without waiting
    // for a frame.
    EXPECT_EQ(again->textDistance->text, "200m");
}

TEST_F(IndicatorList, OnlyTheOldestAndEveryBossPoint) {
    // The order of adding sets the age: the first is the oldest ordinary one, and the boss points
    // whatever its age.
    TargetIndicator* first = enemies->AddTargetIndicator(Target({100.0f, 0.0f, 10.0f}), false);
    TargetIndicator* second = enemies->AddTargetIndicator(Target({-100.0f, 0.0f, 10.0f}), false);
    TargetIndicator* boss = enemies->AddTargetIndicator(Target({0.0f, 100.0f, 10.0f}), true);
    harness.Frame();
    EXPECT_TRUE(ArrowShown(first));
    EXPECT_FALSE(ArrowShown(second));
    EXPECT_TRUE(ArrowShown(boss));
    EXPECT_TRUE(boss->iconBoss->activeSelf());

    first->SetOff();
    harness.Frame();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(ArrowShown(second)) << "the next oldest points now";
    EXPECT_EQ(enemies->targetIndicators.size(), 2u);

    // While indicators are switched off for the stage, none of the list moves.
    game->isShowIndicator = false;
    // Straight ahead is on screen, so any update would clear isOutSight; that it stays true proves
    // that none ran.
    second->target->transform.SetPosition({0.0f, 0.0f, 10.0f});
    harness.Frame();
    EXPECT_TRUE(second->isOutSight);

    // The boss mark has to go when the indicator is put away, or an ordinary enemy reusing it
    // would show the icon.
    boss->SetOff();
    EXPECT_FALSE(boss->isBoss);
    EXPECT_FALSE(boss->iconBoss->activeSelf());
    enemies->SetActoveOffAllIndicator();
    EXPECT_TRUE(enemies->targetIndicators.empty());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(IndicatorList, TheEnemySeamsFindTheIndicatorOfThatEnemy) {
    GameObject* a = Target({100.0f, 0.0f, 10.0f});
    GameObject* b = Target({-100.0f, 0.0f, 10.0f});
    // These are the calls by which an enemy's indicator is added and removed without naming the
    // list.
    auto& seams = GameSeams::Get();
    seams.addTargetIndicator(a, false);
    seams.addTargetIndicator(b, true);
    TargetIndicator* ofB = enemies->IndicatorOf(b);
    ASSERT_NE(ofB, nullptr);
    EXPECT_TRUE(ofB->isBoss);

    // Dropped from the list at a stage start, an indicator still goes when its enemy dies.
    enemies->ClearAllIndicator();
    seams.removeTargetIndicator(b);
    EXPECT_FALSE(ofB->gameObject()->activeSelf());
    EXPECT_NE(enemies->IndicatorOf(a), nullptr);

    // A reused indicator belongs to its new enemy only: the old one's death leaves it alone.
    enemies->SetActoveOffAllIndicator();
    seams.removeTargetIndicator(a);
    GameObject* c = Target({0.0f, 0.0f, 10.0f});
    seams.addTargetIndicator(c, false);
    // The indicator of a was put away above and may now serve c, so this second removal must match
    // on the current target, not on past use.
    seams.removeTargetIndicator(a);
    ASSERT_NE(enemies->IndicatorOf(c), nullptr);
    EXPECT_TRUE(enemies->IndicatorOf(c)->gameObject()->activeSelf());
}

TEST_F(IndicatorList, PickupsTakeTheirPoolByTypeAndAllPoint) {
    // Type 1 draws from the health pool and type 0 from the bomb pool; the sprite name tells which
    // one was used.
    TargetIndicator* health = items->AddTargetIndicator(Target({100.0f, 0.0f, 10.0f}), 1);
    TargetIndicator* bomb = items->AddTargetIndicator(Target({-100.0f, 0.0f, 10.0f}), 0);
    ASSERT_TRUE(health && bomb);
    EXPECT_EQ(health->sprite, "indicatorHealth");
    EXPECT_EQ(bomb->sprite, "indicatorBomb");
    harness.Frame();
    // Neither is a boss and both are shown at once, unlike in the enemy list, where only the
    // oldest ordinary one points.
    EXPECT_TRUE(ArrowShown(health));
    EXPECT_TRUE(ArrowShown(bomb));
    health->SetOff();
    EXPECT_EQ(items->targetIndicators, std::vector<TargetIndicator*>{bomb});
    items->SetActoveOffAllIndicator();
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
}

} // namespace
