/*
 * Fires each tested projectile kind at walls, ground and enemies and checks the damage dealt, what
 * is left behind and when the object returns to its pool. A test places its targets, fires through
 * the gun or takes an object from the pool, then steps frames until a condition holds and compares
 * the elapsed game time with the expected lifetime. Gun 0 keeps the character quiet, so the damage
 * and active objects come from the test's own shots. Tests with several passes switch off their
 * enemies and let objects expire between passes, so that one pass does not disturb the next.
 */
#include "game/projectile/AcidRange.h"
#include "game/projectile/Boxing.h"
#include "game/projectile/Bullet.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/BulletVit.h"
#include "game/weapons/WeaponFixture.h"

#include <string>
#include <vector>

using namespace fw;

namespace {

// Records the tags of the weapon volumes that reach an enemy stand-in.
class ContactLog : public Component {
public:
    std::vector<std::string> tags;
    void OnTriggerEnter(Collider* other) override {
        // Contacts from other layers are dropped, so an empty list means that no weapon volume
        // arrived, not that nothing touched the enemy.
        if (other->gameObject()->layer == Layers::PlayerArea)
            tags.push_back(other->gameObject()->tag);
    }
};

// The character holds fire (gun 0 has no routine), so only the shots a test fires fly.
class Projectiles : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        Build(0);
    }
    GameObject* Origin() { return gun().akShootPosOrigin; }
    // Finds the new shot by comparing the active ones before and after firing. Returns null if
    // firing activated nothing.
    GameObject* Shoot(int kind, glm::vec3 at, float damage = 10.0f) {
        std::vector<GameObject*> before = Active(kind);
        gun().Fire(at.x, at.y, at.z, kind, damage, 600.0f, Origin());
        for (GameObject* o : Active(kind))
            if (std::find(before.begin(), before.end(), o) == before.end())
                return o;
        return nullptr;
    }
    // Runs frames until `done` holds or `limit` seconds pass; returns the game time it took.
    template <class F> double Until(F done, double limit = 5.0) {
        // The condition is tested before the first frame, so one that already holds returns 0. A
        // timeout returns normally too, with a value at or just above the limit, so callers have
        // to check the outcome themselves.
        double start = Time::time;
        while (!done() && Time::time - start < limit)
            Frames(1);
        return Time::time - start;
    }
};

TEST_F(Projectiles, APlainShotStopsAtAWallHurtsNothingAndIsBackInItsPoolHalfASecondLater) {
    Wall({0.0f, 1.0f, 3.0f}, {6.0f, 3.0f, 0.4f});
    EnemyComponent* behind = Enemy({0.0f, 0.0f, 5.0f});
    GameObject* shot = Shoot(0, behind->transform().position());
    ASSERT_NE(shot, nullptr);
    auto* bullet = shot->GetComponent<Bullet>();
    Until([&] { return bullet->impactParticle->activeSelf(); });
    ASSERT_TRUE(bullet->impactParticle->activeSelf());
    EXPECT_FALSE(bullet->projectileParticle->activeSelf());
    EXPECT_FALSE(shot->GetComponent<Collider>()->enabled());
    // The wall is 0.4 deep around z = 3, so 3.2 is its far side. The enemy at z = 5 is well beyond
    // the accepted range.
    EXPECT_LT(shot->transform.position().z, 3.2f + 0.15f) << "it stopped in the wall's face";
    double back = Until([&] { return !shot->activeSelf(); });
    // Time moves in whole frames, so the lifetime may be off by a frame and a half at 60 frames
    // per second.
    EXPECT_NEAR(back, 0.5, 1.5 / 60.0);
    EXPECT_EQ(Lost(behind), 0.0f);
}

TEST_F(Projectiles, AShotPassesDoorsSpotsAndTheCharacterAndStopsAtTheGround) {
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    for (int layer : {Layers::Door, Layers::Spot, Layers::Player, Layers::Default, Layers::PlayerShot})
        EXPECT_FALSE(world.GetLayerCollision(Layers::PlayerShot, layer)) << layer;
    for (int layer : {Layers::Enemy, Layers::Wall, Layers::Ground})
        EXPECT_TRUE(world.GetLayerCollision(Layers::PlayerShot, layer)) << layer;
    // Compares the whole mask, so an area volume that also met walls or the ground would fail
    // here.
    EXPECT_EQ(world.CollisionMask(Layers::PlayerArea), Layers::Mask(Layers::Enemy));

    GameObject* door = scene().CreateObject("DoorMain");
    door->layer = Layers::Door;
    door->transform.SetPosition({0.0f, 1.0f, 2.5f});
    door->AddComponent<BoxCollider>()->size = {3.0f, 3.0f, 0.3f};
    EnemyComponent* enemy = Enemy({0.0f, 0.0f, 5.0f});
    GameObject* shot = Shoot(0, enemy->transform().position());
    Until([&] { return Lost(enemy) > 0.0f; });
    // Exactly one hit of the default 10 damage, so neither the door nor a repeated contact changes
    // the sum.
    EXPECT_FLOAT_EQ(Lost(enemy), 10.0f) << "through the door, stopped by the enemy";
    Until([&] { return !shot->activeSelf(); });

    // The aim point lies below the floor, so the flight path crosses y = 0 before it gets there.
    GameObject* low = Shoot(0, {0.0f, -3.0f, 3.0f});
    auto* bullet = low->GetComponent<Bullet>();
    Until([&] { return bullet->impactParticle->activeSelf(); });
    EXPECT_TRUE(bullet->impactParticle->activeSelf());
    EXPECT_NEAR(low->transform.position().y, 0.0f, 0.5f);
}

TEST_F(Projectiles, ASniperSlugHurtsThreeInARowAndIsGoneThreeSecondsAfterTheShot) {
    std::vector<EnemyComponent*> row = {Enemy({0.0f, 0.0f, 3.0f}), Enemy({0.0f, 0.0f, 5.0f}),
                                        Enemy({0.0f, 0.0f, 7.0f})};
    gun().FireSniper(0.25f, 0.6f, 8.0f, 4, 24.0f, 1000.0f, Origin());
    ASSERT_EQ(Active(4).size(), 1u);
    GameObject* slug = Active(4)[0];
    double gone = Until([&] { return !slug->activeSelf(); });
    EXPECT_NEAR(gone, 3.0, 1.5 / 60.0);
    // Each enemy loses the full 24, so the slug neither weakens as it passes through nor hits
    // anyone twice.
    for (EnemyComponent* e : row)
        EXPECT_FLOAT_EQ(Lost(e), 24.0f);
}

TEST_F(Projectiles, AKatanaLivesThreeSecondsAfterItsLastHit) {
    std::vector<EnemyComponent*> row;
    for (float z : {2.0f, 4.0f, 6.0f, 8.0f})
        row.push_back(Enemy({0.25f, 0.0f, z}));
    // Aimed level with the origin, so the blade never meets the ground.
    gun().FireKatana(0.25f, 0.6f, 10.0f, 6, 12.0f, 300.0f, Origin());
    GameObject* blade = Active(6)[0];
    double lastHit = 0.0;
    float lost = 0.0f;
    // The time bound ends the loop even if the blade never expires, and the checks below then fail
    // instead of the test hanging.
    while (blade->activeSelf() && Time::time < 10.0) {
        Frames(1);
        float now = 0.0f;
        for (EnemyComponent* e : row)
            now += Lost(e);
        // A hit is noticed as a rise in the summed loss, so lastHit is exact only to the frame.
        // That is why the final tolerance is two frames.
        if (now > lost)
            lastHit = Time::time;
        lost = now;
    }
    EXPECT_FLOAT_EQ(lost, 12.0f * 4.0f);
    // Without this the next check would prove little. A life counted from the launch would end
    // less than two seconds after so late a hit, while one restarted by the hit lasts the full
    // three.
    EXPECT_GT(lastHit, 1.0) << "the last enemy is met after more than a second of flight";
    EXPECT_NEAR(Time::time - lastHit, 3.0, 2.0 / 60.0);
}

TEST_F(Projectiles, ABoxingGloveIsGoneAfterAThirdOfASecondHitOrMiss) {
    for (bool withEnemy : {true, false}) {
        SCOPED_TRACE(withEnemy ? "hit" : "miss");
        EnemyComponent* enemy = withEnemy ? Enemy({0.25f, 0.0f, 2.5f}) : nullptr;
        gun().FireBoxing(0.25f, 0.0f, 5.0f, 13, 16.0f, 1000.0f, Origin());
        ASSERT_EQ(Active(13).size(), 1u);
        GameObject* glove = Active(13)[0];
        glm::vec3 start = glove->transform.position();
        double gone = Until([&] { return !glove->activeSelf(); });
        // Checked on both passes, since a hit must neither shorten nor lengthen the glove's life.
        EXPECT_NEAR(gone, 0.3, 1.5 / 60.0);
        if (!enemy)
            continue;
        EXPECT_FLOAT_EQ(Lost(enemy), 16.0f);
        ASSERT_EQ(Active(pool->listHitEffect).size(), 1u);
        GameObject* marker = Active(pool->listHitEffect)[0];
        EXPECT_GT(marker->transform.position().y, 0.5f);
        // The hit marker has its own life and outlasts the glove, so it is given another 1.1 s to
        // disappear.
        Seconds(1.1);
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_NEAR(glove->transform.position().y, start.y, 1e-3f) << "gloves fly level";
        // Clears the path, so that the next pass really is a miss.
        enemy->gameObject()->SetActive(false);
    }
}

TEST_F(Projectiles, ARocketBlastsWhatStandsBesideItsHitAndIsGoneHalfASecondLaterOrAfterThreeSeconds) {
    for (bool withEnemy : {true, false}) {
        SCOPED_TRACE(withEnemy ? "hit" : "miss");
        EnemyComponent* hit = withEnemy ? Enemy({0.25f, 0.0f, 3.0f}) : nullptr;
        EnemyComponent* beside = withEnemy ? Enemy({1.4f, 0.0f, 3.0f}) : nullptr;
        // A miss flies level over open ground.
        glm::vec3 at = withEnemy ? hit->transform().position() : glm::vec3(0.25f, 0.9f, 30.0f);
        gun().FireBazokaVit(at.x, at.y, at.z, 5, 10.0f, 10.0f, gun().BazokeVitOrigin);
        ASSERT_EQ(Active(5).size(), 1u);
        GameObject* rocket = Active(5)[0];
        auto* vit = rocket->GetComponent<BulletVit>();
        if (!withEnemy) {
            // A miss has no blast to examine, so the pass ends with its three second lifetime.
            EXPECT_NEAR(Until([&] { return !rocket->activeSelf(); }), 3.0, 1.5 / 60.0);
            continue;
        }
        Until([&] { return Lost(hit) > 0.0f; });
        double hitAt = Time::time;
        EXPECT_TRUE(vit->AOE->activeInHierarchy());
        // Gives the blast volume, which is already active, two frames to register its contacts
        // before the damage is read.
        Frames(2);
        // The enemy that was struck takes both parts, 10 + 7 = 17, while its neighbour 1.15 units
        // to the side takes the 7 of the blast.
        EXPECT_FLOAT_EQ(Lost(hit), 10.0f + 7.0f) << "the rocket and its blast";
        EXPECT_FLOAT_EQ(Lost(beside), 7.0f) << "the blast alone";
        Until([&] { return !rocket->activeSelf(); });
        EXPECT_NEAR(Time::time - hitAt, 0.5, 1.5 / 60.0);
        EXPECT_FALSE(vit->AOE->activeSelf());
        hit->gameObject()->SetActive(false);
        beside->gameObject()->SetActive(false);
    }
}

TEST_F(Projectiles, AnEnemyStayingInAnAcidPoolIsBurntThreeTimes) {
    EnemyComponent* enemy = Enemy({3.0f, 0.0f, 3.0f});
    GameObject* acid = pool->GetPooledAcidRange();
    acid->transform.SetPosition(enemy->transform().position());
    acid->SetActive(true);
    // The two waits bracket the lifetime: still there at 4.9 s, gone at 5.1 s.
    Seconds(4.9);
    EXPECT_TRUE(acid->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(acid->activeSelf());
    // Three burns of 16 make 48 over the whole life of the pool, and the exact sum rules out a
    // fourth.
    EXPECT_FLOAT_EQ(Lost(enemy), 3 * 16.0f);
}

TEST_F(Projectiles, AReaperTouchesOnlyTheFirstEnemyOnItsWay) {
    EnemyComponent* first = Enemy({0.0f, 0.0f, 2.0f});
    EnemyComponent* second = Enemy({0.0f, 0.0f, 4.0f});
    auto* firstLog = first->gameObject()->AddComponent<ContactLog>();
    auto* secondLog = second->gameObject()->AddComponent<ContactLog>();
    GameObject* reaper = pool->GetPoolerReaperBullet();
    reaper->transform.SetPosition({0.0f, 0.2f, 0.8f});
    reaper->SetActive(true);
    // The damage is set before StartInit, so the swing starts with its final value.
    reaper->GetComponent<BulletReaper>()->damage = 15.0f;
    reaper->GetComponent<BulletReaper>()->StartInit();
    double gone = Until([&] { return !reaper->activeSelf(); });
    EXPECT_NEAR(gone, 2.0, 1.5 / 60.0);
    EXPECT_EQ(firstLog->tags, std::vector<std::string>{Variable::TagReaperRange});
    EXPECT_TRUE(secondLog->tags.empty());
    // Shows that the second enemy was spared although the reaper passed it, and not because the
    // swing fell short.
    EXPECT_GT(reaper->transform.position().z, 4.0f) << "its swing carried it past the second enemy";
}

TEST_F(Projectiles, ShotsPlayTheirSoundsOnlyWithSoundOn) {
    std::vector<std::string> played;
    GameSeams::Get().playSound = [&](const std::string& clip) { played.push_back(clip); };
    for (int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        played.clear();
        PlayerPrefs::SetInt(Variable::IsSound, sound);
        EnemyComponent* enemy = Enemy({0.0f, 0.0f, 3.0f});
        Shoot(0, enemy->transform().position());
        Until([&] { return Lost(enemy) > 0.0f; });
        // Checked with sound off as well, so muting must not change the damage.
        EXPECT_FLOAT_EQ(Lost(enemy), 10.0f);
        std::vector<std::string> expected;
        if (sound)
            expected = {"bulletFly", "bulletMuzzle", "bulletImpact"};
        // Comparing whole lists fixes the order as well as the clips: flight, muzzle, impact.
        EXPECT_EQ(played, expected);
        enemy->gameObject()->SetActive(false);
        // A shot returns half a second after its impact, so this wait clears it away before the
        // next pass.
        Seconds(0.6);
    }
}

struct LeftBehind {
    int kind;
    const char* what;
    // A pointer to member lets each row name the pool list to inspect, without a branch per kind.
    std::vector<GameObject*> ObjectPool::*list;
    float hp; // a kill sets off the sun blast
};

TEST_F(Projectiles, ModifiedShotsLeaveTheirPoolsAndBlastsWhereTheyHit) {
    const LeftBehind cases[] = {
        {1, "lava pool", &ObjectPool::ListBoomLavaPool, 1000.0f},
        {7, "acid pool", &ObjectPool::listAcidRange, 1000.0f},
        {9, "sun blast", &ObjectPool::listSunAOEPooled, 5.0f},
    };
    for (const LeftBehind& c : cases) {
        SCOPED_TRACE(c.what);
        // With 5 hit points the default 10 damage kills at once, while 1000 leaves the enemy
        // standing in the other two rows.
        EnemyComponent* enemy = Enemy({2.0f, 0.0f, 3.0f}, c.hp);
        glm::vec3 at = enemy->transform().position();
        Shoot(c.kind, at);
        Until([&] { return Lost(enemy) > 0.0f; });
        // The dot binds tighter than ->*, so this reads c.list first and then applies it to the
        // pool.
        std::vector<GameObject*> left = Active(pool->*c.list);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_LT(glm::distance(left[0]->transform.position(), at), 0.6f);
        enemy->gameObject()->SetActive(false);
        // Outlasts the five seconds of the lava and acid pools, so an empty list means that they
        // expired by themselves.
        Seconds(6.0);
        EXPECT_TRUE(Active(pool->*c.list).empty()) << "back in the pool";
    }
}

} // namespace
