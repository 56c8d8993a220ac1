/*
 * Spawns and kills enemies to see that the indicator list follows them. The fixture adds an
 * indicator template and a list with its canvas to the enemy world, so the test never adds an
 * indicator itself.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/ui/Canvas.h"
#include "game/ui/indicators/IndicatorTemplates.h"
#include "game/ui/indicators/TargetIndicator.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

using namespace fw;

namespace {

class IndicatorEnemy : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        pool->indicatorTemplate = TargetIndicatorTemplate("indicatorEnemy");
        GameObject* o = scene().CreateObject("TargetIndicatorsUI");
        list = o->AddComponent<TargetIndicatorsUI>();
        list->canvas = o->AddComponent<Canvas>();
        harness.Frame();
    }
    TargetIndicatorsUI* list = nullptr;
};

TEST_F(IndicatorEnemy, EnemiesGetOneAtSpawnBossesMarkedAndLoseItAtDeath) {
    spawner->AmountEnemy = 3;
    EnemyComponent* walker = Spawn(1, {20.0f, 0.0f, 0.0f}, 10.0f);
    EnemyComponent* boss = Spawn(8, {-20.0f, 0.0f, 0.0f}, 10.0f);
    ASSERT_EQ(list->targetIndicators.size(), 2u);
    TargetIndicator* ofWalker = list->IndicatorOf(walker->gameObject());
    TargetIndicator* ofBoss = list->IndicatorOf(boss->gameObject());
    ASSERT_TRUE(ofWalker && ofBoss);
    EXPECT_FALSE(ofWalker->isBoss);
    EXPECT_TRUE(ofBoss->isBoss);

    // The amount matches the 10 given at the spawn, and the frame after it lets the death take
    // effect before the list is read.
    walker->CheckHpCurrent(10.0f);
    harness.Frame();
    EXPECT_FALSE(ofWalker->gameObject()->activeSelf());
    EXPECT_EQ(list->targetIndicators, std::vector<TargetIndicator*>{ofBoss});

    // Only the boss is listed by now, so a count that stays at 1 shows that the new enemy got no
    // entry.
    game->isShowIndicator = false;
    Spawn(1, {0.0f, 0.0f, 20.0f}, 10.0f);
    EXPECT_EQ(list->targetIndicators.size(), 1u) << "no indicator while they are switched off";
}

} // namespace
