/*
 * Hurts enemies by direct calls, tagged trigger volumes, physics steps and the kill-all hook, and
 * checks the health, rewards, effects and pooling that follow. The results are read from the
 * enemy, the stored prefs, the spawner's count and the GameSeams callbacks. Play mode, stage,
 * wallets and callbacks have to be set before the kill, because the reward is banked inside the
 * killing call itself. Prefs, pools and seams carry over between the passes of one test, so the
 * loops reset what they measure, while timed effects are followed by running the harness.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/FireRange.h"
#include "game/projectile/LightSaber.h"
#include "game/projectile/ShortGun.h"
#include "game/testing/ScenarioHooks.h"

using namespace fw;

namespace {

// About 14 units from the origin, where the player stands by default.
constexpr glm::vec3 kFar{10.0f, 0.0f, 10.0f};

class EnemyDamage : public EnemyWorld {};

TEST_F(EnemyDamage, ThreeHitsOfFortyEmptyTheBarAndKillOnceAtZero) {
    spawner->AmountEnemy = 3;
    // After the position come health, attack damage, walking speed, and the coins and gems paid on
    // death.
    EnemyComponent* e = Spawn(1, kFar, 100.0f, 10.0f, 3.5f, 5.0f, 2.0f);
    ASSERT_FALSE(e->hpBar->activeSelf());

    // Shares of the full 100 after each hit: 60, 20, then 20 minus 40, which stops at zero instead
    // of going negative.
    const float bars[] = {0.6f, 0.2f, 0.0f};
    for (float bar : bars) {
        e->CheckHpCurrent(40.0f);
        EXPECT_NEAR(e->hpImage->transform.localScale.x, bar, 1e-5f);
        EXPECT_EQ(e->hpImage->transform.localScale.y, 1.0f);
    }
    EXPECT_EQ(e->hpCurent, 0.0f);
    EXPECT_TRUE(e->isDie);
    EXPECT_FALSE(e->hpBar->activeSelf());

    // A second killing hit in the same frame neither counts nor banks again.
    e->CheckHpCurrent(40.0f);
    EXPECT_EQ(e->hpCurent, 0.0f);
    harness.Frame();
    EXPECT_EQ(spawner->AmountEnemy, 2);
    EXPECT_EQ(Pref(Variable::EnemyAmountKillDaily), 1.0f);
    EXPECT_EQ(Pref(Variable::EnemyAmountKillAchievement), 1.0f);
    // A spawn health of exactly 100 already counts as a big enemy.
    EXPECT_EQ(Pref(Variable::KillBigEnemyDaily), 1.0f);
    EXPECT_EQ(Pref(Variable::KillAmount), 1.0f);
    EXPECT_EQ(Pref(Variable::CointCountPlaypref), 5.0f);
    EXPECT_EQ(Pref(Variable::GemCountPlaypref), 2.0f);
}

TEST_F(EnemyDamage, NormalModeBanksOnTheInMemoryWallet) {
    // Coins paid into a coin wall left the in-memory wallet before they were stored.
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 500.0f);
    PlayerPrefs::SetFloat(Variable::GemCountPlaypref, 7.0f);
    PlayerPrefs::SetFloat(Variable::CoinEarnedAmount, 40.0f);
    // The two wallets differ so that the sum shows which one is used: 320 + 12 gives 332, while
    // the stored 500 would give 512.
    game->coinCurrent = 320.0f;
    float shownCoins = -1.0f, shownGems = -1.0f;
    std::vector<glm::vec3> tokens;
    GameSeams::Get().updateCoin = [&](float v) { shownCoins = v; };
    GameSeams::Get().updateGem = [&](float v) { shownGems = v; };
    GameSeams::Get().flyCoinToPlayer = [&](const glm::vec3& from) { tokens.push_back(from); };

    EnemyComponent* e = Spawn(1, kFar, 30.0f, 10.0f, 3.5f, 12.0f, 3.0f);
    // Read before the kill, so the token's start can be compared with the place where the enemy
    // stood.
    glm::vec3 at = e->transform().position();
    e->CheckHpCurrent(30.0f);

    EXPECT_EQ(game->coinCurrent, 332.0f);
    EXPECT_EQ(shownCoins, 332.0f);
    EXPECT_EQ(Pref(Variable::CointCountPlaypref), 332.0f);
    // Gems build on the stored amount, 7 + 3.
    EXPECT_EQ(shownGems, 10.0f);
    EXPECT_EQ(Pref(Variable::GemCountPlaypref), 10.0f);
    // The earned totals add up apart from the wallet: 40 + 12 for coins, and 0 + 3 for gems, which
    // had no entry yet.
    EXPECT_EQ(Pref(Variable::CoinEarnedAmount), 52.0f);
    EXPECT_EQ(Pref(Variable::GemEarnedAmount), 3.0f);
    // One token flies per kill, however many coins the kill pays.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], at + glm::vec3(0.0f, 0.5f, 0.0f));
}

TEST_F(EnemyDamage, OtherModesBankOnTheStoredWalletThroughTheirSeams) {
    struct Case {
        int mode;
        bool arena;
    };
    for (Case c : {Case{2, true}, Case{3, false}}) {
        // Clears the counters of the previous pass; the arena counter would otherwise still read 1
        // in the survival case.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(Variable::ModePlaying, c.mode);
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 100.0f);
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, 1.0f);
        // An empty in-memory wallet that has to stay empty: here the sum is the stored 100 plus 8.
        game->coinCurrent = 0.0f;
        std::vector<GameSeams::KillBanked> arena, survival;
        int arenaCounts = 0, survivalCounts = 0;
        auto& seams = GameSeams::Get();
        seams.arenaBankKill = [&](const GameSeams::KillBanked& k) { arena.push_back(k); };
        seams.survivalBankKill = [&](const GameSeams::KillBanked& k) { survival.push_back(k); };
        seams.arenaCheckEnemyCurrent = [&] { ++arenaCounts; };
        seams.survivalCheckEnemyCurrent = [&] { ++survivalCounts; };
        seams.flyCoinToPlayer = [](const glm::vec3&) { ADD_FAILURE() << "no token flies outside the normal mode"; };

        EnemyComponent* e = Spawn(1, kFar, 10.0f, 10.0f, 3.5f, 8.0f, 1.0f);
        e->CheckHpCurrent(10.0f);

        auto& banked = c.arena ? arena : survival;
        ASSERT_EQ(banked.size(), 1u) << "mode " << c.mode;
        // Coins and gems arrive as the new wallet totals, and dropCoin as the share of this one
        // kill.
        EXPECT_EQ(banked[0].coins, 108.0f);
        EXPECT_EQ(banked[0].gems, 2.0f);
        EXPECT_EQ(banked[0].dropCoin, 8.0f);
        EXPECT_EQ((c.arena ? survival : arena).size(), 0u);
        EXPECT_EQ(Pref(Variable::CointCountPlaypref), 108.0f);
        EXPECT_EQ(game->coinCurrent, 0.0f);
        EXPECT_EQ(c.arena ? arenaCounts : survivalCounts, 1);
        EXPECT_EQ(Pref(Variable::KillEnemyArenaDaily), c.arena ? 1.0f : 0.0f);
    }
}

TEST_F(EnemyDamage, KillCameraOnlyForTheLastEnemyOfABossStage) {
    struct Case {
        int stage;
        int left;
        bool zoom;
    };
    GameObject* cam = scene().CreateObject("CmCamTarget", nullptr, false);
    game->cmCamTarget = cam;
    // The second value counts the enemy about to die, so 1 means it is the last. With one left,
    // stages 30 and 10 zoom and stage 20 does not; with two left, stage 30 does not either.
    for (Case c : {Case{30, 1, true}, Case{20, 1, false}, Case{30, 2, false}, Case{10, 1, true}}) {
        PlayerPrefs::SetInt(Variable::StageCurrentPlaypref, c.stage);
        spawner->AmountEnemy = c.left;
        EnemyComponent* e = Spawn(1, kFar, 10.0f);
        e->CheckHpCurrent(10.0f);
        EXPECT_EQ(cam->activeSelf(), c.zoom) << "stage " << c.stage << ", " << c.left << " left";
        EXPECT_EQ(spawner->AmountEnemy, c.left - 1);
        // Ends what a zoom may have left running and restores normal time. A camera left on would
        // fail the next case, which expects it off.
        game->StopAllRoutines();
        Time::timeScale = 1.0f;
        cam->SetActive(false);
    }
}

TEST_F(EnemyDamage, SurvivalKillsDropAnItemOnlyWhereNoneOfItsKindIsOut) {
    PlayerPrefs::SetInt(Variable::ModePlaying, 3);
    for (bool itemsOut : {false, true}) {
        std::vector<std::pair<int, glm::vec3>> drops;
        std::vector<glm::vec3> killedAt;
        auto& seams = GameSeams::Get();
        seams.survivalSpawnItem = [&](int type, const glm::vec3& at) { drops.emplace_back(type, at); };
        // Both questions get the same answer, so in the second pass neither kind may drop.
        seams.survivalIsExistItemHealth = [&] { return itemsOut; };
        seams.survivalIsExistItemBoomb = [&] { return itemsOut; };
        // Drops are a matter of chance. At one in eleven for each kind, 110 kills give about ten
        // of each, twenty in all, well under the limit of 50 below.
        for (int kill = 0; kill < 110; ++kill) {
            // Each enemy stands 0.1 further along, which gives every kill its own position to
            // match a drop against.
            EnemyComponent* e = Spawn(1, kFar + glm::vec3(0.1f * kill, 0.0f, 0.0f), 1.0f);
            killedAt.push_back(e->transform().position());
            e->CheckHpCurrent(1.0f);
        }
        if (itemsOut) {
            EXPECT_TRUE(drops.empty());
            continue;
        }
        int health = 0, bombs = 0;
        for (auto& [type, at] : drops) {
            // The comparison adds 1 or 0: type 1 is the health item and type 0 the bomb.
            health += type == 1;
            bombs += type == 0;
            EXPECT_NE(std::find(killedAt.begin(), killedAt.end(), at), killedAt.end());
        }
        EXPECT_GT(health, 0);
        EXPECT_GT(bombs, 0);
        // Holds only if no third type was dropped.
        EXPECT_EQ(health + bombs, static_cast<int>(drops.size()));
        EXPECT_LT(drops.size(), 50u) << "one kill in eleven for each kind";
    }
}

TEST_F(EnemyDamage, BigAndDroneCountersFollowTheSpawnHealthAndTheDrone) {
    struct Case {
        float hp;
        int drone;
        float big;
        float droneKill;
    };
    // The border for a big enemy lies between 99 and 100. The drone case stays below it, so that
    // just the drone counter moves.
    const Case cases[] = {{99.0f, 0, 0, 0}, {100.0f, 0, 1, 0}, {60.0f, 1, 0, 1}};
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(Variable::ModePlaying, 1);
        PlayerPrefs::SetInt(Variable::IsAddDrone, c.drone);
        EnemyComponent* e = Spawn(1, kFar, c.hp);
        // Far more than any of the spawn healths, so one hit kills; the size of the hit must not
        // make the enemy count as big.
        e->CheckHpCurrent(1000.0f);
        EXPECT_EQ(Pref(Variable::KillBigEnemyDaily), c.big) << c.hp;
        EXPECT_EQ(Pref(Variable::KillEnemyDroneAchievement), c.droneKill) << c.hp;
    }
}

TEST_F(EnemyDamage, DeathPlaysThenTheEnemyGoesBackToItsPoolReadyForReuse) {
    std::vector<GameObject*> forgotten;
    GameSeams::Get().forgetEnemy = [&](GameObject* o) { forgotten.push_back(o); };
    EnemyComponent* e = Spawn(1, kFar, 150.0f);
    GameObject* o = e->gameObject();
    game->listEnemyOfAI = {o};
    game->listEnemyODrone = {o};
    EXPECT_TRUE(e->isBigEnemy);
    // Slow and squash are both still under way when the enemy dies, so their delayed endings run
    // into the death and must not spoil it or the later reuse.
    e->EffectByFreezerGun();
    e->CheckHpCurrent(100.0f); // a squash is playing
    e->CheckHpCurrent(50.0f);

    // Whatever lets others find, hit or steer the enemy is gone within the killing call, before a
    // single frame has run.
    EXPECT_EQ(o->tag, Variable::TagUntagged);
    EXPECT_EQ(e->model->material, e->matDie);
    EXPECT_FALSE(e->collider->enabled());
    EXPECT_FALSE(e->agent->enabled());
    EXPECT_EQ(forgotten, std::vector<GameObject*>{o});
    EXPECT_TRUE(game->listEnemyOfAI.empty());
    EXPECT_TRUE(game->listEnemyODrone.empty());
    // The animator needs a frame to enter the death state, which has to play on both layers.
    harness.Frame();
    EXPECT_EQ(e->animator->CurrentState(0), Variable::AnimEnemyDie);
    EXPECT_EQ(e->animator->CurrentState(1), Variable::AnimEnemyDie);

    // For about three seconds the body lies there, then gravity takes it. Roughly a second later
    // it is inactive, with everything the death changed put back.
    harness.RunSeconds(3.05);
    EXPECT_TRUE(e->body->useGravity);
    EXPECT_TRUE(o->activeSelf());
    harness.RunSeconds(1.0);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform.position(), glm::vec3(0.0f));
    EXPECT_EQ(o->tag, Variable::TagEnemy);
    EXPECT_EQ(e->model->material, e->matDefault);
    EXPECT_TRUE(e->collider->enabled());
    EXPECT_FALSE(e->body->useGravity);
    EXPECT_EQ(e->body->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(e->agent->enabled());
    EXPECT_EQ(e->model->transform().localScale, glm::vec3(e->scaleDefault));

    // Reused with 60 health after a life with 150, so the big flag has to be worked out afresh.
    Respawn(e, kFar, 60.0f);
    EXPECT_FALSE(e->isBigEnemy);
    EXPECT_FALSE(e->isDie);
    EXPECT_EQ(e->hpCurent, 60.0f);
    EXPECT_EQ(e->animator->GetFloat("speedRun"), 1.0f);
    e->CheckHpCurrent(5.0f);
    EXPECT_TRUE(e->canChangeScale == false) << "a reused enemy squashes again";
    e->CheckHpCurrent(55.0f);
    // The one big kill comes from the first life; this second death, from 60 health, must not add
    // to it.
    EXPECT_EQ(Pref(Variable::KillBigEnemyDaily), 1.0f);
}

TEST_F(EnemyDamage, HitFlashShowsForItsMomentAndASquashIsNotRestartedWhilePlaying) {
    EnemyComponent* e = Spawn(2, kFar, 100.0f);
    e->CheckHpCurrent(1.0f);
    EXPECT_EQ(e->model->material, e->matAttack);
    EXPECT_FALSE(e->canChangeScale);
    harness.Frame();
    e->CheckHpCurrent(1.0f); // during the squash: flash and health only
    EXPECT_EQ(e->hpCurent, 98.0f);
    // The flash is over 0.1 s after the second hit; the squash is given 0.3 s more to end and
    // return the model to its default size.
    harness.RunSeconds(0.1);
    EXPECT_EQ(e->model->material, e->matDefault);
    harness.RunSeconds(0.3);
    EXPECT_TRUE(e->canChangeScale);
    EXPECT_NEAR(e->model->transform().localScale.x, e->scaleDefault, 1e-5f);
}

// A volume's tag and the health that entering it takes away.
struct Contact {
    const char* tag;
    float expected;
};

TEST_F(EnemyDamage, EveryContactTagCostsItsDamage) {
    PlayerPrefs::SetFloat(Variable::LevelSpikeCurrent, 3.0f);
    // The freezer slows and the fire charges while the enemy stays inside, so merely entering
    // either of them costs nothing.
    const Contact contacts[] = {
        {Variable::TagLavaBoom, 7.0f},    {Variable::TagSunAOERange, 5.0f}, {Variable::TagTrapRange, 7.0f},
        {Variable::TagEnemyBomb, 70.0f},  {Variable::TagBoombItem, 50.0f},  {Variable::TagRevivePlayer, 70.0f},
        {Variable::TagRangeAcid, 16.0f},  {Variable::TagFreezerRange, 0.0f}, {Variable::TagFireRange, 0.0f},
        {Variable::TagUntagged, 0.0f},
    };
    for (const Contact& c : contacts) {
        // With 1000 health even the 70-point blasts leave the enemy alive, and the full loss can
        // be read from hp minus hpCurent.
        EnemyComponent* e = Spawn(1, kFar, 1000.0f);
        GameObject* v = Volume(c.tag, kFar);
        // Calling the handler directly stands for exactly one entry, with no physics step
        // involved.
        e->OnTriggerEnter(v->GetComponent<Collider>());
        EXPECT_EQ(e->hp - e->hpCurent, c.expected) << c.tag;
    }
}

TEST_F(EnemyDamage, WeaponVolumesCostTheDamageTheyCarry) {
    struct Case {
        const char* tag;
        float damage;
    };
    for (Case c : {Case{Variable::TagShortGunRange, 12.0f}, Case{Variable::TagLightSaberRange, 9.0f},
                   Case{Variable::TagReaperRange, 11.0f}}) {
        EnemyComponent* e = Spawn(1, kFar, 1000.0f);
        // The damage sits on the weapon; the tagged volume is a child of it.
        GameObject* weapon = scene().CreateObject("Weapon");
        // This compares pointers, not text, which works because each case took its tag from the
        // same constant.
        if (c.tag == Variable::TagShortGunRange) weapon->AddComponent<ShortGun>()->damage = c.damage;
        if (c.tag == Variable::TagLightSaberRange) weapon->AddComponent<LightSaber>()->damage = c.damage;
        if (c.tag == Variable::TagReaperRange) weapon->AddComponent<BulletReaper>()->damage = c.damage;
        GameObject* volume = Volume(c.tag, kFar + glm::vec3(-1.0f, 0.0f, 0.0f));
        volume->SetParent(weapon);
        e->OnTriggerEnter(volume->GetComponent<Collider>());
        EXPECT_EQ(e->hp - e->hpCurent, c.damage) << c.tag;
    }
}

TEST_F(EnemyDamage, AVolumeStayingOnTheEnemyCostsOncePerEntry) {
    EnemyComponent* e = Spawn(1, kFar, 1000.0f);
    GameObject* lava = Volume(Variable::TagLavaBoom, kFar);
    // Ten steps of overlap are still one entry and cost 7 once.
    for (int step = 0; step < 10; ++step) harness.PhysicsStep();
    EXPECT_EQ(e->hp - e->hpCurent, 7.0f);
    lava->SetActive(false);
    // The step in between lets physics see the overlap end. Only then does switching the volume on
    // again count as a second entry, 7 + 7 = 14.
    harness.PhysicsStep();
    lava->SetActive(true);
    harness.PhysicsStep();
    EXPECT_EQ(e->hp - e->hpCurent, 14.0f);
}

TEST_F(EnemyDamage, ShotgunAndReviveBlastsPushTheEnemyAwayFromTheirCentre) {
    struct Case {
        const char* tag;
        float strength;
    };
    float moved[2] = {};
    int i = 0;
    for (Case c : {Case{Variable::TagShortGunRange, 1000.0f}, Case{Variable::TagRevivePlayer, 3000.0f}}) {
        EnemyComponent* e = Spawn(1, kFar, 1000.0f);
        glm::vec3 start = e->transform().position();
        // Centred one unit towards negative x, so a push away from it goes towards positive x,
        // with next to nothing sideways or upwards.
        GameObject* blast = Volume(c.tag, start + glm::vec3(-1.0f, 0.0f, 0.0f), 1.5f);
        blast->AddComponent<ShortGun>()->damage = 1.0f;
        // One step delivers the entry; the blast is then switched off and the enemy left to slide
        // for a second.
        harness.PhysicsStep();
        blast->SetActive(false);
        harness.RunSeconds(1.0);
        glm::vec3 push = e->transform().position() - start;
        EXPECT_GT(push.x, 0.5f) << c.tag;
        EXPECT_NEAR(push.z, 0.0f, 0.2f) << c.tag;
        EXPECT_NEAR(push.y, 0.0f, 0.05f) << c.tag << ": pushed along the ground";
        moved[i++] = push.x;
        // Kills the enemy and waits until it is back in the pool, so that it does not stand in the
        // way of the next case.
        e->CheckHpCurrent(1000.0f);
        harness.RunSeconds(4.1);
    }
    // Only more than double is asked for, as the distance slid need not grow exactly with the
    // strength.
    EXPECT_GT(moved[1], 2.0f * moved[0]) << "the revival blast pushes three times as hard";
}

TEST_F(EnemyDamage, FlameHurtsOnEveryStepWhileItIsOnAndNeverWhileOff) {
    EnemyComponent* e = Spawn(1, kFar, 1000.0f);
    GameObject* flameObject = Volume(Variable::TagFireRange, kFar);
    auto* flame = flameObject->AddComponent<FireRange>();
    flame->damage = 3.0f;
    auto* volume = flameObject->GetComponent<Collider>();
    // A second in the flame: 50 steps, of which the pulse is on for 5 (0.1 s).
    for (int step = 0; step < 50; ++step) {
        // On for steps 20 to 24: five steps at 3 points make 15, and the other 45 cost nothing.
        flame->isOn = step >= 20 && step < 25;
        e->OnTriggerStay(volume);
    }
    EXPECT_EQ(e->hp - e->hpCurent, 15.0f);
}

TEST_F(EnemyDamage, SlowsRunTheirOwnSecondEachAndThenRestoreTheWalk) {
    EnemyComponent* e = Spawn(1, kFar, 100.0f, 10.0f, 3.0f);
    e->EffectByFreezerGun();
    // Slowed to a third of its walking speed of 3, while the run animation drops to half.
    EXPECT_FLOAT_EQ(e->agent->speed, 1.0f);
    EXPECT_EQ(e->animator->GetFloat("speedRun"), 0.5f);
    EXPECT_EQ(e->model->material, e->matSlow);
    // The second slow starts at 0.5 s and so ends at 1.5 s. The checks fall at 1.2 s, after the
    // first has run out, and at 1.7 s, after both. If the first ending restored the walk, the
    // check at 1.2 s would fail.
    harness.RunSeconds(0.5);
    e->OnTriggerEnter(Volume(Variable::TagFreezerRange, kFar)->GetComponent<Collider>());
    harness.RunSeconds(0.7);
    // The first second is over; the second slow still holds.
    EXPECT_FLOAT_EQ(e->agent->speed, 1.0f);
    EXPECT_EQ(e->animator->GetFloat("speedRun"), 0.5f);
    harness.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(e->agent->speed, 3.0f);
    EXPECT_EQ(e->animator->GetFloat("speedRun"), 1.0f);
    EXPECT_EQ(e->model->material, e->matDefault);
}

TEST_F(EnemyDamage, FireBallFlashIsOnlyAFlash) {
    EnemyComponent* e = Spawn(1, kFar, 100.0f);
    e->EffectByFireBallGun();
    EXPECT_EQ(e->model->material, e->matAttack);
    EXPECT_EQ(e->hpCurent, 100.0f);
    harness.RunSeconds(0.12);
    EXPECT_EQ(e->model->material, e->matDefault);
}

TEST_F(EnemyDamage, SunBlastGoesOffWhereAHitLeftNoMoreHealthThanItsDamage) {
    // The blast needs a template to be built from; this one has just the tag.
    pool->sunAOETemplate = Template{"SunAOE", [](GameObject& root) { root.tag = Variable::TagSunAOERange; }};
    struct Case {
        float hp;
        float hit;
        bool blast;
    };
    // What is left is compared with the hit: 20 - 5 = 15 is more than 5, so no blast; 10 - 5 = 5
    // is equal and sets it off; 3 - 5 ends at 0 and does too.
    const Case cases[] = {{20.0f, 5.0f, false}, {10.0f, 5.0f, true}, {3.0f, 5.0f, true}};
    for (const Case& c : cases) {
        // Hides the blasts of earlier cases, so that the count below belongs to this one.
        for (GameObject* b : pool->listSunAOEPooled) b->SetActive(false);
        EnemyComponent* e = Spawn(1, kFar, c.hp);
        e->CheckHpCurrent(c.hit);
        // Has to follow the hit: it is given no damage and goes by what that hit did and left.
        e->EffectBySunBullet();
        int shown = 0;
        for (GameObject* b : pool->listSunAOEPooled)
            if (b->activeSelf()) {
                ++shown;
                EXPECT_EQ(b->transform.position(), e->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
            }
        EXPECT_EQ(shown, c.blast ? 1 : 0) << c.hp;
    }
}

TEST_F(EnemyDamage, SunBlastWithoutItsTemplateIsSkipped) {
    EnemyComponent* e = Spawn(1, kFar, 5.0f);
    // The hit leaves 0, which would set off a blast, so only the missing template holds it back.
    e->CheckHpCurrent(5.0f);
    e->EffectBySunBullet();
    EXPECT_TRUE(pool->listSunAOEPooled.empty());
}

TEST_F(EnemyDamage, AutoKillDealsEveryLivingSpawnedEnemyItsFullHealth) {
    // The sweep below depends on this hook being registered, so there is no point in going on
    // without it.
    ASSERT_TRUE(ScenarioHooks::Get().killAllEnemies);
    spawner->AmountEnemy = 10;
    EnemyComponent* hurt = Spawn(1, kFar, 80.0f);
    hurt->CheckHpCurrent(30.0f);
    EnemyComponent* healthy = Spawn(4, kFar + glm::vec3(2.0f, 0.0f, 0.0f), 500.0f);
    EnemyComponent* dead = Spawn(2, kFar + glm::vec3(4.0f, 0.0f, 0.0f), 10.0f);
    dead->CheckHpCurrent(10.0f);
    // Built straight from the template instead of through Spawn, so it is active in the scene but
    // does not count as spawned.
    GameObject* neverSpawned = EnemyTemplate(1).Instantiate(scene());
    neverSpawned->SetActive(true);
    auto* idle = neverSpawned->GetComponent<EnemyComponent>();
    // Given health by hand, so that it is not passed over merely for having none.
    idle->hp = idle->hpCurent = 40.0f;

    harness.SetAutoKill(true);
    // One frame is enough for the sweep, and it is switched off again right after.
    harness.Frame();
    harness.SetAutoKill(false);

    EXPECT_TRUE(hurt->isDie);
    EXPECT_TRUE(healthy->isDie);
    EXPECT_FALSE(idle->isDie);
    // Ten less the one killed by hand and the two swept away. The enemy that was already dead is
    // not counted a second time, which also keeps the kill counter at 3.
    EXPECT_EQ(spawner->AmountEnemy, 7);
    EXPECT_EQ(Pref(Variable::EnemyAmountKillDaily), 3.0f);
}

} // namespace
