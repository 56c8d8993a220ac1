// The allied gunner and the drone in the GamePlay scene of a throwaway save.
#include "../stage/GamePlayFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Inspect.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/ally/AIGunController.h"
#include "game/ally/AIManager.h"
#include "game/ally/AIMove.h"
#include "game/ally/AISkinManager.h"
#include "game/ally/BotManager.h"
#include "game/ally/Drone.h"
#include "game/base/BasePickups.h"
#include "game/data/Layers.h"
#include "game/data/ObjectPool.h"
#include "game/data/Tables.h"
#include "game/enemy/BulletEnemy.h"
#include "game/enemy/EnemyComponent.h"
#include "game/player/GunController.h"
#include "game/player/PlayerManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;

class AllyTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        // Counts the requests to show the hire button. It is set after the base fixture is ready
        // and replaces whatever hook was there.
        fw::GameSeams::Get().showAddAIBtn = [this] { ++hireButtons; };
    }

    // The keys are written before Play because the loading scene reads them. IsAddAI is 1 while a
    // hire runs, TimeAI counts the stages won during it, and IsAddDrone is 1 once the drone has
    // been gained.
    void Start(int stage, int isAddAI = 0, int timeAI = 0, int isAddDrone = 0) {
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, stage);
        PlayerPrefs::SetInt(V::IsAddAI, isAddAI);
        PlayerPrefs::SetInt(V::TimeAI, timeAI);
        PlayerPrefs::SetInt(V::IsAddDrone, isAddDrone);
        Play();
    }

    // These accessors follow BotManager::ins without a check, so they hold only after Start has
    // loaded a stage, and not in the mode scenes, where ins is null.
    fw::BotManager& bots() { return *fw::BotManager::ins; }
    fw::AIManager& ally() { return *bots()._aiManager; }
    fw::AIGunController& allyGun() { return *ally()._aiGunController; }
    fw::DroneController& drone() { return *bots()._droneController; }
    fw::GameObject* player() { return fw::GameManager::ins->Player; }
    bool AllyShown() { return bots().AI->activeSelf(); }

    // Wins without a fight: the spawner is told that one enemy is left and its own check then ends
    // the stage. The hire count and the stage number move on as they would after a played stage.
    void WinStage() {
        spawner().AmountEnemy = 1;
        spawner().CheckEnemyCount();
        harness->Frames(3);
    }

    // An enemy stand-in as the pool makes them: tagged, on the enemy layer, a capsule trigger.
    fw::EnemyComponent* Enemy(glm::vec3 at, float hp = 100000.0f) {
        fw::GameObject* e = fw::SceneManager::GetActiveScene().CreateObject("TestEnemy");
        e->tag = V::TagEnemy;
        e->layer = fw::Layers::Enemy;
        e->transform.SetPosition(at);
        auto* body = e->AddComponent<fw::Rigidbody>();
        body->useGravity = false;
        // Kinematic and free of gravity, so the enemy stays exactly where a test puts it.
        body->isKinematic = true;
        auto* volume = e->AddComponent<fw::CapsuleCollider>();
        volume->isTrigger = true;
        volume->radius = 0.4f;
        volume->height = 1.8f;
        // A capsule 1.8 high centred at 0.9 stands with its lower end at the object's position.
        volume->center = {0.0f, 0.9f, 0.0f};
        auto* enemy = e->AddComponent<fw::EnemyComponent>();
        // The large default keeps the enemy alive through long fire, and the loss can be read as
        // hp less hpCurent.
        enemy->hp = hp;
        enemy->hpCurent = hp;
        return enemy;
    }

    // The pooled shots of a kind that became active during `frames` frames.
    int ShotsDuring(int kind, int frames) {
        // Taken by reference, so shots that the pool adds while the frames run are seen too.
        auto& list = fw::ObjectPool::ins->pooledObjectsListLists[kind].pooledObjectsList;
        std::set<fw::GameObject*> was;
        for (fw::GameObject* o : list)
            if (o->activeSelf()) was.insert(o);
        int fired = 0;
        for (int i = 0; i < frames; ++i) {
            harness->Frame();
            std::set<fw::GameObject*> now;
            for (fw::GameObject* o : list)
                if (o->activeSelf()) now.insert(o);
            // A shot counts in the frame where it turns active, so one that keeps flying counts
            // once and those already flying at the start do not count. A shot that goes off and is
            // fired again counts twice, provided that a frame ended with it off in between.
            for (fw::GameObject* o : now)
                if (!was.count(o)) ++fired;
            was = now;
        }
        return fired;
    }

    int hireButtons = 0;
};

// One stored state at a stage start, then what is expected two frames later: whether the ally is
// shown, both keys, and the total of hire button requests.
struct HireCase {
    int stage, isAddAI, timeAI;
    bool shown;
    int isAddAIAfter, timeAIAfter, buttons;
};

TEST_F(AllyTest, AStageStartBringsARunningHireBackFromStageSevenAndReopensAHireThatHadEnded) {
    // A hire lasts two won stages, so a TimeAI of 0 or 1 is still running and 2 is over. The last
    // row therefore expects both keys cleared and the button offered again.
    const HireCase cases[] = {
        {6, 1, 0, false, 1, 0, 0}, // stage 6 keeps the hire stored but brings nobody
        {7, 1, 0, true, 1, 0, 0},  {10, 1, 1, true, 1, 1, 0}, {11, 0, 0, false, 0, 0, 0},
        // Stopped between the count and the reset: an ended hire, not one locked in for good.
        {9, 1, 2, false, 0, 0, 1},
    };
    for (const HireCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " IsAddAI " + std::to_string(c.isAddAI) + " TimeAI " +
                     std::to_string(c.timeAI));
        // Each row gets a new save and scene by running the fixture's own steps by hand. They do
        // not clear hireButtons, which is why the one row that adds a request stands last.
        TearDown();
        SetUp();
        Start(c.stage, c.isAddAI, c.timeAI);
        harness->Frames(2);
        EXPECT_EQ(AllyShown(), c.shown);
        EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddAI), c.isAddAIAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(V::TimeAI), c.timeAIAfter);
        EXPECT_EQ(hireButtons, c.buttons);
    }
}

TEST_F(AllyTest, AHireFromStageNineLastsTwoWonStagesAndALostStageDoesNotCount) {
    Start(9);
    PlayerPrefs::SetInt(V::IsAddAI, 1);
    PlayerPrefs::SetInt(V::TimeAI, 0);
    bots().AddAI();
    harness->Frames(2);
    ASSERT_TRUE(AllyShown());
    // The first win takes the count from 0 to 1. The win on stage 10 would make it 2, which ends
    // the hire and sets both keys back to 0.
    WinStage();
    EXPECT_EQ(PlayerPrefs::GetInt(V::TimeAI), 1);
    EXPECT_TRUE(AllyShown());

    // Stage 10, lost and replayed: the scene loads again and the ally is back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Play();
        harness->Frames(2);
        ASSERT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 10);
        EXPECT_TRUE(AllyShown()) << "attempt " << attempt;
    }
    WinStage();
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddAI), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::TimeAI), 0);
    EXPECT_EQ(hireButtons, 1);
    EXPECT_FALSE(ally().Model->activeSelf()) << "the figure goes at once";
    // The ally's object outlasts its figure by a short delay, which is over within 0.4 s.
    harness->RunSeconds(0.4);
    EXPECT_FALSE(AllyShown());

    Play();
    harness->Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 11);
    EXPECT_FALSE(AllyShown());
}

TEST_F(AllyTest, TheStageThatEndsAHireSavesItsCountAndTheResetTogether) {
    Start(10, 1, 1);
    harness->Frames(2);
    ASSERT_TRUE(AllyShown());
    // What each save writes: a stop between two of them must never find a finished hire stored as running.
    std::vector<std::pair<int, int>> written;
    // The listener is called around each save, and at Writing the keys hold what is about to be
    // stored.
    fw::PlayerPrefs::Store().SetListener([&written](fw::PrefStore::SaveEvent event) {
        if (event == fw::PrefStore::SaveEvent::Writing)
            written.emplace_back(PlayerPrefs::GetInt(V::IsAddAI), PlayerPrefs::GetInt(V::TimeAI));
    });
    bots().CheckTimeAI();
    // The listener holds a reference to a local vector, so it has to go before the test returns.
    fw::PlayerPrefs::Store().SetListener(nullptr);
    // Exactly one save, with both keys cleared. A save of 1 and 2 in between would be the
    // half-finished state that a stage start has to repair.
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(hireButtons, 1);
}

TEST_F(AllyTest, ThreePointsSurviveTwoTouchesThreeSecondsApartAndLeaveAtTheThird) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    ASSERT_EQ(ally().hp, 3.0f);
    auto& hurt = fw::GameSeams::Get().hurtAIBot;
    ASSERT_TRUE(hurt);
    // Set by hand so that the check for 0 after the death proves that dying clears the key.
    PlayerPrefs::SetInt(V::IsAddAI, 1);
    hurt(bots().AI);
    hurt(bots().AI); // inside the two seconds: dropped
    EXPECT_EQ(ally().hpCurrent, 2.0f);
    // Three seconds outlast the two-second pause after a hit, so the next contact counts.
    harness->RunSeconds(3.0);
    // A body contact: an enemy walking into the ally.
    Enemy(bots().AI->transform.position());
    // The contact comes from the physics, so it needs a few frames, unlike the direct calls to the
    // hook.
    harness->Frames(3);
    EXPECT_EQ(ally().hpCurrent, 1.0f);
    EXPECT_FALSE(ally().isDie);
    harness->RunSeconds(3.0);
    hurt(bots().AI);
    EXPECT_TRUE(ally().isDie);
    EXPECT_EQ(ally().hpCurrent, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddAI), 0);
    EXPECT_FALSE(ally().Model->activeSelf());
    EXPECT_TRUE(AllyShown()) << "the object stays for its leave";
    harness->RunSeconds(0.4);
    EXPECT_FALSE(AllyShown());
    hurt(bots().AI); // after it has gone: ignored
    EXPECT_EQ(ally().hpCurrent, 0.0f);
}

TEST_F(AllyTest, AnAllyReHiredAfterDyingInItsCoolDownTakesHitsAgain) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    // One point left, so the single hit below kills and starts the pause between hits at the same
    // moment.
    ally().hpCurrent = 1.0f;
    ally().CheckHp();
    ASSERT_TRUE(ally().isDie);
    // One second is past the leave but inside the two-second pause. If hits land after the new
    // hire, the hire itself has lifted the pause, not the timer.
    harness->RunSeconds(1.0);
    ASSERT_FALSE(AllyShown());
    bots().AddAI();
    harness->Frames(2);
    EXPECT_TRUE(ally().canDamage);
    ally().CheckHp();
    // One point below the full amount: the new hire restored all points before this hit.
    EXPECT_EQ(ally().hpCurrent, ally().hp - 1.0f);
}

TEST_F(AllyTest, AHireInsideTheLeaveKeepsTheAlly) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    ally().SetActiveFasle();
    // The hire comes while the hiding of the object is still pending. The second that follows is
    // longer than that delay, so a hide that had not been called off would show.
    harness->RunSeconds(0.1);
    bots().AddAI();
    harness->RunSeconds(1.0);
    EXPECT_TRUE(AllyShown());
    EXPECT_TRUE(ally().Model->activeSelf());
    EXPECT_FALSE(ally().isDie);
}

TEST_F(AllyTest, TheStartDrawsGunsOneToNineteenAndSkinsOneToTwelve) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    std::set<int> guns, skins;
    // Fixed seeds make the same draws on every run. With 600 draws from 19 guns, the chance of
    // missing a given one is (18/19)^600, far below one in a billion, so a full set is a fair
    // demand.
    for (uint64_t seed = 1; seed <= 600; ++seed) {
        fw::Random::InitState(seed);
        ally().StartInit();
        guns.insert(allyGun().indexOfGun);
        skins.insert(bots().AI->GetComponent<fw::AISkinManager>()->idSKin);
    }
    EXPECT_EQ(guns.size(), 19u);
    EXPECT_EQ(*guns.begin(), 1);
    EXPECT_EQ(*guns.rbegin(), 19) << "gun 20 is never drawn";
    EXPECT_EQ(skins.size(), 12u);
    EXPECT_EQ(*skins.begin(), 1);
    EXPECT_EQ(*skins.rbegin(), 12);
}

// A gun with the ally's two levels, and the factor on its shot interval: below 1 fires faster,
// above 1 slower.
struct LevelCase {
    int gun, damageLevel, fireRateLevel;
    float scale;
};

TEST_F(AllyTest, TheAllysLevelsAndTheGunsMultiplierSetEachEngagement) {
    const LevelCase cases[] = {{1, 1, 1, 1.0f}, {1, 3, 4, 1.0f}, {8, 1, 1, 0.2f},
                               {14, 2, 1, 2.0f}, {18, 1, 2, 2.0f}, {10, 5, 1, 1.0f}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun) + " levels " + std::to_string(c.damageLevel) + "/" +
                     std::to_string(c.fireRateLevel));
        TearDown();
        SetUp();
        // Written before Start, so the levels are in the save when the ally is set up.
        PlayerPrefs::SetInt(V::LevelDamageAICurrent, c.damageLevel);
        PlayerPrefs::SetInt(V::LevelFireRateAICurrent, c.fireRateLevel);
        // The character's own levels and skin never reach the ally.
        PlayerPrefs::SetInt(V::LevelDamageCurrent, 7);
        PlayerPrefs::SetInt(V::LevelFireRateCurrent, 7);
        Start(9);
        bots().AddAI();
        harness->Frames(2);
        allyGun().SetGun(c.gun);
        harness->Frames(2);
        const fw::GunStatsData row = allyGun().gunStats;
        ASSERT_EQ(row.id, c.gun);
        Enemy(bots().AI->transform.position() + glm::vec3(0.0f, 0.0f, 2.0f));
        harness->Frames(10);
        // canShoot turns false once the ally has taken up a target, and the damage and interval
        // checked below belong to that engagement.
        ASSERT_FALSE(allyGun().canShoot) << "engaged";
        // Level 1 adds nothing and each further level adds one point. Gun 10 stays at 1 whatever
        // its level, as its row with level 5 shows.
        float damage = c.gun == 10 ? 1.0f : row.damage + static_cast<float>(c.damageLevel - 1);
        // Each step of fire rate takes 0.015 s off 0.3 s, so level 4 is 0.045 s quicker than level
        // 1. The gun's factor applies to the result, not to the 0.3 alone.
        float interval = (0.3f - 0.015f * (row.fireRate + static_cast<float>(c.fireRateLevel - 1))) * c.scale;
        EXPECT_FLOAT_EQ(allyGun().damage, damage);
        EXPECT_NEAR(allyGun().fireRateGun, interval, 1e-5f);
    }
}

TEST_F(AllyTest, TheMissilePodFiresFiveTimesTheCharactersRate) {
    PlayerPrefs::SetInt(V::IdGunCurrent, 2); // the laser takes no shot from the pool
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    allyGun().SetGun(8);
    harness->Frames(2);
    float characterInterval = 0.3f - 0.015f * allyGun().gunStats.fireRate;
    Enemy(bots().AI->transform.position() + glm::vec3(0.0f, 0.0f, 2.0f));
    harness->Frames(10);
    ASSERT_NEAR(allyGun().fireRateGun * 5.0f, characterInterval, 1e-5f);
    int shots = ShotsDuring(0, 120);
    // 120 frames are two seconds, and at most one shot leaves per frame, so an interval under 1/60
    // s counts as 1/60. An interval of 0.05 s, for example, would expect 40 shots, give or take 7.
    float expected = 2.0f / std::max(allyGun().fireRateGun, 1.0f / 60.0f);
    EXPECT_NEAR(static_cast<float>(shots), expected, expected * 0.15f + 1.0f);
}

TEST_F(AllyTest, WithTheCharacterDeadTheAllyFollowsButNeitherShootsNorTurns) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    allyGun().SetGun(1);
    harness->Frames(2);
    fw::PlayerManager::ins->isDie = true;
    fw::GameObject* ai = bots().AI;
    glm::quat facing = ai->transform.rotation();
    // The enemy stands to the right and the character moves ahead along +z, so walking and aiming
    // would turn the ally in different directions.
    Enemy(ai->transform.position() + glm::vec3(2.0f, 0.0f, 0.0f));
    glm::vec3 away = player()->transform.position() + glm::vec3(0.0f, 0.0f, 3.0f);
    player()->transform.SetPosition(away);
    int shots = ShotsDuring(0, 30);
    EXPECT_TRUE(bots().AI->GetComponent<fw::AIMove>()->enemyMinDistance) << "it has a target";
    EXPECT_EQ(shots, 0);
    // Still true although a target is known: no engagement has begun.
    EXPECT_TRUE(allyGun().canShoot);
    auto* agent = ai->GetComponent<fw::NavMeshAgent>();
    EXPECT_NEAR(glm::length(agent->destination() - away), 0.0f, 1e-4f);
    // Only the walk turns it now, never towards the enemy on its right.
    glm::vec3 forward = ai->transform.rotation() * glm::vec3(0, 0, 1);
    glm::vec3 before = facing * glm::vec3(0, 0, 1);
    // Facing the enemy would bring x close to 1, while below 0.5 the ally is less than 30 degrees
    // off to that side.
    EXPECT_LT(forward.x, 0.5f) << before.x;

    fw::PlayerManager::ins->isDie = false;
    // The same enemy is still there, so the silence before came from the character's death and not
    // from a lack of targets.
    EXPECT_GT(ShotsDuring(0, 30), 0);
}

TEST_F(AllyTest, TheDroneRisesTwoAboveTheCharacterInASecondAndIsThereNextStage) {
    Start(11);
    harness->Frames(2);
    ASSERT_FALSE(bots().Drone->activeSelf());
    bots().AddDrone();
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddDrone), 1) << "stored at once";
    EXPECT_FALSE(drone().startFollow);
    // Taken before the flight; the character stands still, so this is also where the drone should
    // arrive.
    glm::vec3 top = player()->transform.position() + glm::vec3(0.0f, 2.0f, 0.0f);
    harness->RunSeconds(1.0);
    EXPECT_TRUE(drone().startFollow);
    // The agent that takes over stands on the navmesh, a little above the ground.
    EXPECT_NEAR(glm::length(drone().model->transform.position() - top), 0.0f, 0.15f);
    harness->RunSeconds(0.5);
    EXPECT_NEAR(drone().model->transform.position().y, top.y, 0.1f) << "the agent does not ground it";

    // Nothing calls AddDrone again, so the stored key alone has to bring the drone back.
    Play();
    harness->Frames(3);
    EXPECT_TRUE(bots().Drone->activeSelf());
}

TEST_F(AllyTest, TheDroneFiresAboutSevenShotsOfEightASecondAndWaitsForAnEmptyListAfterARevive) {
    Start(12, 0, 0, 1);
    // The character holds its fire, so every point the enemy loses is the drone's.
    fw::GunController::ins->SetEnabled(false);
    // Past the one-second rise, so the drone is following before any enemy appears.
    harness->RunSeconds(1.5);
    glm::vec3 at = drone().transform().position() + glm::vec3(3.0f, 0.0f, 0.0f);
    fw::EnemyComponent* enemy = Enemy(at);
    harness->Frames(5);
    int before = drone().shots;
    harness->RunSeconds(3.0);
    int shots = drone().shots - before;
    // Seven shots a second for three seconds make 21. The lower bound allows for the shots not
    // lining up with the start and end of the count.
    EXPECT_GE(shots, 19);
    EXPECT_LE(shots, 21);
    float lost = enemy->hp - enemy->hpCurent;
    EXPECT_GT(lost, 0.0f);
    // Each hit takes 8 points, so the total loss must be a whole multiple of 8.
    EXPECT_FLOAT_EQ(std::fmod(lost, 8.0f), 0.0f);

    // The enemy stays in reach throughout the death and the revival, so the drone's list of
    // targets never empties. That is the condition that keeps it silent afterwards.
    fw::PlayerManager::ins->isDie = true;
    harness->RunSeconds(0.5);
    fw::PlayerManager::ins->isDie = false;
    before = drone().shots;
    harness->RunSeconds(1.0);
    EXPECT_EQ(drone().shots, before) << "silent while its list never emptied";
    EXPECT_FALSE(drone().canShoot);

    // Hiding the enemy empties the list, which makes the drone ready again; the next enemy then
    // draws fire.
    enemy->gameObject()->SetActive(false);
    harness->Frames(5);
    EXPECT_TRUE(drone().canShoot);
    Enemy(at);
    harness->RunSeconds(1.0);
    EXPECT_GT(drone().shots, before);
}

TEST_F(AllyTest, ScenariosReadTheAllyAndTheDroneWhileTheyAreHidden) {
    Start(9);
    harness->Frames(2);
    EXPECT_EQ(fw::Inspect::ReadField("AIManager.hp"), 3.0f);
    EXPECT_EQ(fw::Inspect::ReadField("DroneController.startFollow"), false);
    EXPECT_EQ(fw::Inspect::ReadField("GameManager.enemiesOfDrone"), 0);
    // Runs the method by its name, just as a scenario step would, and the ally appears as it does
    // after a direct call.
    ASSERT_TRUE(fw::Inspect::Call("BotManager.AddAI"));
    harness->Frames(2);
    EXPECT_EQ(fw::Inspect::ReadField("AIGunController.indexOfGun"), allyGun().indexOfGun);
    ASSERT_TRUE(fw::Inspect::Call("AIManager.CheckHp"));
    EXPECT_EQ(fw::Inspect::ReadField("AIManager.hpCurrent"), 2.0f);
}


TEST_F(AllyTest, ADrawnGunWithoutATableRowHoldsFireUntilItsRowIsBack) {
    Start(9);
    // The character holds its fire, so every point the enemy loses is the ally's.
    fw::GunController::ins->SetEnabled(false);
    harness->Frames(2);
    // The seed is used twice: first to learn which gun will be drawn, then, with that gun's row
    // removed, to make the hire draw it again. This works only while the gun is the first draw
    // after seeding, which the check on indexOfGun guards.
    constexpr uint64_t kSeed = 5;
    fw::Random::InitState(kSeed);
    const int drawn = fw::Random::RangeInclusive(1, fw::AIGunController::kLastDrawnGun);
    auto& rows = fw::GunStats::listGunStats;
    auto it = std::find_if(rows.begin(), rows.end(), [drawn](const fw::GunStatsData& r) { return r.id == drawn; });
    ASSERT_NE(it, rows.end());
    // Kept as an index, because removing the row makes the iterator invalid.
    const auto place = it - rows.begin();
    // Put back however the test ends: the table cache outlives it.
    struct PutBack {
        fw::GunStats::List& rows;
        fw::GunStatsData row;
        std::ptrdiff_t place;
        bool back = false;
        // The flag lets the test put the row back early without the destructor inserting it a
        // second time.
        void Now() {
            if (!back) rows.insert(rows.begin() + place, row);
            back = true;
        }
        ~PutBack() { Now(); }
    } putBack{rows, *it, place};
    rows.erase(it);

    // Capturing starts before the hire, since the notice is expected while the gun is being set
    // up.
    fw::LogCapture log;
    fw::Random::InitState(kSeed);
    bots().AddAI();
    harness->Frames(2);
    ASSERT_EQ(allyGun().indexOfGun, drawn);
    EXPECT_TRUE(log.Contains("gun " + std::to_string(drawn) + " has no table row"));
    fw::EnemyComponent* enemy = Enemy(bots().AI->transform.position() + glm::vec3(0.0f, 0.0f, 2.0f));
    harness->RunSeconds(1.0);
    EXPECT_TRUE(AllyShown());
    EXPECT_EQ(enemy->hpCurent, enemy->hp) << "gun " << drawn << " fired without a row";

    // The same gun with its row fires: the silence above was the missing row's.
    putBack.Now();
    allyGun().SetGun(drawn);
    harness->RunSeconds(1.0);
    EXPECT_LT(enemy->hpCurent, enemy->hp);
}

// A skin number that cannot be shown in full, together with what is taken away from the scene to
// cause it.
struct SkinCase {
    const char* what;
    int id;
    int missingModel;  // a model the scene lacks, or -1
    size_t variants;   // materials the scene holds for model 0
};

TEST_F(AllyTest, ASkinWithoutItsModelOrMaterialShowsModelZeroInItsOwnMaterial) {
    Start(9);
    bots().AddAI();
    harness->Frames(2);
    fw::AISkinManager& skin = *bots().AI->GetComponent<fw::AISkinManager>();
    // Copies of both lists, so that each row can start from the full set after the row before has
    // removed something.
    const std::vector<fw::GameObject*> models = skin.listNewSKin;
    const std::vector<fw::MaterialRef> variants = skin.listMatSkin;
    ASSERT_EQ(models.size(), 8u);
    ASSERT_EQ(variants.size(), 5u);
    // Model 0 in its own material is what every row must fall back to, so that material is noted
    // first.
    skin.CheckSkin(0);
    const fw::MaterialRef own = skin.skinnedMeshRenderer->material;

    // Numbers 0 to 7 pick one of the eight models and 8 to 12 one of the five materials on model
    // 0, so 13 is the first past the end. With two materials left, 11 has none, while 9, used
    // below as the other look, still has its own.
    const SkinCase cases[] = {
        {"past the last variant", 13, -1, 5},
        {"below zero", -1, -1, 5},
        {"its model missing from the scene", 3, 3, 5},
        {"its material missing from the scene", 11, -1, 2},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.what);
        skin.listNewSKin = models;
        if (c.missingModel >= 0) skin.listNewSKin[c.missingModel] = nullptr;
        skin.listMatSkin = variants;
        skin.listMatSkin.resize(c.variants);
        // Another look first, so that model 0 and its material have to come back.
        skin.CheckSkin(9);
        ASSERT_NE(skin.skinnedMeshRenderer->material, own);
        fw::LogCapture log;
        skin.CheckSkin(c.id);
        EXPECT_TRUE(log.Contains("skin " + std::to_string(c.id) + " has no model or material"));
        EXPECT_EQ(skin.idSKin, 0);
        // Goes through the full copy, so the model taken out of the skin's list is checked too.
        for (size_t i = 0; i < models.size(); ++i) EXPECT_EQ(models[i]->activeSelf(), i == 0) << "model " << i;
        EXPECT_EQ(skin.skinnedMeshRenderer->material, own);
    }
}

TEST_F(AllyTest, AWorldWithoutTheAllysAndTheDronesAnchorsPlacesThemAtTheCharacter) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "fw_anchors_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Restores the asset root before deleting the folder, also when a failed assertion leaves the
    // test early.
    struct Folder {
        fs::path path;
        ~Folder() {
            fw::AssetStore::SetRoot({});
            fs::remove_all(path);
        }
    } folder{pattern};
    // The whole tree is copied because the root is switched to it, and the scene needs the other
    // assets as well.
    fs::copy(fw::AssetStore::Root(), folder.path, fs::copy_options::recursive);
    const fs::path file = folder.path / "scenes" / "GamePlayWorld1.json";
    nlohmann::json world = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json anchors = nlohmann::json::array();
    for (const auto& a : world["anchors"]) {
        if (a["kind"] == "AllyStart" || a["kind"] == "DroneStart") continue;
        anchors.push_back(a);
        // Off the origin, so a default position cannot pass for the character's.
        if (a["kind"] == "PlayerStart") anchors.back()["at"] = {2.0, 0.0, 1.0};
    }
    world["anchors"] = anchors;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Start loads it.
    std::ofstream(file, std::ios::trunc) << world.dump();

    fw::AssetStore::SetRoot(folder.path);
    fw::LogCapture log;
    Start(9);
    EXPECT_TRUE(log.Contains("has no anchor AllyStart; placed at the character"));
    EXPECT_TRUE(log.Contains("has no anchor DroneStart; placed at the character"));
    const glm::vec3 start{2.0f, 0.0f, 1.0f};
    // The anchor moved to (2, 0, 1) is the only source of this position.
    EXPECT_NEAR(glm::length(bots().AI->transform.position() - start), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(bots().Drone->transform.position() - start), 0.0f, 1e-4f);
    bots().AddAI();
    bots().AddDrone();
    // Longer than the drone's rise of one second, so a drone placed without its anchor is shown to
    // take up following too.
    harness->RunSeconds(1.2);
    EXPECT_TRUE(AllyShown());
    EXPECT_TRUE(drone().startFollow);
}

TEST_F(AllyTest, AnEmptyPoolSkipsTheDronesAndTheAllysShotsWithOneNotice) {
    Start(12, 0, 0, 1);
    fw::GunController::ins->SetEnabled(false);
    bots().AddAI();
    harness->Frames(2);
    allyGun().SetGun(1);
    harness->RunSeconds(1.5);
    // The pool to empty is read from the gun's own row, so the test follows the table.
    const int allyKind = fw::AIGunController::RowOfAI(1).kind;
    fw::ObjectPool& pool = *fw::ObjectPool::ins;
    for (int kind : {fw::DroneController::kShotKind, allyKind}) {
        // No template and every copy gone: the getter has nothing to hand out.
        pool.projectileTemplates[kind] = {};
        // Shots still in flight are switched off before the list forgets them; otherwise one could
        // hit the enemy placed below.
        for (fw::GameObject* o : pool.pooledObjectsListLists[kind].pooledObjectsList) o->SetActive(false);
        pool.pooledObjectsListLists[kind].pooledObjectsList.clear();
    }
    fw::LogCapture log;
    fw::EnemyComponent* enemy = Enemy(drone().transform().position() + glm::vec3(2.0f, 0.0f, 0.0f));
    const int before = drone().shots;
    harness->RunSeconds(1.0);
    // Both are engaged, so they did try to fire, and the unchanged shot count is not for want of a
    // target.
    EXPECT_FALSE(drone().canShoot) << "the drone is engaged";
    EXPECT_FALSE(allyGun().canShoot) << "the ally is engaged";
    EXPECT_EQ(drone().shots, before);
    EXPECT_EQ(enemy->hpCurent, enemy->hp);
    const auto notices = std::count_if(log.lines.begin(), log.lines.end(),
                                       [](const auto& l) { return l.second.find("no plain shot") != std::string::npos; });
    // A second of failed attempts by two shooters leaves a single line, not one for each attempt.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(AllyShown());
    EXPECT_TRUE(bots().Drone->activeSelf());
}

TEST_F(AllyTest, WinningStageElevenOpensTheChestAndTheNextStageHasTheDroneAndNoChest) {
    PlayerPrefs::SetInt(V::ThemeCurrent, 2);
    Start(11);
    harness->Frames(2);
    ASSERT_NE(fw::ChestUnlockDrone::ins, nullptr);
    fw::GameObject* chest = fw::ChestUnlockDrone::ins->gameObject();
    ASSERT_TRUE(chest->activeInHierarchy()) << "the chest waits in the base";
    ASSERT_FALSE(bots().Drone->activeSelf());
    WinStage();
    // Read straight after the win: the chest gives the drone and stores its key without a further
    // step from the test.
    EXPECT_EQ(fw::ChestUnlockDrone::ins->opened, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddDrone), 1);
    EXPECT_TRUE(bots().Drone->activeSelf());
    harness->RunSeconds(1.0);
    EXPECT_TRUE(drone().startFollow);

    Play();
    harness->RunSeconds(1.2);
    ASSERT_EQ(PlayerPrefs::GetInt(V::StageCurrentPlaypref), 12);
    EXPECT_TRUE(bots().Drone->activeSelf());
    EXPECT_TRUE(drone().startFollow);
    // The scene has been loaded again, so the chest is looked up anew; the earlier pointer
    // belonged to the old scene.
    ASSERT_NE(fw::ChestUnlockDrone::ins, nullptr);
    EXPECT_FALSE(fw::ChestUnlockDrone::ins->gameObject()->activeInHierarchy()) << "the chest is gone";
}

TEST_F(AllyTest, EnemyShotsBombsAndBodiesAtTheDroneChangeNothing) {
    Start(12, 0, 0, 1);
    harness->RunSeconds(1.5);
    ASSERT_TRUE(drone().startFollow);
    fw::PlayerManager& character = *fw::PlayerManager::ins;
    const float hpBefore = character.hpCurrent;
    // The character steps well away, so nothing below can reach its own body.
    player()->transform.SetPosition(player()->transform.position() + glm::vec3(0.0f, 0.0f, 10.0f));
    // The step carries the character's new position into the physics before anything dangerous is
    // placed.
    harness->PhysicsStep();
    // Read after the character has moved but before another frame runs, so the drone has not yet
    // begun to follow.
    const glm::vec3 at = drone().model->transform.position();

    // A flying enemy shot, a bomber's blast and an enemy body, all inside the drone.
    fw::GameObject* shot = fw::ObjectPool::ins->GetPooledBulletEnemy();
    ASSERT_NE(shot, nullptr);
    auto* bullet = shot->GetComponent<fw::BulletEnemy>();
    ASSERT_TRUE(bullet && bullet->_collider);
    shot->transform.SetPosition(at);
    shot->SetActive(true);
    bullet->Fire();
    fw::GameObject* blast = fw::SceneManager::GetActiveScene().CreateObject("TestBlast");
    blast->tag = V::TagEnemyBomb;
    blast->layer = fw::Layers::Enemy;
    blast->transform.SetPosition(at);
    auto* volume = blast->AddComponent<fw::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    // Placed at the drone's own object, while the shot and the blast are at its model, so both
    // positions are tried.
    fw::EnemyComponent* enemy = Enemy(drone().transform().position());
    harness->RunSeconds(0.5);

    EXPECT_TRUE(shot->activeSelf());
    // A shot that lands loses its collider, so an enabled one means that nothing stopped it.
    EXPECT_TRUE(bullet->_collider->enabled()) << "the shot found nothing to land on";
    EXPECT_EQ(character.hpCurrent, hpBefore);
    EXPECT_TRUE(bots().Drone->activeSelf());
    EXPECT_TRUE(drone().startFollow);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddDrone), 1);
    EXPECT_EQ(drone().Target, enemy->gameObject()) << "it fights on";
    EXPECT_GT(drone().shots, 0);
}

TEST_F(AllyTest, TheModeScenesBringNeitherARunningHireNorTheDroneAndLeaveTheirKeysAlone) {
    // Everything is switched on, with the hire halfway at TimeAI 1, so a mode that counted or
    // cleared any key would be noticed.
    Start(12, 1, 1, 1);
    harness->Frames(2);
    ASSERT_TRUE(AllyShown());
    ASSERT_TRUE(bots().Drone->activeSelf());
    for (const char* mode : {"ModeSurvivor", "ModeArena"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(harness->Load(mode));
        // Long enough for the drone to have risen and for a late arrival of either helper to show.
        harness->RunSeconds(3.0);
        EXPECT_EQ(fw::BotManager::ins, nullptr);
        EXPECT_EQ(fw::AIManager::ins, nullptr);
        EXPECT_EQ(fw::DroneController::ins, nullptr);
        EXPECT_EQ(fw::SceneManager::Find("AI"), nullptr);
        EXPECT_EQ(fw::SceneManager::Find("Drone"), nullptr);
        auto& seams = fw::GameSeams::Get();
        // The stage filled these hooks. They must be empty here, because the managers behind them
        // went with its scene.
        EXPECT_FALSE(seams.addAI || seams.checkTimeAI || seams.addDrone || seams.hurtAIBot);
        EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddAI), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(V::TimeAI), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(V::IsAddDrone), 1);
    }
    // Back in the base, the hire is where it was.
    Play();
    harness->Frames(2);
    EXPECT_TRUE(AllyShown());
    EXPECT_TRUE(bots().Drone->activeSelf());
}

} // namespace
