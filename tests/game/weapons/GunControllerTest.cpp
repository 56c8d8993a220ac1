/*
 * Drives the assembled character through whole engagements, frame by frame, and checks what the
 * equipped gun does: its rhythm and damage, its choice of target, the flame, granted guns, trials,
 * the bomb and ids that cannot fire. A test that needs other levels or tables stores them before
 * Build, which creates the character and lets it read them; enemies are placed afterwards and
 * frames are run. Results are read from enemy health, active pooled projectiles, the controller's
 * fields and the saved preferences.
 */
#include "engine/core/Inspect.h"
#include "game/services/AdsDontDestroy.h"
#include "game/projectile/FireRange.h"
#include "game/weapons/WeaponFixture.h"

#include <algorithm>
#include <optional>

using namespace fw;

namespace {

using GunEngagement = WeaponWorld;

// Game time of every frame in which the enemy lost health, over `seconds`.
std::vector<double> HitTimes(EnemyComponent* enemy, double seconds) {
    std::vector<double> times;
    float before = enemy->hpCurent;
    double end = Time::time + seconds;
    while (Time::time < end) {
        Engine::Tick(1.0 / 60.0);
        // Health is compared once per tick, so two hits landing in the same tick give one entry.
        // The tests that expect damage times hits.size() rely on hits falling in different ticks,
        // as they do for a gun firing every 0.225 s, or 13.5 frames.
        if (enemy->hpCurent < before)
            times.push_back(Time::time);
        before = enemy->hpCurent;
    }
    return times;
}

TEST_F(GunEngagement, RifleFiresAtTheNearestVisibleEnemyEveryInterval) {
    Build(1);
    EnemyComponent* near = Enemy({0.0f, 0.0f, 4.0f});
    EnemyComponent* far = Enemy({0.0f, 0.0f, 7.0f});
    auto hits = HitTimes(near, 2.0);
    // Two seconds hold just under nine intervals of 0.225 s; asking for six leaves time for aiming
    // and for the first bullet's flight.
    ASSERT_GE(hits.size(), 6u);
    EXPECT_EQ(controller->enemyMinDistance, near->gameObject());
    EXPECT_EQ(Lost(far), 0.0f);
    EXPECT_FLOAT_EQ(Lost(near), 10.0f * static_cast<float>(hits.size()));
    // The gap between the first two hits is left out. Hits are seen only at whole frames, so 13.5
    // frames show up as 13 or 14, 0.217 or 0.233 s, both within the tolerance.
    for (size_t i = 2; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i] - hits[i - 1], 0.225, 0.03);
}

struct IntervalCase {
    float fireRate;
    int level;
    float skinBonus;
    float interval;
};

TEST_F(GunEngagement, FireIntervalComesFromRowLevelAndSkin) {
    for (IntervalCase c : {IntervalCase{5, 1, 0, 0.225f}, IntervalCase{5, 3, 0, 0.195f}, IntervalCase{10, 1, 0, 0.15f},
                           IntervalCase{4, 2, 1.5f, 0.2025f}}) {
        SCOPED_TRACE(::testing::Message() << "fireRate " << c.fireRate << " level " << c.level);
        // Each case needs a new engine, preference store and set of tables. SetUp writes the
        // default GunStats, so the case's own row and level must come after it and before Build.
        TearDown();
        SetUp();
        std::string row = R"([{"id": 1, "damage": 10, "fireRate": )";
        row += std::to_string(c.fireRate);
        row += R"(, "range": 20, "AOE": 0}])";
        WriteTable("GunStats", row);
        PlayerPrefs::SetInt(Variable::LevelFireRateCurrent, c.level);
        Build(1);
        // gun() refers to this case's controller only once Build has run, so the bonus cannot be
        // set earlier.
        gun().fireRateAdd = c.skinBonus;
        Enemy({0.0f, 0.0f, 4.0f});
        Frames(10);
        EXPECT_FALSE(gun().canShoot);
        EXPECT_NEAR(gun().fireRateGun, c.interval, 1e-5f);
    }
}

TEST_F(GunEngagement, DamageAddsGunRowLevelAndSkinBonus) {
    PlayerPrefs::SetInt(Variable::LevelDamageCurrent, 4);
    Build(1);
    gun().damageAdd = 2.0f;
    EnemyComponent* enemy = Enemy({0.0f, 0.0f, 4.0f});
    auto hits = HitTimes(enemy, 1.0);
    ASSERT_FALSE(hits.empty());
    // The row gives 10, level 4 adds 3 because level 1 adds nothing, and the skin adds 2: 15 a
    // hit.
    EXPECT_FLOAT_EQ(Lost(enemy), 15.0f * static_cast<float>(hits.size()));
}

TEST_F(GunEngagement, FlameHurtsByOneWhateverRowAndLevels) {
    PlayerPrefs::SetInt(Variable::LevelDamageCurrent, 4);
    Build(10);
    gun().damageAdd = 2.0f;
    Enemy({0.0f, 0.0f, 2.0f});
    Frames(10);
    auto* flame = gun().rangeFire->GetComponent<FireRange>();
    ASSERT_TRUE(gun().rangeFire->activeInHierarchy());
    // The same level and bonus bring a bullet to 15, yet the flame carries 1; only its rate
    // follows the gun's interval.
    EXPECT_EQ(flame->damage, 1.0f);
    EXPECT_NEAR(flame->fireRate, gun().fireRateGun, 1e-6f);
    EXPECT_TRUE(gun().ThrowerTank->activeSelf());
}

// Before each physics step: whether the flame burns in it, and the enemy's health going in.
class FlameStepLog : public Component {
public:
    // Both objects belong to the scene and must be set before the next physics step, since
    // FixedUpdate reads through them.
    const FireRange* flame = nullptr;
    const EnemyComponent* enemy = nullptr;
    std::vector<std::pair<bool, float>> steps;
    void FixedUpdate() override { steps.emplace_back(flame->isOn, enemy->hpCurent); }
};

TEST_F(GunEngagement, AnEnemyInTheFlameLosesOnePointOnEveryStepItBurns) {
    Build(10);
    EnemyComponent* enemy = Enemy({0.0f, 0.0f, 2.0f});
    auto* log = scene().CreateObject("FlameStepLog")->AddComponent<FlameStepLog>();
    log->flame = gun().rangeFire->GetComponent<FireRange>();
    log->enemy = enemy;
    Seconds(2.0);
    // From the first burn on, for the contact to have begun.
    size_t first = 0;
    // Stops at the step in which health first drops. If it never drops, first ends on the last
    // entry, the loop below does not run and the count of burning steps fails the test.
    while (first + 1 < log->steps.size() && log->steps[first + 1].second == log->steps[first].second)
        ++first;
    int burning = 0;
    for (size_t i = first; i + 1 < log->steps.size(); ++i) {
        // The loss in step i is the drop from entry i to entry i + 1, which is why the last entry
        // is not judged.
        float lost = log->steps[i].second - log->steps[i + 1].second;
        EXPECT_EQ(lost, log->steps[i].first ? 1.0f : 0.0f) << "step " << i;
        burning += log->steps[i].first;
    }
    // Two seconds hold about six pulses, or 30 burning steps; 20 allows for the time before the
    // first contact.
    EXPECT_GE(burning, 20) << "five steps per pulse, a pulse every 0.325 s";
}

TEST_F(GunEngagement, AGunGrantEquipsTheGunAndStoresItsOwnership) {
    Build(3);
    Enemy({0.0f, 0.0f, 4.0f});
    Frames(10);
    AdsDontDestroy::Grant("gun", 7.0f);
    Frames(10);
    EXPECT_EQ(gun().indexOfGun, 7);
    // Gun ids start at 1 and listGun at 0, so gun 7 is entry 6.
    EXPECT_TRUE(gun().listGun[6]->activeSelf()) << "the gatling in hand";
    EXPECT_FALSE(gun().listGun[2]->activeSelf());
    EXPECT_FALSE(Active(11).empty()) << "and firing";
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 7);
    // The gun now in hand is stored as 0 and the one it replaced as 1; the default of -1 would
    // show a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::GunId + std::string("7"), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::GunId + std::string("3"), -1), 1);
}

TEST_F(GunEngagement, EnemiesBehindWallsAreTargetedButNotShot) {
    Build(1);
    // The wall spans x from -4 to 4 and z from 1.8 to 2.2, so it covers the line to both enemies.
    Wall({0.0f, 1.0f, 2.0f}, {8.0f, 3.0f, 0.4f});
    EnemyComponent* a = Enemy({-1.0f, 0.0f, 4.0f});
    EnemyComponent* b = Enemy({1.0f, 0.0f, 5.0f});
    // 1.5 s, time for six shots if the wall did not stop the gun from firing.
    Frames(90);
    EXPECT_NE(controller->enemyMinDistance, nullptr) << "a target is still chosen";
    EXPECT_TRUE(gun().canShoot);
    EXPECT_TRUE(Active(0).empty());
    EXPECT_EQ(Lost(a) + Lost(b), 0.0f);
}

TEST_F(GunEngagement, LosingTheTargetForOneFrameCostsTheRoutinesTestAndOneInterval) {
    Build(1);
    EnemyComponent* enemy = Enemy({0.0f, 0.0f, 4.0f});
    auto steady = HitTimes(enemy, 1.0);
    ASSERT_GE(steady.size(), 3u);
    // Lose the target right after a shot has gone out.
    float before = enemy->hpCurent;
    // Active also counts copies showing a hit, so a frame that has just cost health is passed over
    // as well.
    while (Active(0).empty() || enemy->hpCurent < before) {
        before = enemy->hpCurent;
        Frames(1);
    }
    // One frame with the character dead is enough to drop the target and set canShoot again,
    // though the firing routine is still waiting out its interval.
    manager->isDie = true;
    Frames(1);
    EXPECT_TRUE(gun().canShoot);
    manager->isDie = false;
    auto after = HitTimes(enemy, 1.5);
    ASSERT_GE(after.size(), 3u);
    // The shot in flight lands; the routine notices the loss at its next test, then one interval of cool-down.
    EXPECT_NEAR(after[1] - after[0], 2 * 0.225, 0.05);
    // The loss costs one extra interval only: the gap before this one is about 0.45 s, and this
    // one is back to 0.225 s.
    EXPECT_NEAR(after[2] - after[1], 0.225, 0.03);
}

TEST_F(GunEngagement, TrialOfTheReaperOverTheLavaGunEndsWhenTheStageIsWon) {
    PlayerPrefs::SetInt(Variable::IdGunCurrent, 3);
    Build(3);
    EXPECT_TRUE(gun().listGun[2]->activeSelf());
    Enemy({0.0f, 0.0f, 3.0f});
    gun().TryGun(15);
    Frames(20);
    EXPECT_EQ(gun().indexOfGun, 15);
    EXPECT_TRUE(gun().listGun[14]->activeSelf());
    EXPECT_FALSE(gun().listGun[2]->activeSelf());
    EXPECT_FALSE(Active(pool->listReaperBulletPolled).empty());
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 3);
    // IdGunTry holds the gun to return to, not the one on trial, and is -1 when no trial runs.
    // IdGunCurrent keeps the player's own gun throughout.
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunTry), 3);

    ASSERT_TRUE(GameSeams::Get().expiredTryGun);
    GameSeams::Get().expiredTryGun();
    Frames(2);
    EXPECT_EQ(gun().indexOfGun, 3);
    EXPECT_TRUE(gun().listGun[2]->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunTry), -1);
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 3);
    GameSeams::Get().expiredTryGun();
    EXPECT_EQ(gun().indexOfGun, 3) << "no trial runs: nothing happens";
}

TEST_F(GunEngagement, ATrialEndsWithItsSceneAndLeavesTheNextEquipAndWinAlone) {
    Build(3);
    Enemy({0.0f, 0.0f, 3.0f});
    gun().TryGun(15);
    Frames(20);
    ASSERT_EQ(gun().indexOfGun, 15);
    // The preference store outlives the reload, so the trial's IdGunTry of 3 is still there when
    // the new character starts and has to be cleared by it.
    Reload();
    EXPECT_EQ(gun().indexOfGun, 3) << "the scene starts with the player's own gun";
    EXPECT_TRUE(gun().listGun[2]->activeSelf());
    EXPECT_FALSE(gun().listGun[14]->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunTry), -1);
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

    gun().CheckGunWeapon(5);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 5) << "the equip is stored";
    ASSERT_TRUE(GameSeams::Get().expiredTryGun);
    // If the old trial were still recorded, this call would have gun 3 to put back over the newly
    // equipped 5.
    GameSeams::Get().expiredTryGun();
    Frames(2);
    EXPECT_EQ(gun().indexOfGun, 5) << "the next win takes nothing back";
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 5);
}

TEST_F(GunEngagement, AHeldBombWaitsForAVisibleTargetAndIsThrownOnce) {
    Build(1);
    gun().isEquipBomb = true;
    Frames(60);
    EXPECT_TRUE(gun().isEquipBomb);
    EXPECT_TRUE(Active(12).empty());
    EnemyComponent* enemy = Enemy({0.0f, 0.0f, 4.0f});
    Frames(5);
    EXPECT_FALSE(gun().isEquipBomb);
    EXPECT_EQ(Active(12).size(), 1u);
    Seconds(1.5);
    // The rifle alone could land about eight hits of 10 in this time, so 100 cannot be reached
    // without the bomb.
    EXPECT_GE(Lost(enemy), 100.0f) << "the bomb's own hit";
    EXPECT_TRUE(Active(12).empty());
}

TEST_F(GunEngagement, AGunWithoutARowOrOutsideTheSetHoldsFireQuietly) {
    // Ids 0 and 21 lie outside the twenty guns, and 21 stays silent even though it has a row. Gun
    // 7 is in the set and has a model, but no row.
    for (int id : {0, 21, 7}) {
        SCOPED_TRACE(id);
        TearDown();
        SetUp();
        WriteTable("GunStats", R"([{"id": 1, "damage": 10, "fireRate": 5, "range": 20, "AOE": 0},
                                   {"id": 21, "damage": 10, "fireRate": 5, "range": 20, "AOE": 0}])");
        Build(id);
        EnemyComponent* enemy = Enemy({0.0f, 0.0f, 3.0f});
        Seconds(1.0);
        EXPECT_EQ(Lost(enemy), 0.0f);
        if (id < 1 || id > 20) {
            for (GameObject* model : gun().listGun)
                EXPECT_FALSE(model->activeSelf()) << "no model for that id";
        }
        gun().CheckGunWeapon(id);
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), id) << "the stored choice is left alone";
        gun().CheckGunWeapon(1);
        Seconds(1.0);
        EXPECT_GT(Lost(enemy), 0.0f) << "a real gun fires again";
        EXPECT_EQ(PlayerPrefs::GetInt(Variable::IdGunCurrent), 1);
    }
}

TEST_F(GunEngagement, ScenarioFieldsReadTheWeaponSet) {
    Build(9);
    Enemy({0.0f, 0.0f, 4.0f});
    Enemy({2.0f, 0.0f, 4.0f});
    Frames(10);
    EXPECT_EQ(Inspect::ReadField("GunController.indexOfGun"), 9);
    EXPECT_EQ(Inspect::ReadField("GunController.canShoot"), false);
    // The enemies stand 4 m and about 4.5 m away, both within the 8 m reach.
    EXPECT_EQ(Inspect::ReadField("GunController.enemiesInRange"), 2);
    EXPECT_NEAR(Inspect::ReadField("GunController.fireRateGun")->get<float>(), 0.225f, 1e-5f);
}

} // namespace
