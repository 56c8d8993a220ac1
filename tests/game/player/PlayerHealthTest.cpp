/*
 * Checks the character's health from its starting value through hits, the guard, death, revival
 * and healing. Levels and skin are stored before BuildPlayer because the stats are read while it
 * runs; hits then go through CheckHp or the hurtPlayer seam. hpCurrent changes at once while the
 * bar follows over several frames, so the two are checked at different moments. Death slows the
 * time scale to 0.1, so game time and the real clock must be kept apart when waiting.
 */
#include "game/player/PlayerFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Inspect.h"
#include "engine/core/Time.h"
#include "game/testing/ScenarioHooks.h"

#include <functional>

using namespace fw;

namespace {

// The bar's local x scale is the share of health it shows, 1 for full and 0 for empty. It can lag
// behind hpCurrent.
float Bar(const PlayerManager* m) { return m->hpImage->transform.localScale.x; }

// Health is the level plus 1 plus the skin's points: level 4 with skin 3 gives 4 + 1 + 1 = 6.
// Speed is 2.5 at level 1 and grows by 0.5 a level; the 20 % of skin 9 is also 0.5, which gives
// 3.0.
struct StatsCase {
    float healthLevel;
    float speedLevel;
    int skin;
    float hp;
    float speed;
};

class PlayerStats : public PlayerFixture, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(PlayerStats, HealthSpeedAndDividerMarks) {
    const StatsCase& c = GetParam();
    PlayerPrefs::SetFloat(Variable::LevelHealthCurrent, c.healthLevel);
    PlayerPrefs::SetFloat(Variable::LevelSpeedCurrent, c.speedLevel);
    PlayerPrefs::SetInt(Variable::SkinCurrent, c.skin);
    BuildPlayer();
    EXPECT_FLOAT_EQ(manager->hp, c.hp);
    EXPECT_FLOAT_EQ(manager->hpCurrent, c.hp);
    EXPECT_FLOAT_EQ(controller->speed, c.speed);
    EXPECT_FLOAT_EQ(Bar(manager), 1.0f);
    // Marks stand between health points, so there is one fewer than points. With 5 health the 4
    // marks sit at -0.2, -0.4, -0.6 and -0.8.
    ASSERT_EQ(manager->listHpDivider.size(), static_cast<size_t>(c.hp) - 1);
    for (size_t k = 1; k <= manager->listHpDivider.size(); ++k)
        EXPECT_FLOAT_EQ(manager->listHpDivider[k - 1]->transform.localPosition.x, -static_cast<float>(k) / c.hp);

    // An upgrade bought between stages takes effect at once and redraws the marks.
    PlayerPrefs::SetFloat(Variable::LevelHealthCurrent, c.healthLevel + 1.0f);
    manager->UpdateStatsAfterUpgradePower();
    EXPECT_FLOAT_EQ(manager->hp, c.hp + 1.0f);
    EXPECT_EQ(manager->listHpDivider.size(), static_cast<size_t>(c.hp));
    // The image's children are counted after a frame, when the replaced marks have gone. Going
    // from 2 to 3 health must leave 2 children; an old mark left behind would make 3.
    Frames(1);
    EXPECT_EQ(manager->hpImage->children().size(), static_cast<size_t>(c.hp)) << "the old marks are gone";
}

// Skin 3 adds a health point, skin 9 two points and 20 % of the base speed, on top of the levels.
INSTANTIATE_TEST_SUITE_P(Player, PlayerStats,
                         ::testing::Values(StatsCase{1, 1, 0, 2, 2.5f}, StatsCase{4, 1, 0, 5, 2.5f},
                                           StatsCase{1, 3, 0, 2, 3.5f}, StatsCase{4, 2, 3, 6, 3.0f},
                                           StatsCase{1, 1, 9, 4, 3.0f}));

using PlayerHealth = PlayerFixture;

TEST_F(PlayerHealth, HitGuardDropsHitsForTwoSeconds) {
    BuildPlayer();
    auto& seams = GameSeams::Get();
    ASSERT_TRUE(seams.hurtPlayer);
    seams.hurtPlayer(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 1.0f);
    // No frame has run yet, so the bar takes its first step of 0.05 inside the hit itself.
    EXPECT_NEAR(Bar(manager), 0.95f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Bar(manager), 0.90f, 1e-5f) << "the bar shrinks by 0.05 a frame";
    Seconds(1.0);
    // One of two points is half the bar. Ten steps of 0.05 get there, well within the second that
    // has passed.
    EXPECT_FLOAT_EQ(Bar(manager), 0.5f);
    seams.hurtPlayer(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 1.0f) << "a hit inside the guard is dropped";
    Seconds(1.5);
    seams.hurtPlayer(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 0.0f) << "2.5 s after the first hit the next one counts";
    EXPECT_TRUE(seams.isPlayerDead());
}

// What the tools report as hits taken: every hit that took health, even one healed within the same frame,
// and none that the guard or death dropped.
TEST_F(PlayerHealth, HitsTakenCountsTheHitsThatTookHealth) {
    // Level 3 gives 4 health, so the first hit leaves a living character that Heal can bring back
    // to full.
    PlayerPrefs::SetFloat(Variable::LevelHealthCurrent, 3.0f);
    BuildPlayer();
    auto& seams = GameSeams::Get();
    seams.hurtPlayer(1.0f);
    manager->Heal();
    Frames(1);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 4.0f);
    EXPECT_EQ(manager->hitsTaken, 1) << "healed in the same frame, still a hit";
    seams.hurtPlayer(1.0f);
    EXPECT_EQ(manager->hitsTaken, 1) << "dropped by the guard";
    Seconds(2.5);
    // Takes all 4 points, so the last hit of the test meets a dead character.
    manager->CheckHp(4.0f);
    EXPECT_EQ(manager->hitsTaken, 2);
    Seconds(2.5);
    seams.hurtPlayer(1.0f);
    EXPECT_EQ(manager->hitsTaken, 2) << "the dead take no hits";
}

// Health is not held at zero, 2 - 5 gives -3, but the bar stops at an empty scale.
TEST_F(PlayerHealth, OverkillLeavesHealthBelowZeroAndAnEmptyBar) {
    BuildPlayer();
    manager->CheckHp(5.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(manager->hpCurrent, -3.0f);
    EXPECT_FLOAT_EQ(Bar(manager), 0.0f);
    EXPECT_TRUE(manager->isDie);
}

// The panel is a pointer to a GameSeams member, so a case can name the expected seam and compare
// it with the one that was called.
struct DeathCase {
    int mode;
    std::function<void()> GameSeams::*panel;
};

class PlayerDeath : public PlayerFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PlayerDeath, SlowMotionForThreeRealSecondsThenTheModesPanel) {
    PlayerPrefs::SetInt(Variable::ModePlaying, GetParam().mode);
    BuildPlayer();
    auto& seams = GameSeams::Get();
    std::function<void()> GameSeams::*panels[] = {&GameSeams::showReplay, &GameSeams::arenaShowComplete,
                                                  &GameSeams::survivalShowCompletePanel};
    std::function<void()> GameSeams::*shownPanel = nullptr;
    double shownAt = -1.0;
    // All three panels get a recorder, so a wrong panel is noticed as well as a missing one. The
    // loop variable is captured by value because the recorder runs long after the loop has ended.
    for (auto panel : panels)
        seams.*panel = [&, panel] {
            EXPECT_EQ(shownPanel, nullptr) << "one panel, once";
            shownPanel = panel;
            shownAt = Time::realtimeSinceStartup;
            EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        };
    // Leaves one point, so a hit of 1 kills and health ends at exactly 0, which the last check
    // relies on.
    manager->hpCurrent = 1.0f;
    manager->CheckHp(1.0f);
    // Taken from the real clock, since game time runs at a tenth of its speed from here on.
    double diedAt = Time::realtimeSinceStartup;
    EXPECT_TRUE(manager->isDie);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    EXPECT_EQ(manager->animatorMan->CurrentState(0), Variable::AnimFallStart);
    EXPECT_EQ(manager->animatorMan->CurrentState(1), Variable::AnimFallStart);
    while (!shownPanel && Time::realtimeSinceStartup - diedAt < 5.0) Frames(1);
    // The wait gives up after 5 real seconds; with no panel shown by then, the pointer is still
    // null and this check fails.
    EXPECT_EQ(shownPanel, GetParam().panel);
    EXPECT_NEAR(shownAt - diedAt, 3.0, 2 * kFrame);
    EXPECT_FLOAT_EQ(Bar(manager), 0.0f);
    // Longer than the 2 s guard, so it is death and not the guard that drops the next hit.
    Seconds(3.0);
    manager->CheckHp(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 0.0f) << "a dead character takes no hits";
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerDeath,
                         ::testing::Values(DeathCase{1, &GameSeams::showReplay},
                                           DeathCase{2, &GameSeams::arenaShowComplete},
                                           DeathCase{3, &GameSeams::survivalShowCompletePanel}));

TEST_F(PlayerHealth, ReviveTimeline) {
    BuildPlayer();
    manager->CheckHp(2.0f);
    // Seconds counts game time. Three real seconds at a scale of 0.1 are 0.3 game seconds, so 0.5
    // gets past the slow motion.
    Seconds(0.5);
    ASSERT_FLOAT_EQ(Time::timeScale, 1.0f);
    Collider* blast = manager->reviveBombEfx->GetComponent<Collider>();
    ASSERT_TRUE(Inspect::Call("PlayerManager.Revive"));
    const double start = Time::time;
    // Runs to a moment counted from the revival, not from the previous check, so rounding to whole
    // frames does not add up. The moments must be given in rising order, or the span would be
    // negative.
    auto at = [&](double s) { Seconds(start + s - Time::time); };

    at(0.5);
    EXPECT_TRUE(manager->reviveEfx->activeSelf());
    EXPECT_FALSE(manager->reviveBombEfx->activeSelf());
    at(1.2);
    EXPECT_FALSE(manager->reviveEfx->activeSelf());
    EXPECT_TRUE(manager->reviveBombEfx->activeSelf());
    EXPECT_FALSE(blast->enabled()) << "the blast shows before it hurts";
    at(2.4);
    EXPECT_FALSE(blast->enabled());
    at(2.6);
    EXPECT_TRUE(blast->enabled());
    at(2.9);
    EXPECT_EQ(manager->animatorMan->CurrentState(0), Variable::AnimFallEnd);
    EXPECT_TRUE(blast->enabled());
    EXPECT_TRUE(manager->isDie);
    at(3.3);
    EXPECT_FALSE(manager->isDie);
    ASSERT_TRUE(Inspect::HasField("PlayerManager.isDie"));
    EXPECT_EQ(*Inspect::ReadField("PlayerManager.isDie"), nlohmann::json(false));
    EXPECT_FLOAT_EQ(manager->hpCurrent, manager->hp);
    EXPECT_FALSE(manager->reviveBombEfx->activeSelf());
    EXPECT_FALSE(blast->enabled());
    EXPECT_EQ(manager->animatorMan->CurrentState(1), Variable::AnimIdle);
    // The character gets up after 2.9 and no later than 3.3, so the 2 s guard has to end between
    // 5.0 and 5.4. One hit on either side shows that.
    at(5.0);
    manager->CheckHp(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, manager->hp) << "2 s of guard after standing up";
    at(5.4);
    manager->CheckHp(1.0f);
    EXPECT_FLOAT_EQ(manager->hpCurrent, manager->hp - 1.0f);

    manager->Revive();
    Frames(1);
    EXPECT_FALSE(manager->reviveEfx->activeSelf()) << "a living character is not revived";
}

TEST_F(PlayerHealth, EndTurnRefillsAndHealAddsOnePointUpToTheMaximum) {
    PlayerPrefs::SetFloat(Variable::LevelHealthCurrent, 3.0f);
    BuildPlayer();
    manager->CheckHp(1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Bar(manager), 0.75f);
    ASSERT_TRUE(Inspect::Call("PlayerManager.EndTurn"));
    EXPECT_FLOAT_EQ(manager->hpCurrent, 4.0f);
    // EndTurn restores health at once, but the bar takes a first step of 0.1 from 0.75 and reaches
    // 1 over the next frames.
    EXPECT_NEAR(Bar(manager), 0.85f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Bar(manager), 0.95f, 1e-5f) << "the bar grows by 0.1 a frame";
    Frames(5);
    EXPECT_FLOAT_EQ(Bar(manager), 1.0f);

    // From 2.5 the first heal gives 3.5, and the second would give 4.5 but is held at the maximum
    // of 4.
    manager->hpCurrent = 2.5f;
    manager->Heal();
    EXPECT_FLOAT_EQ(manager->hpCurrent, 3.5f);
    manager->Heal();
    EXPECT_FLOAT_EQ(manager->hpCurrent, 4.0f);
    EXPECT_FLOAT_EQ(Bar(manager), 1.0f);
}

TEST_F(PlayerHealth, EnemyBombOnTheBodyCostsOnePoint) {
    BuildPlayer();
    // Created inactive so that tag, position and collider are complete before the blast can touch
    // the body.
    GameObject* bomb = scene().CreateObject("Blast", nullptr, false);
    bomb->tag = Variable::TagEnemyBomb;
    bomb->transform.SetPosition({0.5f, 0.5f, 0.0f});
    auto* volume = bomb->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 1.0f;
    bomb->SetActive(true);
    // Three frames of overlap must still cost a single point, from 2 to 1.
    Frames(3);
    EXPECT_FLOAT_EQ(manager->hpCurrent, 1.0f);
}

TEST_F(PlayerHealth, SeamsAndHooksLiveWithTheCharacter) {
    BuildPlayer();
    auto& seams = GameSeams::Get();
    GameObject* enemy = Enemy("Enemy", {3.0f, 0.0f, 0.0f});
    manager->enemyCanFireList = {enemy};
    seams.forgetEnemy(enemy);
    EXPECT_TRUE(manager->enemyCanFireList.empty());
    EXPECT_FALSE(seams.isPlayerDead());
    ASSERT_TRUE(ScenarioHooks::Get().teleportPlayer);
    EXPECT_TRUE(ScenarioHooks::Get().teleportPlayer({4.0f, 0.0f, -2.0f}));
    EXPECT_EQ(player->transform.position(), glm::vec3(4.0f, 0.0f, -2.0f));
    ASSERT_TRUE(Inspect::HasField("PlayerController.speed"));
    EXPECT_EQ(*Inspect::ReadField("PlayerController.speed"), nlohmann::json(2.5f));

    scene().Destroy(player);
    Frames(1);
    // Destroying the character empties its seams, so code that outlives it has to test a seam
    // before calling it.
    EXPECT_FALSE(seams.hurtPlayer);
    EXPECT_FALSE(seams.isPlayerDead);
    EXPECT_FALSE(seams.forgetEnemy);
    EXPECT_FALSE(ScenarioHooks::Get().teleportPlayer);
    EXPECT_FALSE(Inspect::HasField("PlayerManager.hp"));
}

} // namespace
