/*
 * Lets single guns fire at placed enemies and checks the shots, beams and damage that result.
 * Build() sets up the world with a gun, Enemy() places a target, and frames are then stepped until
 * the shot, blast or beam in question appears, so timing is measured from what is seen and not
 * from the equip. Several tests rewrite manager->enemyCanFireList by hand, because that list
 * decides who is targeted and in which order a chain runs.
 */
#include "game/projectile/BulletThunder.h"
#include "game/projectile/LightSaber.h"
#include "game/projectile/ShortGun.h"
#include "game/weapons/WeaponFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

using namespace fw;

namespace {

using WeaponRoutines = WeaponWorld;

// Guns aim half a unit above an object's position, so expected end points need the same lift.
constexpr glm::vec3 kLift{0.0f, 0.5f, 0.0f};

TEST_F(WeaponRoutines, GatlingFiresVolleysOfThreeScatteredAroundItsOrigin) {
    Build(7);
    Enemy({0.0f, 0.0f, 6.0f});
    // Shots first seen in the same frame form one volley; they have not moved yet in that frame.
    std::set<GameObject*> seen;
    std::vector<int> volleys;
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        int fresh = 0;
        for (GameObject* shot : Active(11)) {
            // A shot is known by its address and counts once, in the frame where it first appears.
            if (seen.insert(shot).second) {
                ++fresh;
                glm::vec3 offset = shot->transform.position() - gun().GatlingOrigin->transform.position();
                // The scatter is limited on each axis separately, a box and not a sphere, with a
                // little room for rounding.
                EXPECT_LE(std::max({std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)}), 0.5f + 1e-4f);
            }
        }
        if (fresh)
            volleys.push_back(fresh);
    }
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(volleys.size(), 3u);
    for (int n : volleys)
        EXPECT_EQ(n, 3);
}

TEST_F(WeaponRoutines, KatanaVolleyKeepsThrowingAtTheRememberedSpotAfterItsTargetDies) {
    Build(12);
    EnemyComponent* victim = Enemy({1.0f, 0.0f, 4.0f}, 5.0f);
    // Copied while the enemy is alive, since the later throws must go to this spot and not to
    // wherever the object is afterwards.
    glm::vec3 spot = victim->transform().position();
    Frames(1);
    while (Active(6).empty())
        Frames(1);
    // Exactly one blade in flight means the enemy dies between the first and the second throw.
    ASSERT_EQ(Active(6).size(), 1u);
    victim->CheckHpCurrent(100.0f);
    Seconds(0.5);
    std::vector<GameObject*> blades = Active(6);
    ASSERT_EQ(blades.size(), 3u) << "three throws per volley, the last two at a dead target";
    for (GameObject* blade : blades) {
        glm::vec3 heading = glm::normalize(blade->GetComponent<Rigidbody>()->velocity());
        glm::vec3 fromOrigin = glm::normalize(spot + kLift - gun().akShootPosOrigin->transform.position());
        // A cosine above 0.99 allows about 8 degrees, which covers blades thrown from slightly
        // different points.
        EXPECT_GT(glm::dot(heading, fromOrigin), 0.99f);
    }
}

// Each strike costs 10. With the target second of three, the strikes {0, 2, 1} mean losses of 0,
// 20 and 10, although the bolts touch all three enemies: drawing a link and hurting its ends are
// separate matters.
struct ChainCase {
    const char* name;
    std::vector<glm::vec3> enemies;         // in list order
    int target;                             // the nearest, index into enemies
    std::vector<std::pair<int, int>> bolts; // from, to; -1 is the character
    std::vector<int> strikes;
};

TEST_F(WeaponRoutines, ChainLightningLinksTheListInOrder) {
    const std::vector<ChainCase> cases = {
        {"one enemy", {{0, 0, 4}}, 0, {{0, -1}}, {1}},
        {"target second of three", {{-3, 0, 6}, {0, 0, 3}, {3, 0, 6}}, 1, {{1, -1}, {2, 1}, {1, 0}}, {0, 2, 1}},
        {"target first of three", {{0, 0, 3}, {-3, 0, 6}, {3, 0, 6}}, 0, {{0, -1}, {2, 1}, {1, 0}}, {1, 1, 1}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build(0);
        std::vector<EnemyComponent*> enemies;
        for (glm::vec3 at : c.enemies)
            enemies.push_back(Enemy(at));
        Frames(2);
        // Refilled in the order of the case, because the links follow the list and not the
        // distances. This has to happen before gun 16 is equipped, or its first chain could run on
        // another order.
        manager->enemyCanFireList.clear();
        for (EnemyComponent* e : enemies)
            manager->enemyCanFireList.push_back(e->gameObject());
        Frames(2);
        ASSERT_EQ(controller->enemyMinDistance, enemies[c.target]->gameObject());
        gun().CheckGunWeapon(16);
        Frames(2);
        // One chain per interval: 0.225 s is far more than two frames.
        std::multiset<std::pair<glm::vec3, glm::vec3>,
                      bool (*)(const std::pair<glm::vec3, glm::vec3>&, const std::pair<glm::vec3, glm::vec3>&)>
            drawn([](const auto& a, const auto& b) {
                // glm vectors have no ordering of their own. Height is left out of the key, as all
                // ends here lie at the same one.
                auto key = [](const auto& p) { return std::make_tuple(p.first.x, p.first.z, p.second.x, p.second.z); };
                return key(a) < key(b);
            });
        for (GameObject* bolt : Active(pool->listThunderBulletPooled)) {
            auto* t = bolt->GetComponent<BulletThunder>();
            drawn.insert({t->pos1->transform.position(), t->pos2->transform.position()});
        }
        auto at = [&](int i) { return (i < 0 ? player->transform.position() : c.enemies[i]) + kLift; };
        ASSERT_EQ(drawn.size(), c.bolts.size());
        for (auto [from, to] : c.bolts) {
            auto found = drawn.find({at(from), at(to)});
            ASSERT_NE(found, drawn.end()) << "bolt " << from << " -> " << to;
            // Each bolt found is taken out, so one bolt cannot satisfy two expected links.
            drawn.erase(found);
        }
        for (size_t i = 0; i < enemies.size(); ++i)
            EXPECT_FLOAT_EQ(Lost(enemies[i]), 10.0f * static_cast<float>(c.strikes[i])) << "enemy " << i;
    }
}

TEST_F(WeaponRoutines, ShotgunAtAShortIntervalBlastsHalfASecondThenAgainAtTheNextFrame) {
    // Written before Build() so that the gun is set up from this row. A fireRate of 10 becomes an
    // interval of 0.15 s, and 0.15 - 0.2 leaves -0.05 s to wait.
    WriteTable("GunStats", R"([{"id": 4, "damage": 10, "fireRate": 10, "range": 20, "AOE": 0}])");
    Build(4);
    Enemy({0.0f, 0.0f, 2.0f});
    while (!gun().ShortGunRange->activeSelf())
        Frames(1);
    double shownAt = Time::time;
    while (gun().ShortGunRange->activeSelf())
        Frames(1);
    // The blast can only be watched frame by frame, so one and a half frames of error are allowed.
    EXPECT_NEAR(Time::time - shownAt, 0.5, 1.5 / 60.0);
    EXPECT_NEAR(gun().fireRateGun, 0.15f, 1e-6f);
    Frames(1);
    EXPECT_TRUE(gun().ShortGunRange->activeSelf()) << "interval - 0.2 s is negative: the next blast comes at once";
    EXPECT_FLOAT_EQ(gun().ShortGunRange->GetComponent<ShortGun>()->damage, 10.0f);
}

TEST_F(WeaponRoutines, LaserFirstHurtsATenthOfASecondInThenOncePerIntervalOnTheCurrentTarget) {
    Build(2);
    EnemyComponent* first = Enemy({0.0f, 0.0f, 5.0f});
    while (!gun().LaserOriginEfx->activeSelf())
        Frames(1);
    double began = Time::time;
    while (Lost(first) == 0.0f)
        Frames(1);
    EXPECT_NEAR(Time::time - began, 0.1, 1.5 / 60.0);
    EXPECT_TRUE(gun().LaserCollideEfx->activeSelf());
    Seconds(1.0);
    // Hits at 0, 0.225, 0.45, 0.675 and 0.9 s after the first make five, or 50 in all; the
    // tolerance is one hit.
    EXPECT_NEAR(Lost(first), 10.0f * 5.0f, 10.0f) << "about one hit per 0.225 s";

    EnemyComponent* second = Enemy({0.0f, 0.0f, 2.0f});
    Frames(3);
    ASSERT_EQ(controller->enemyMinDistance, second->gameObject());
    // Taken only after the nearer enemy has become the target, so any later loss would come from a
    // beam still hurting the old one.
    float firstLost = Lost(first);
    auto* beam = gun().laserLine->GetComponent<LineRenderer>();
    ASSERT_EQ(beam->points.size(), 2u);
    EXPECT_NEAR(glm::distance(beam->points[1], second->transform().position() + kLift), 0.0f, 1e-4f);
    Seconds(0.5);
    EXPECT_GT(Lost(second), 0.0f);
    EXPECT_EQ(Lost(first), firstLost);

    // With no target left the beam has to fold up: both ends on one point and no collision effect.
    manager->enemyCanFireList.clear();
    second->gameObject()->SetActive(false);
    first->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_FALSE(gun().LaserCollideEfx->activeSelf());
    EXPECT_EQ(beam->points[0], beam->points[1]);
}

TEST_F(WeaponRoutines, SaberHurtsTwiceAndRocketsSpeedUp) {
    Build(13);
    EnemyComponent* close = Enemy({0.0f, 0.0f, 1.5f});
    while (!gun().LightSaberRange->activeSelf())
        Frames(1);
    Frames(10);
    // The saber's own contact hurts; the enemy's reaction to its tag may add the same again.
    EXPECT_GE(Lost(close), 10.0f);
    EXPECT_FLOAT_EQ(gun().LightSaberRange->GetComponent<LightSaber>()->damage, 10.0f);

    gun().CheckGunWeapon(11);
    // The near enemy leaves both the scene and the list, so the rocket gets a longer flight to the
    // one at 7.5 in which its speed can be compared.
    close->gameObject()->SetActive(false);
    manager->enemyCanFireList.clear();
    Enemy({0.0f, 0.0f, 7.5f});
    while (Active(5).empty())
        Frames(1);
    auto* rocket = Active(5)[0]->GetComponent<Rigidbody>();
    Frames(3);
    float early = glm::length(rocket->velocity());
    Frames(30);
    EXPECT_GT(glm::length(rocket->velocity()), early + 1.0f);
}

} // namespace

namespace {

TEST_F(WeaponRoutines, ChainLightningStoppedInItsWaitStartsItsNextChainAfresh) {
    // An equip of another gun, or of the same gun again, while a chain of three waits out its interval.
    for (int between : {1, 16}) {
        SCOPED_TRACE(::testing::Message() << "equip of gun " << between << " in the wait");
        TearDown();
        SetUp();
        Build(0);
        std::vector<EnemyComponent*> enemies = {Enemy({-3, 0, 6}), Enemy({0, 0, 3}), Enemy({3, 0, 6})};
        Frames(2);
        manager->enemyCanFireList.clear();
        for (EnemyComponent* e : enemies)
            manager->enemyCanFireList.push_back(e->gameObject());
        gun().CheckGunWeapon(16);
        Frames(2);
        ASSERT_EQ(gun().enemyAmount, 3);
        gun().CheckGunWeapon(between);
        // Equipping gun 16 again must start the chain anew by itself. Gun 1 first gets two frames,
        // in which the list of positions has to be emptied.
        if (between != 16) {
            Frames(2);
            EXPECT_TRUE(gun().listPosEnemy.empty()) << "the stopped chain leaves nothing behind";
            gun().CheckGunWeapon(16);
        }
        Frames(2);
        EXPECT_EQ(gun().enemyAmount, 3);
        // Positions left over from the stopped chain would make this six instead of three and put
        // old links before the new ones.
        ASSERT_EQ(gun().listPosEnemy.size(), 3u);
        for (size_t i = 0; i < enemies.size(); ++i)
            EXPECT_EQ(gun().listPosEnemy[i], enemies[i]->transform().position()) << "link " << i;
    }
}

} // namespace
