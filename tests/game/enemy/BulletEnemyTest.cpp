/*
 * Fires single enemy shots through the running game loop and checks where each one ends, what it
 * costs the player and what becomes of its ground marker. The fixture triggers the shooter's
 * EnemyShoot, picks the active bullet out of the shared pool, then steps frames until that bullet
 * has touched something or gone inactive. The tests read the bullet, its marker and the recorded
 * player hits. A shot has to be inactive again before the next one is fired, or the lookup may
 * return the old one.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/core/Time.h"
#include "game/enemy/BulletEnemy.h"
#include "game/enemy/EnemyShoot.h"

using namespace fw;

namespace {

class BulletEnemyShot : public EnemyWorld {
protected:
    // Returns the first active bullet in pool order; null means that nothing was launched.
    BulletEnemy* Fire(EnemyComponent* shooter) {
        shooter->gameObject()->GetComponent<EnemyShoot>()->Shoot();
        for (GameObject* o : pool->listBulletEnemyPooled)
            if (o->activeSelf()) return o->GetComponent<BulletEnemy>();
        return nullptr;
    }
    // Frames until the shot has touched something (its collider goes off) or has timed out.
    void Fly(BulletEnemy* shot) {
        // The 3.5 s limit outlasts the three seconds an untouched shot lives, so such a shot
        // leaves the loop by going inactive.
        for (double end = Time::time + 3.5; Time::time < end; harness.Frame())
            if (!shot->_collider->enabled() || !shot->gameObject()->activeSelf()) return;
    }
};

TEST_F(BulletEnemyShot, AShotOnThePlayersBodyCostsExactlyOnePoint) {
    EnemyComponent* shooter = Spawn(5, {0.0f, 0.0f, 6.0f}, 100.0f, 20.0f);
    shooter->Target = player;
    BulletEnemy* shot = Fire(shooter);
    ASSERT_NE(shot, nullptr);
    GameObject* marker = shot->crossHair;
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->transform.position(), glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_TRUE(shot->projectileParticle->activeSelf());

    Fly(shot);
    // The shooter was spawned with an attack damage of 20, yet the shot costs 1: its price does
    // not come from the shooter.
    EXPECT_EQ(playerHits, std::vector<float>{1.0f});
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(shot->impactParticle->activeSelf());
    EXPECT_FALSE(shot->projectileParticle->activeSelf());
    // The bullet object stays active for a while to show its impact, and the hits are counted
    // again afterwards to catch a second one.
    harness.RunSeconds(0.55);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_EQ(playerHits.size(), 1u);
}

TEST_F(BulletEnemyShot, AShotEndsAtTheFirstSolidThingButFliesThroughEnemies) {
    struct Case {
        const char* name;
        bool wall;
        bool enemyInTheWay;
        bool playerMoves;
        size_t hits;
    };
    const Case cases[] = {
        {"wall in the way", true, false, false, 0},
        {"enemy in the way", false, true, false, 1},
        {"player left the mark", false, false, true, 0},
    };
    for (const Case& c : cases) {
        playerHits.clear();
        player->transform.SetPosition(glm::vec3(0.0f));
        GameObject* wall = c.wall ? Wall({0.0f, 1.0f, 3.0f}, {4.0f, 6.0f, 0.3f}) : nullptr;
        EnemyComponent* blocker = c.enemyInTheWay ? Spawn(1, {0.0f, 0.0f, 3.0f}, 100.0f) : nullptr;
        EnemyComponent* shooter = Spawn(5, {0.0f, 0.0f, 6.0f}, 100.0f);
        BulletEnemy* shot = Fire(shooter);
        ASSERT_NE(shot, nullptr) << c.name;
        GameObject* marker = shot->crossHair;
        // Moved after the launch: the shot keeps to the old mark at the origin, lands there and
        // hits nobody.
        if (c.playerMoves) player->transform.SetPosition({5.0f, 0.0f, 0.0f});

        Fly(shot);
        EXPECT_FALSE(shot->_collider->enabled()) << c.name << ": the shot touched something";
        EXPECT_FALSE(marker->activeSelf()) << c.name;
        EXPECT_EQ(playerHits.size(), c.hits) << c.name;
        glm::vec3 stoppedAt = shot->transform().position();
        if (c.wall) {
            EXPECT_NEAR(stoppedAt.z, 3.0f, 0.6f) << c.name;
        }
        if (c.playerMoves) {
            EXPECT_LT(glm::length(glm::vec2(stoppedAt.x, stoppedAt.z)), 0.6f) << c.name;
        }
        harness.Frames(2);
        EXPECT_EQ(shot->transform().position(), stoppedAt) << c.name << ": a stopped shot stays put";
        if (blocker) {
            EXPECT_EQ(blocker->hpCurent, 100.0f);
        }

        // Long enough for the stopped shot to go inactive, so that Fire in the next case cannot
        // pick it up. The enemies and the wall go too, since all cases share one scene.
        harness.RunSeconds(0.6);
        shooter->CheckHpCurrent(100.0f);
        if (blocker) blocker->CheckHpCurrent(100.0f);
        if (wall) scene().Destroy(wall);
        harness.Frame();
    }
}

TEST_F(BulletEnemyShot, AShotThatTouchesNothingIsGoneAfterThreeSecondsWithItsMarker) {
    EnemyComponent* shooter = Spawn(5, {0.0f, 0.0f, 6.0f}, 100.0f);
    BulletEnemy* shot = Fire(shooter);
    ASSERT_NE(shot, nullptr);
    GameObject* marker = shot->crossHair;
    // Nothing to land on: the shot's volume is switched off for its whole flight.
    shot->_collider->SetEnabled(false);
    // Fly would return at once here, because it takes a disabled collider for a touch, so a fixed
    // time is run instead.
    harness.RunSeconds(3.05);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(playerHits.empty());
}

TEST_F(BulletEnemyShot, NoShotWithoutAFreeBulletOrAPlayer) {
    EnemyComponent* shooter = Spawn(5, {0.0f, 0.0f, 6.0f}, 100.0f);
    // With no template to build from and every pooled bullet in use, the pool has nothing to hand
    // out.
    pool->bulletEnemyTemplate = {};
    for (GameObject* o : pool->listBulletEnemyPooled) o->SetActive(true);
    shooter->gameObject()->GetComponent<EnemyShoot>()->Shoot();
    for (GameObject* o : pool->listCrossHair) EXPECT_FALSE(o->activeSelf());

    // The pooled bullets are free again, so this half is about the null Player.
    for (GameObject* o : pool->listBulletEnemyPooled) o->SetActive(false);
    shooter->Player = nullptr;
    shooter->gameObject()->GetComponent<EnemyShoot>()->Shoot();
    for (GameObject* o : pool->listBulletEnemyPooled) EXPECT_FALSE(o->activeSelf());
}

} // namespace
