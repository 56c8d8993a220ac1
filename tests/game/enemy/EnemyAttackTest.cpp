/*
 * Sets enemies on a player or a door in simulated time and checks when a blow lands, how far off
 * each kind stops and when an attack ends. A test spawns an enemy, gives it a goal through
 * AttackPlayer or AttackDoor, then runs frames while it reads the animator state, the distance,
 * the recorded player hits or the door's health. Kind 1 plays the melee enemy and kind 5 the
 * ranged one. The goal comes before the frames, as movement and blows only show once time has run.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

using namespace fw;

namespace {

class EnemyAttack : public EnemyWorld {
protected:
    // Frames until `done` holds or `seconds` of game time have passed.
    template <class F> void RunUntil(double seconds, F done) {
        // The condition is tested before each frame, so one that already holds costs no time. A
        // timeout is silent, and the caller has to check the outcome itself.
        double end = Time::time + seconds;
        while (Time::time < end && !done()) harness.Frame();
    }
};

TEST_F(EnemyAttack, MeleeSwingLandsOnlyOnATargetStillWithinReach) {
    struct Case {
        const char* name;
        bool stepBack;
        size_t hits;
    };
    for (Case c : {Case{"stays", false, 1}, Case{"steps back", true, 0}}) {
        playerHits.clear();
        player->transform.SetPosition(glm::vec3(0.0f));
        EnemyComponent* e = Spawn(1, {0.0f, 0.0f, 0.8f}, 100.0f, 20.0f);
        e->AttackPlayer();
        EXPECT_EQ(e->Target, player);
        harness.Frame();
        EXPECT_EQ(e->animator->CurrentState(), Variable::AnimEnemyAttack) << c.name;
        // The swing has begun but not landed yet. The gap grows from 0.8 to 2.3, so the blow must
        // find nobody in reach.
        if (c.stepBack) player->transform.SetPosition({0.0f, 0.0f, -1.5f});
        harness.RunSeconds(0.55);
        ASSERT_EQ(playerHits.size(), c.hits) << c.name;
        if (c.hits) {
            EXPECT_EQ(playerHits[0], 20.0f);
            GameObject* punch = pool->listEnemyPunchEfx.empty() ? nullptr : pool->listEnemyPunchEfx[0];
            ASSERT_NE(punch, nullptr);
            EXPECT_TRUE(punch->activeSelf());
            EXPECT_EQ(punch->transform.position(), glm::vec3(0.0f, 0.5f, 0.0f));
            // Killed now, so that no further swing shows the effect again during the second in
            // which it has to vanish.
            e->CheckHpCurrent(100.0f);
            harness.RunSeconds(1.0);
            EXPECT_FALSE(punch->activeSelf());
        }
        e->CheckHpCurrent(100.0f);
    }
}

TEST_F(EnemyAttack, ADeadPlayerIsFollowedButNeverAttacked) {
    playerDead = true;
    EnemyComponent* e = Spawn(1, {0.0f, 0.0f, 8.0f}, 100.0f, 20.0f);
    e->AttackPlayer();
    // Sampled on each frame, because a look at the end alone would miss an attack that came and
    // went.
    bool attacked = false;
    for (int frame = 0; frame < 240; ++frame) {
        harness.Frame();
        attacked |= e->animator->CurrentState() == Variable::AnimEnemyAttack;
    }
    EXPECT_LT(Distance(e->gameObject(), player), 1.0f);
    // A second place to walk to shows that following goes on after the first arrival.
    player->transform.SetPosition({6.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 240; ++frame) {
        harness.Frame();
        attacked |= e->animator->CurrentState() == Variable::AnimEnemyAttack;
    }
    EXPECT_LT(Distance(e->gameObject(), player), 1.0f);
    EXPECT_FALSE(attacked);
    EXPECT_TRUE(playerHits.empty());
}

TEST_F(EnemyAttack, EnemiesStopAtTheirReachOfTheDoorAndKnockOnePointASecond) {
    struct Case {
        int kind;
        float nearest;
        float reach;
    };
    // The melee enemy may come as close as it likes within 1.5; the ranged one has to stay between
    // 4.25 and 5.
    for (Case c : {Case{1, 0.0f, 1.5f}, Case{5, 4.25f, 5.0f}}) {
        Door* door = MakeDoor({0.0f, 0.0f, 0.0f}, 100.0f);
        EnemyComponent* e = Spawn(c.kind, {0.0f, 0.0f, 12.0f}, 100.0f);
        e->AttackDoor(door->gameObject());
        EXPECT_EQ(e->Target, door->gameObject());
        std::vector<double> hitTimes;
        float last = door->hpCurrent;
        for (double end = Time::time + 10.0; Time::time < end;) {
            // The door's own hit cooldown is not under test here: every knock counts.
            door->canUpdateHp = true;
            harness.Frame();
            if (door->hpCurrent < last) hitTimes.push_back(Time::time);
            last = door->hpCurrent;
        }
        float d = Distance(e->gameObject(), door->gameObject());
        EXPECT_LE(d, c.reach) << "kind " << c.kind;
        EXPECT_GE(d, c.nearest) << "kind " << c.kind;
        ASSERT_GE(hitTimes.size(), 3u) << "kind " << c.kind;
        // Any drop seen in a frame makes one entry, so the total loss equals the count only if
        // each knock took one point: nine entries, nine points.
        EXPECT_EQ(door->hp - door->hpCurrent, static_cast<float>(hitTimes.size())) << "one point per knock";
        // A knock is noticed at the end of its frame, hence the small tolerance around one second.
        for (size_t i = 1; i < hitTimes.size(); ++i)
            EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], 1.0, 0.02) << "kind " << c.kind;
        e->CheckHpCurrent(100.0f);
    }
}

TEST_F(EnemyAttack, AnOpenDoorEndsTheDoorAttack) {
    Door* door = MakeDoor({0.0f, 0.0f, 0.0f}, 100.0f);
    EnemyComponent* e = Spawn(1, {0.0f, 0.0f, 1.0f}, 100.0f);
    e->AttackDoor(door->gameObject());
    harness.RunSeconds(1.2);
    float hp = door->hpCurrent;
    EXPECT_LT(hp, 100.0f);
    door->isOpened = true;
    // At one knock a second, three seconds would cost about three points if the attack went on.
    harness.RunSeconds(3.0);
    EXPECT_EQ(door->hpCurrent, hp);
}

TEST_F(EnemyAttack, TurningOnThePlayerLeavesTheWayToTheDoor) {
    Door* door = MakeDoor({0.0f, 0.0f, 20.0f}, 100.0f);
    // Player and door lie in different directions, so the enemy cannot get near the player merely
    // by walking on to the door.
    player->transform.SetPosition({-10.0f, 0.0f, 0.0f});
    EnemyComponent* e = Spawn(1, {0.0f, 0.0f, 0.0f}, 100.0f);
    e->AttackDoor(door->gameObject());
    harness.RunSeconds(0.5);
    e->AttackPlayer();
    harness.RunSeconds(5.0);
    EXPECT_LT(Distance(e->gameObject(), player), 1.5f);
    EXPECT_EQ(door->hpCurrent, 100.0f);
}

TEST_F(EnemyAttack, RangedEnemyKeepsFiveUnitsFromThePlayerAndFacesIt) {
    EnemyComponent* e = Spawn(5, {12.0f, 0.0f, 0.0f}, 100.0f);
    e->AttackPlayer();
    bool attacked = false;
    // The assignment is intended: it keeps the last answer, which tells an attack from a timeout.
    RunUntil(8.0, [&] { return attacked = e->animator->CurrentState() == Variable::AnimEnemyAttack; });
    ASSERT_TRUE(attacked);
    float d = Distance(e->gameObject(), player);
    EXPECT_LE(d, 5.0f);
    glm::vec3 toPlayer = glm::normalize(player->transform.position() - e->transform().position());
    // A dot product above 0.99 allows roughly eight degrees between the facing and the line to the
    // player.
    EXPECT_GT(glm::dot(e->transform().forward(), toPlayer), 0.99f);
    // Three more seconds of attacking must not let the enemy creep closer than 4.25.
    harness.RunSeconds(3.0);
    EXPECT_GE(Distance(e->gameObject(), player), 4.25f);
}

} // namespace
