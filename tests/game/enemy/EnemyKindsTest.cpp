/*
 * Checks the enemy kinds against the stats table and exercises the moves that set some of them
 * apart: the bomb, the shot, the dust and the death effect. The first test instantiates templates
 * directly to inspect their parts. The others spawn live enemies through the fixture, trigger a
 * blast, an attack or a death, and look at the scene at chosen moments. Those moments sit just
 * before or after an expected change, so altering a wait can make a check pass or fail for the
 * wrong reason.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/BulletEnemy.h"
#include "game/enemy/EnemyBoomb.h"
#include "game/enemy/EnemyGiant.h"
#include "game/enemy/EnemyShoot.h"
#include "game/enemy/racruoi.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

using namespace fw;

namespace {

class EnemyKinds : public EnemyWorld {};

TEST_F(EnemyKinds, EveryKindIsACompleteEnemyAndBossesStandOutBySize) {
    struct Extras {
        bool boomb, shoot, giant, dust;
    };
    // What each row of the enemy table is; the kind number is the row's id.
    const std::map<std::string, Extras> byName = {
        {"Walker", {false, false, false, false}},  {"Runner", {false, false, false, false}},
        {"Brute", {false, false, true, false}},    {"Bomber", {true, false, false, false}},
        {"Spitter", {false, true, false, false}},  {"Giant", {false, false, true, false}},
        {"Warlord", {false, false, true, true}},   {"Behemoth", {false, false, true, true}},
        {"Overlord", {false, true, false, true}},  {"Juggernaut", {false, false, true, true}},
    };
    auto table = AssetStore::LoadText("tables", "EnemyStats");
    ASSERT_TRUE(table.ok) << table.error;
    std::map<int, std::string> names;
    for (const auto& row : nlohmann::json::parse(table.text))
        names[row.at("id").get<int>()] = row.at("name").get<std::string>();
    // A repeated id overwrites its earlier entry, so ten rows with one duplicate give nine names
    // and fail here. Together with the per-kind lookup below, this proves the ids run from 1 to
    // the kind count without gaps.
    ASSERT_EQ(names.size(), static_cast<size_t>(kEnemyKindCount));
    // Both start at the far end of their range, so the first kind of each group replaces them.
    float largestCommon = 0.0f, smallestBoss = 1e9f;
    for (int kind = 1; kind <= kEnemyKindCount; ++kind) {
        ASSERT_EQ(names.count(kind), 1u) << "kind " << kind;
        const std::string& name = names[kind];
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + name);
        ASSERT_EQ(byName.count(name), 1u);
        // Kinds from 7 up carry the Boss prefix: a row 4 named Bomber needs the template name
        // EnemyBomber, a row 7 named Warlord needs BossWarlord.
        EXPECT_EQ(EnemyTemplate(kind).name, (kind >= 7 ? "Boss" : "Enemy") + name);
        GameObject* o = EnemyTemplate(kind).Instantiate(scene());
        EXPECT_EQ(o->tag, Variable::TagEnemy);
        auto* e = o->GetComponent<EnemyComponent>();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(o->GetComponent<NavMeshAgent>(), nullptr);
        // Asserted rather than expected, because the lines below dereference these pointers.
        ASSERT_TRUE(e->body && e->collider && e->animator && e->model && e->hpBar && e->hpImage);
        EXPECT_FALSE(e->body->useGravity);
        EXPECT_TRUE(e->collider->isTrigger);
        EXPECT_TRUE(e->matDefault && e->matAttack && e->matSlow && e->matDie);
        EXPECT_EQ(e->animator->layerCount(), 2);
        for (const char* state : {Variable::AnimEnemyRun, Variable::AnimEnemyAttack, Variable::AnimEnemyIdle,
                                  Variable::AnimEnemyDie})
            for (int layer = 0; layer < 2; ++layer) EXPECT_TRUE(e->animator->HasState(state, layer)) << state;
        const Extras& x = byName.at(name);
        // Presence is compared with the flag in both directions, so an extra component on the
        // wrong kind fails just as a missing one does.
        EXPECT_EQ(o->GetComponent<EnemyBoomb>() != nullptr, x.boomb);
        EXPECT_EQ(o->GetComponent<EnemyShoot>() != nullptr, x.shoot);
        EXPECT_EQ(e->isTypeShoot, x.shoot);
        EXPECT_EQ(o->GetComponent<EnemyGiant>() != nullptr, x.giant);
        EXPECT_EQ(o->GetComponent<racruoi>() != nullptr, x.dust);
        float scale = e->model->transform().localScale.x;
        if (kind >= 7)
            smallestBoss = std::min(smallestBoss, scale);
        else
            largestCommon = std::max(largestCommon, scale);
    }
    EXPECT_GE(smallestBoss, 2.0f);
    // Compares the smallest boss with the largest common enemy, which covers every pairing between
    // the two groups.
    EXPECT_GT(smallestBoss, largestCommon);

    // These are the ids just outside the range 1 to 10. Each pass has its own log capture, so the
    // message for 0 cannot satisfy the check for 11.
    for (int kind : {0, 11}) {
        LogCapture log;
        EXPECT_FALSE(EnemyTemplate(kind));
        EXPECT_TRUE(log.Contains("no enemy kind " + std::to_string(kind)));
    }
}

TEST_F(EnemyKinds, TwoBlastsWithinASecondKeepTheFirstHide) {
    EnemyComponent* bomber = Spawn(4, {10.0f, 0.0f, 10.0f}, 100.0f);
    auto* boomb = bomber->gameObject()->GetComponent<EnemyBoomb>();
    boomb->Boom();
    EXPECT_TRUE(boomb->boombEfx->activeSelf());
    harness.RunSeconds(0.5);
    boomb->Boom();
    EXPECT_TRUE(boomb->boombEfx->activeSelf());
    // This is 1.05 s after the first blast but only 0.55 s after the second. The effect is gone
    // because the first hide, due at one second, still runs; a hide restarted by the second blast
    // would leave it showing until 1.5 s.
    harness.RunSeconds(0.55);
    EXPECT_FALSE(boomb->boombEfx->activeSelf());
}

TEST_F(EnemyKinds, ABlastHurtsTheEnemiesItReachesButNotTheBomber) {
    EnemyComponent* bomber = Spawn(4, {10.0f, 0.0f, 10.0f}, 100.0f);
    // One unit from the bomber, inside the blast; the next enemy stands ten units away, outside
    // it.
    EnemyComponent* near = Spawn(1, {11.0f, 0.0f, 10.0f}, 100.0f);
    EnemyComponent* far = Spawn(1, {20.0f, 0.0f, 10.0f}, 100.0f);
    harness.PhysicsStep();
    bomber->gameObject()->GetComponent<EnemyBoomb>()->Boom();
    // The blast stays up for a second: its volume costs once per entry, not per step.
    harness.RunSeconds(0.5);
    // One hit takes 70 of the 100 points. A second hit during the half second would leave less
    // than 30.
    EXPECT_EQ(near->hpCurent, 30.0f);
    EXPECT_EQ(far->hpCurent, 100.0f);
    EXPECT_EQ(bomber->hpCurent, 100.0f);
}

TEST_F(EnemyKinds, TheBombBlinksBlackRedGreen) {
    EnemyComponent* bomber = Spawn(4, {10.0f, 0.0f, 10.0f}, 100.0f);
    auto* boomb = bomber->gameObject()->GetComponent<EnemyBoomb>();
    // The list starts with the material worn before any frame and grows only on a change, so a
    // colour held for several frames appears once. Four entries therefore need three changes
    // within the 40 frames.
    std::vector<MaterialRef> seen{boomb->model->material};
    for (int frame = 0; frame < 40; ++frame) {
        harness.Frame();
        if (boomb->model->material != seen.back()) seen.push_back(boomb->model->material);
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], boomb->black);
    EXPECT_EQ(seen[1], boomb->red);
    EXPECT_EQ(seen[2], boomb->green);
    EXPECT_EQ(seen[3], boomb->black);
    // The body keeps its own look.
    EXPECT_EQ(bomber->model->material, bomber->matDefault);
}

TEST_F(EnemyKinds, AttackAndDeathAnimationsCallTheKindsMoves) {
    // A shooter within reach attacks at once; its attack animation lets the shot go.
    EnemyComponent* shooter = Spawn(9, {0.0f, 0.0f, 4.0f}, 100.0f);
    shooter->AttackPlayer();
    harness.RunSeconds(0.6);
    int flying = 0;
    // Each active bullet adds one, so the total shows that a single shot left the pool.
    for (GameObject* o : pool->listBulletEnemyPooled) flying += o->activeSelf();
    EXPECT_EQ(flying, 1);
    harness.RunSeconds(0.2);

    // A bomber and a boss side by side at the player: the blow lands at the middle of the swing.
    EnemyComponent* bomber = Spawn(4, {10.0f, 0.0f, 0.0f}, 100.0f);
    EnemyComponent* boss = Spawn(7, {10.6f, 0.0f, 0.0f}, 100.0f);
    // Midway between the two in x and 0.8 away in z, so the player is about 0.85 from both the
    // bomber and the boss.
    player->transform.SetPosition({10.3f, 0.0f, 0.8f});
    bomber->AttackPlayer();
    boss->AttackPlayer();
    auto* blast = bomber->gameObject()->GetComponent<EnemyBoomb>()->boombEfx;
    auto* dust = boss->gameObject()->Find("Dust")->GetComponent<ParticleEmitter>();
    // The checks at 0.45 s and 0.55 s bracket the blow: nothing may show at the first, and both
    // effects must show at the second.
    harness.RunSeconds(0.45);
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_FALSE(dust->isPlaying());
    harness.RunSeconds(0.1);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(dust->isPlaying());

    EnemyComponent* giant = Spawn(6, {-10.0f, 0.0f, 0.0f}, 100.0f);
    GameObject* efx = giant->gameObject()->GetComponent<EnemyGiant>()->efxDie;
    // The damage equals the giant's full hit points, which is enough to kill it.
    giant->CheckHpCurrent(100.0f);
    harness.RunSeconds(0.5);
    EXPECT_TRUE(efx->activeSelf());
    harness.RunSeconds(4.0);
    // The same giant is reused 4.5 s after its death, so an effect left on from that death would
    // still show when it attacks again.
    Respawn(giant, {-10.0f, 0.0f, 0.0f}, 100.0f);
    giant->AttackPlayer();
    harness.Frame();
    EXPECT_FALSE(efx->activeSelf());
}

} // namespace
