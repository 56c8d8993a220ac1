/*
 * Drives turrets, trap sites with their flame towers, and the drone chest through simulated time,
 * and checks their targeting, pace and stored state. A typical test writes the preferences a
 * defence starts from, has Build assemble it from a room anchor, looks it up by id, then moves
 * enemies or changes the player's state while the harness runs frames. Preferences carry the saved
 * state, so they go in before the build or are followed by an explicit refresh. Timing checks
 * leave a margin, because a defence starts to act some frames after an enemy is placed.
 */
#include "../enemy/EnemyFixture.h"

#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/BasePickups.h"
#include "game/base/CastleDefence.h"
#include "game/base/FlameTower.h"
#include "game/base/TowerManager.h"
#include "game/base/TrapBase.h"
#include "game/player/CharacterAssembly.h"
#include "game/scenes/DefenceBuilder.h"

#include <string>
#include <vector>

namespace {

using namespace fw;
namespace V = Variable;

AnchorSpec Anchor(const char* kind, glm::vec3 at) {
    AnchorSpec a;
    a.kind = kind;
    a.at = at;
    return a;
}

// The enemy world with the shots the turrets fire, a base manager that keeps the
// turret and flame tower lists, and defences built from room anchors.
class Defences : public EnemyWorld {
protected:
    // The pool object is off while its projectile pools are filled and goes on afterwards, so it
    // becomes active with the pools complete. The tower manager exists before any test builds a
    // turret, because a built turret enters itself in the manager's list.
    void SetUp() override {
        EnemyWorld::SetUp();
        pool->gameObject()->SetActive(false);
        FillProjectilePools(*pool);
        pool->gameObject()->SetActive(true);
        towers = scene().CreateObject("TowerManager")->AddComponent<TowerManager>();
        harness.Frames(2);
    }

    // As the scene builder does: the new objects wake once they are complete.
    void Build(const AnchorSpec& a, DefenceIds ids) {
        // The room starts inactive, so nothing under it wakes while BuildDefenceAnchor is still
        // adding parts. The two frames after activation let the new objects start before a test
        // looks at them.
        GameObject* parent = scene().CreateObject("Room", nullptr, false);
        BuildDefenceAnchor(scene(), parent, a, shared, ids);
        parent->SetActive(true);
        harness.Frames(2);
    }
    // DefenceIds holds the turret id first and the trap id second: Turret(2) passes {2, 1},
    // Site(2) passes {1, 2}. The result comes from a lookup by id, not from the build itself, so
    // two live turrets must not share an id.
    CastleDefence* Turret(int id, glm::vec3 at = glm::vec3(0.0f)) {
        Build(Anchor("TurretSite", at), {id, 1});
        return CastleDefence::WithId(id);
    }
    TrapBase* Site(int id, glm::vec3 at = glm::vec3(0.0f)) {
        Build(Anchor("TrapSite", at), {1, id});
        return TrapBase::WithId(id);
    }
    // An enemy that stands still where it is put, with health enough to outlive the shots.
    EnemyComponent* Standing(glm::vec3 at, float hp = 1e6f) { return Spawn(1, at, hp, 0.0f, 0.0f); }

    GamePlaySpec shared;
    TowerManager* towers = nullptr;
};

// A bare named object with a position and no enemy component, which is enough for PickNearest
// because it is handed the list directly.
GameObject* Fake(Scene& s, const std::string& name, glm::vec3 at) {
    GameObject* o = s.CreateObject(name);
    o->transform.SetPosition(at);
    return o;
}

TEST_F(Defences, TheNearestEnemyIsPickedAndATieGoesToTheLastListed) {
    // Distances from the origin are 2 for a and b, 1 for c and 5 for d, so a and b make the tie.
    GameObject* a = Fake(scene(), "a", {2.0f, 0.0f, 0.0f});
    GameObject* b = Fake(scene(), "b", {0.0f, 0.0f, 2.0f});
    GameObject* c = Fake(scene(), "c", {1.0f, 0.0f, 0.0f});
    GameObject* d = Fake(scene(), "d", {5.0f, 0.0f, 0.0f});
    struct Case {
        std::vector<GameObject*> list;
        GameObject* pick;
    } cases[] = {
        {{a, b}, b},    // equal distances: the later arrival
        {{b, a}, a},    // the same the other way round
        {{a, c, b}, c}, // a strictly nearer one wins wherever it stands
        {{c, d}, c},    // the last one is only the starting pick
        {{d}, d},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CastleDefence::PickNearest(k.list, glm::vec3(0.0f)), k.pick);
    EXPECT_EQ(CastleDefence::PickNearest({}, glm::vec3(0.0f)), nullptr);
}

TEST_F(Defences, StatsComeFromTheStoredLevelAndALevelBeyondTheTableReadsAsTheTop) {
    // Row 1 of the tower table: damage 5 7 9 12 16, fire rate 3 4 5 6 8, five levels.
    struct Case {
        // The stored level counts from zero: 2 selects the third column, damage 9 and fire rate 5.
        // A stored 9 lies past the five levels and reads as index 4, the top one.
        int stored;
        // The expected intervals fit 0.3 - 0.015 * fire rate: a rate of 3 gives 0.3 - 0.045 =
        // 0.255 s, and 8 gives 0.3 - 0.12 = 0.18 s.
        float damage, interval;
        bool max;
    } cases[] = {{0, 5.0f, 0.255f, false}, {2, 9.0f, 0.225f, false}, {4, 16.0f, 0.18f, true}, {9, 16.0f, 0.18f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE("stored level " + std::to_string(k.stored));
        PlayerPrefs::SetInt(V::Castle + std::string("1"), 1);
        PlayerPrefs::SetInt(V::LevelTower + std::string("1"), k.stored);
        CastleDefence* t = Turret(1);
        ASSERT_NE(t, nullptr);
        harness.RunSeconds(0.3);
        EXPECT_FLOAT_EQ(t->damage, k.damage);
        EXPECT_NEAR(t->fireRate, k.interval, 1e-6f);
        EXPECT_EQ(t->isMaxLevel, k.max);
        EXPECT_EQ(t->posUpgrade->activeSelf(), !k.max) << "the upgrade spot shows only below the top level";
        // Each pass builds turret 1 again, so the old one is destroyed and a frame is run before
        // the next lookup by that id.
        scene().Destroy(t->gameObject());
        harness.Frame();
    }
    EXPECT_FLOAT_EQ(CastleDefence::IntervalOf(5.0f), 0.225f);
    EXPECT_FLOAT_EQ(CastleDefence::IntervalOf(10.0f), 0.15f);
}

TEST_F(Defences, AnUnbuiltTurretSeesNobodyAndABuiltOneFiresOncePerInterval) {
    // No Castle1 value has been stored, so the turret comes up unbuilt and shows its build spot.
    CastleDefence* t = Turret(1);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isBuild);
    EXPECT_TRUE(t->PosBuilder->activeSelf());
    Standing({3.0f, 0.0f, 0.0f});
    harness.RunSeconds(1.0);
    EXPECT_TRUE(t->enemyCanFireList.empty());
    EXPECT_EQ(t->shots, 0);

    // Building in play does three things at once: it stores the purchase, hides the build spot and
    // enters the turret in the manager's list.
    t->CheckState(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Castle1", 0), 1);
    EXPECT_FALSE(t->PosBuilder->activeSelf());
    EXPECT_EQ(towers->lisCastleDefence, std::vector<CastleDefence*>{t});
    harness.RunSeconds(0.1);
    ASSERT_EQ(t->enemyCanFireList.size(), 1u);
    // Shots may already have been fired during the first 0.1 s, so the count is a difference from
    // here on. The tolerance of one absorbs where the window falls within an interval.
    int before = t->shots;
    harness.RunSeconds(2.55);
    // 0.255 s at level 0: ten more intervals, each with its shot.
    EXPECT_NEAR(t->shots - before, 10, 1);
    PlayerPrefs::SetInt("LevelTower_1", 2);
    // A level stored while the turret stands takes effect through UpdateStats, without a rebuild.
    t->UpdateStats();
    ASSERT_FLOAT_EQ(t->fireRate, 0.225f);
    // The window opens two frames after the list is emptied, which keeps shots at the old pace out
    // of the count. It is 2.25 s long, ten intervals of 0.225 s.
    t->enemyCanFireList.clear();
    harness.Frames(2);
    before = t->shots;
    harness.RunSeconds(2.25);
    EXPECT_NEAR(t->shots - before, 10, 1) << "a table fire rate of 5 fires every 0.225 s";
}

TEST_F(Defences, AFlickeringTargetNeverSpeedsTheTurretUp) {
    PlayerPrefs::SetInt("Castle1", 1);
    CastleDefence* t = Turret(1);
    EnemyComponent* e = Standing({3.0f, 0.0f, 0.0f});
    harness.RunSeconds(0.2);
    ASSERT_FALSE(t->enemyCanFireList.empty());
    int start = t->shots;
    // The target leaves and comes back every few frames, well inside one interval.
    int frames = 0;
    // canShoot is true while the turret has no target engaged and false once it is firing at one,
    // so it tells when a move has been noticed. The wait is capped at ten frames, and a turret
    // that never notices fails the assertion instead of hanging the test.
    for (int i = 0; i < 30; ++i) {
        e->transform().SetPosition({30.0f, 0.0f, 0.0f});
        for (int k = 0; k < 10 && !t->canShoot; ++k, ++frames)
            harness.Frame();
        ASSERT_TRUE(t->canShoot) << "the turret has seen its target go";
        e->transform().SetPosition({3.0f, 0.0f, 0.0f});
        for (int k = 0; k < 10 && t->canShoot; ++k, ++frames)
            harness.Frame();
        ASSERT_FALSE(t->canShoot) << "and come back";
    }
    double seconds = frames / 60.0;
    // The limit is the number of whole intervals in the elapsed time plus one opening shot. For
    // example, 120 frames are 2 s, which at 0.255 s allows 7 + 1 = 8 shots, whereas a shot at each
    // of the 30 returns would go far beyond it.
    EXPECT_LE(t->shots - start, static_cast<int>(seconds / t->fireRate) + 1);
}

TEST_F(Defences, ADeadPlayerStopsTheTurretUntilTheRevive) {
    PlayerPrefs::SetInt("Castle1", 1);
    CastleDefence* t = Turret(1);
    Standing({3.0f, 0.0f, 0.0f});
    harness.RunSeconds(0.5);
    ASSERT_GT(t->shots, 0);
    playerDead = true;
    // A short settling time lets a shot already under way finish before the count is frozen.
    harness.RunSeconds(0.1);
    int stopped = t->shots;
    harness.RunSeconds(1.0);
    EXPECT_EQ(t->shots, stopped);
    EXPECT_TRUE(t->canShoot);
    playerDead = false;
    harness.RunSeconds(1.0);
    // At level 0 a second holds 1 / 0.255 = 3.9 intervals, hence at least three more shots.
    EXPECT_GE(t->shots, stopped + 3);
}

TEST_F(Defences, AnEnemyLeavingOrDyingIsDroppedAtOnce) {
    PlayerPrefs::SetInt("Castle1", 1);
    CastleDefence* t = Turret(1);
    PlayerPrefs::SetInt("Trap1", 1);
    TrapBase* site = Site(1, {1.0f, 0.0f, 0.0f});
    FlameTower* flame = site->flameTower->GetComponent<FlameTower>();
    EnemyComponent* leaving = Standing({2.0f, 0.0f, 0.0f});
    // Ten health points, so that the single hit of 10 below kills it, while the other enemy
    // outlives the test.
    EnemyComponent* dying = Standing({2.0f, 0.0f, 1.0f}, 10.0f);
    harness.RunSeconds(0.2);
    ASSERT_EQ(t->enemyCanFireList.size(), 2u);
    ASSERT_EQ(flame->enemyCanFireList.size(), 2u);

    leaving->transform().SetPosition({30.0f, 0.0f, 0.0f});
    // One physics step and no frame: the exit itself must take the enemy off the list, without
    // waiting for the turret's next update.
    harness.PhysicsStep();
    EXPECT_EQ(t->enemyCanFireList, std::vector<GameObject*>{dying->gameObject()});

    ASSERT_EQ(t->Target, dying->gameObject());
    // No frame runs after the hit, so the death has to clear both lists and both targets within
    // this call.
    dying->CheckHpCurrent(10.0f);
    EXPECT_TRUE(t->enemyCanFireList.empty());
    EXPECT_TRUE(flame->enemyCanFireList.empty());
    EXPECT_EQ(t->Target, nullptr) << "a dead enemy is no target, not even until the next pick";
    EXPECT_EQ(flame->Target, nullptr);
}

TEST_F(Defences, TrapSitesShowTheirStoredDefenceAndIgnoreAStoreThatIsNone) {
    struct Case {
        int stored;
        bool spot, flame, spikes;
        int state;
    } cases[] = {{0, true, false, false, 0}, {1, false, true, false, 1}, {2, false, false, true, 2},
                 {7, true, false, false, 0}, {-1, true, false, false, 0}};
    // A new id per case keeps the stored values apart. Id 3 ends up with the spikes, which the
    // last check relies on.
    int id = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE("stored " + std::to_string(k.stored));
        PlayerPrefs::SetInt("Trap" + std::to_string(id), k.stored);
        TrapBase* site = Site(id);
        EXPECT_EQ(site->PosBuilder->activeSelf(), k.spot);
        EXPECT_EQ(site->flameTower->activeSelf(), k.flame);
        EXPECT_EQ(site->trap->activeSelf(), k.spikes);
        EXPECT_EQ(site->state, k.state);
        ++id;
    }
    // A site holds its defence for good; a bad kind changes nothing.
    TrapBase* site = TrapBase::WithId(3);
    // Kind 5 is neither the flame tower (1) nor the spikes (2), so both the state and the stored
    // value must stay at 2.
    site->CheckState(5);
    EXPECT_EQ(site->state, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Trap3", 0), 2);
}

TEST_F(Defences, TheFlameTowerBurnsThreeSecondsAndRestsTwoAndAHalf) {
    PlayerPrefs::SetInt("Trap1", 1);
    FlameTower* flame = Site(1)->flameTower->GetComponent<FlameTower>();
    EnemyComponent* e = Standing({0.0f, 0.0f, 2.0f});
    harness.RunSeconds(0.1);
    ASSERT_TRUE(flame->burning());
    float hp = e->hpCurent;
    // The samples fall 2.9, 3.2, 5.5 and 5.9 s after the enemy was placed. The one at 5.5 s still
    // finds the flame out, because the cycle began slightly after the placing.
    harness.RunSeconds(2.8);
    EXPECT_TRUE(flame->burning());
    EXPECT_LT(e->hpCurent, hp) << "the flame hurts what stands in it";
    harness.RunSeconds(0.3);
    EXPECT_FALSE(flame->burning());
    harness.RunSeconds(2.3);
    EXPECT_FALSE(flame->burning());
    harness.RunSeconds(0.4);
    EXPECT_TRUE(flame->burning());
    // The target regained within a rest keeps one cycle, not a second one beside it.
    flame->enemyCanFireList.clear();
    harness.Frames(3);
    flame->enemyCanFireList.push_back(e->gameObject());
    // This is past the 3 s burn but short of the 5.5 s at which a single cycle would light the
    // flame again.
    harness.RunSeconds(3.2);
    EXPECT_FALSE(flame->burning());
}

// A target lost and regained mid-burn starts one new cycle; a cycle still waiting beside it
// would put the flame out early and light it again out of step.
TEST_F(Defences, ATargetRegainedMidBurnRestartsTheCycleOnce) {
    PlayerPrefs::SetInt("Trap1", 1);
    FlameTower* flame = Site(1)->flameTower->GetComponent<FlameTower>();
    EnemyComponent* e = Standing({0.0f, 0.0f, 2.0f});
    harness.RunSeconds(0.1);
    ASSERT_TRUE(flame->burning());
    harness.RunSeconds(1.0);
    e->transform().SetPosition({40.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10 && !flame->canShoot; ++i)
        harness.Frame();
    ASSERT_TRUE(flame->canShoot) << "the tower has seen its target go";
    e->transform().SetPosition({0.0f, 0.0f, 2.0f});
    for (int i = 0; i < 10 && flame->canShoot; ++i)
        harness.Frame();
    ASSERT_FALSE(flame->canShoot) << "and come back";
    // From here on the new cycle alone: 3 s of flame, 2.5 s of rest, flame again.
    struct Check {
        // Measured from the target's return. The first cycle had burned for at least a second by
        // then, so a leftover of it would put the flame out within 2 s, and the sample at 2.2 s
        // would show that.
        double at;
        bool burning;
    } checks[] = {{2.2, true}, {2.9, true}, {3.1, false}, {5.4, false}, {5.6, true}};
    double now = 0.0;
    for (const Check& c : checks) {
        // RunSeconds takes a duration, so the absolute times are turned into steps: 2.2, then 0.7,
        // 0.2, 2.3 and 0.2 s.
        harness.RunSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(flame->burning(), c.burning) << c.at << " s after the target came back";
    }
}

TEST_F(Defences, TheChestHandsOutTheDroneOnce) {
    int added = 0;
    // Replaces the real hand-out with a counter that also stores the drone as added. It holds the
    // counter by reference, so it must not be called after this test returns.
    GameSeams::Get().addDrone = [&] {
        ++added;
        PlayerPrefs::SetInt(V::IsAddDrone, 1);
    };
    Build(Anchor("DroneChest", {0.0f, 0.0f, 5.0f}), {});
    harness.RunSeconds(0.6);
    auto* chest = ChestUnlockDrone::ins;
    ASSERT_NE(chest, nullptr);
    EXPECT_NEAR(chest->transform().position().y, 0.0f, 1e-4f) << "it has dropped to the ground";
    EXPECT_TRUE(chest->EfxCollideGround->activeSelf());
    GameSeams::Get().unlockDrone(chest->gameObject());
    // The second call stands for a repeated unlock; neither the counter nor the chest's opened
    // count may move past 1.
    GameSeams::Get().unlockDrone(chest->gameObject());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(chest->opened, 1);
}

} // namespace
