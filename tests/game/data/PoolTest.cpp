/*
 * Checks the object pools by building them in a real scene, running one frame and then asking for
 * objects. A pool hands out the first inactive object in its list and makes a new one from its
 * template when none is free. The object stays in the list, and it is the caller's SetActive that
 * marks it as taken, so the tests switch objects on and off to steer which one comes next.
 * ObjectPool counts projectile kinds from 0, while PoolEnemy counts enemy kinds from 1.
 */
#include "engine/core/EngineFixture.h"

#include "engine/log/Log.h"
#include "game/data/ObjectPool.h"
#include "game/data/PoolEnemy.h"

#include <functional>
#include <string>
#include <vector>

using namespace fw;

namespace {

// The template's name is what tells copies apart later: a test sees which template an object came
// from by reading its name.
Template Named(const std::string& name) {
    return Template{name, [](GameObject& root) { root.AddComponent<Component>(); }};
}

class PoolTest : public EngineTest {
protected:
    // Built the way a scene builds its managers: fields first, then everyone wakes;
    // the first frame runs Start, which makes the start-up copies.
    template <class Pool> Pool* Make(const std::function<void(Pool&)>& configure) {
        // Configuring has to happen between BeginBuild and EndBuild, because the templates and
        // counts must be in place before the frame that makes the copies.
        scene().BeginBuild();
        auto* pool = scene().CreateObject("Pool")->AddComponent<Pool>();
        configure(*pool);
        scene().EndBuild();
        Engine::Tick(Engine::kHeadlessFrame);
        return pool;
    }
    // Takes `n` objects and puts each in use, as a caller does before its next request.
    static std::vector<GameObject*> TakeInUse(int n, const std::function<GameObject*()>& take) {
        // Each object must be switched on before the next request, or the pool would hand out the
        // same one again. On a null the loop ends early and the result is shorter than n, which is
        // why callers assert its size before indexing.
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            GameObject* o = take();
            EXPECT_NE(o, nullptr);
            if (!o) break;
            EXPECT_FALSE(o->activeSelf()) << "a pool hands out inactive objects";
            o->SetActive(true);
            out.push_back(o);
        }
        return out;
    }
};

// Member pointers let one test walk every single-template pool: the list, the template and the
// getter of a row must belong together, and a getter wired to a neighbour's list or template shows
// up as a wrong name or object.
struct SinglePoolCase {
    const char* list;
    std::vector<GameObject*> ObjectPool::*pool;
    Template ObjectPool::*tpl;
    GameObject* (ObjectPool::*get)();
    size_t madeAtStart;
};

// A new single-template pool needs a row here to be covered, with the number of copies it makes at
// start.
const SinglePoolCase kSinglePools[] = {
    {"ListBoomLavaPool", &ObjectPool::ListBoomLavaPool, &ObjectPool::boomLavaTemplate, &ObjectPool::GetPooledBoomLava,
     100},
    {"listReaperBulletPolled", &ObjectPool::listReaperBulletPolled, &ObjectPool::reaperBulletTemplate,
     &ObjectPool::GetPoolerReaperBullet, 20},
    {"listThunderBulletPooled", &ObjectPool::listThunderBulletPooled, &ObjectPool::thunderBulletTemplate,
     &ObjectPool::GetPooledThunderBullet, 20},
    {"listSunAOEPooled", &ObjectPool::listSunAOEPooled, &ObjectPool::sunAOETemplate, &ObjectPool::GetPooledSunAOE,
     20},
    {"listCoinPooled", &ObjectPool::listCoinPooled, &ObjectPool::coinTemplate, &ObjectPool::GetPooledCoin, 50},
    {"listBulletEnemyPooled", &ObjectPool::listBulletEnemyPooled, &ObjectPool::bulletEnemyTemplate,
     &ObjectPool::GetPooledBulletEnemy, 20},
    {"listIndicator", &ObjectPool::listIndicator, &ObjectPool::indicatorTemplate, &ObjectPool::GetPooledIndicator,
     10},
    {"listBombIndicator", &ObjectPool::listBombIndicator, &ObjectPool::bombIndicatorTemplate,
     &ObjectPool::GetPooledBombItemIndicator, 10},
    {"listHelthIndicator", &ObjectPool::listHelthIndicator, &ObjectPool::helthIndicatorTemplate,
     &ObjectPool::GetPooledHealthItemIndicator, 10},
    {"listRepairIndicator", &ObjectPool::listRepairIndicator, &ObjectPool::repairIndicatorTemplate,
     &ObjectPool::GetPooledRepairIndicator, 10},
    {"listCrossHair", &ObjectPool::listCrossHair, &ObjectPool::crossHairTemplate, &ObjectPool::GetPooledCrossHair, 10},
    {"listText3D", &ObjectPool::listText3D, &ObjectPool::text3DTemplate, &ObjectPool::GetPooledText3D, 10},
    {"listEnemyPunchEfx", &ObjectPool::listEnemyPunchEfx, &ObjectPool::enemyPunchEfxTemplate,
     &ObjectPool::GetPooledEnemyPunchEfx, 10},
    {"listHitEffect", &ObjectPool::listHitEffect, &ObjectPool::hitEffectTemplate, &ObjectPool::GetPooledHitEffect, 10},
    {"listEfxCoinCollide", &ObjectPool::listEfxCoinCollide, &ObjectPool::efxCoinCollideTemplate,
     &ObjectPool::GetPooledEfxCoinCollide, 10},
    {"listAcidRange", &ObjectPool::listAcidRange, &ObjectPool::acidRangeTemplate, &ObjectPool::GetPooledAcidRange,
     10},
};

TEST_F(PoolTest, EverySinglePoolMakesItsCopiesAtStartAndGrowsFromItsOwnTemplate) {
    auto* pool = Make<ObjectPool>([](ObjectPool& p) {
        // Each template is named after its own list, so an object made from the wrong template is
        // caught by its name.
        for (const auto& c : kSinglePools) p.*c.tpl = Named(c.list);
    });
    for (const auto& c : kSinglePools) {
        auto& list = pool->*c.pool;
        ASSERT_EQ(list.size(), c.madeAtStart) << c.list;
        for (GameObject* o : list) {
            EXPECT_EQ(o->name, c.list);
            EXPECT_FALSE(o->activeSelf());
            EXPECT_EQ(o->parent(), pool->gameObject());
        }
        // With every copy inactive the getter returns the first, and asking does not take it out
        // of the list.
        EXPECT_EQ((pool->*c.get)(), list.front()) << c.list;
        // Using up the whole list forces the next request to make an object, which must be
        // appended so that it can be reused later.
        for (GameObject* o : list) o->SetActive(true);
        GameObject* grown = (pool->*c.get)();
        ASSERT_NE(grown, nullptr) << c.list;
        EXPECT_EQ(grown->name, c.list);
        EXPECT_EQ(list.size(), c.madeAtStart + 1) << c.list;
        EXPECT_EQ(list.back(), grown) << c.list;
    }
}

TEST_F(PoolTest, ProjectilesAreMadePassByPassInTemplateOrder) {
    auto* pool = Make<ObjectPool>([](ObjectPool& p) {
        p.projectileTemplates = {Named("Shot0"), Named("Shot1"), Named("Shot2")};
        p.amountToPool = 2;
    });
    std::vector<std::string> order;
    for (GameObject* child : pool->gameObject()->children()) order.push_back(child->name);
    // The outer loop is over copies and the inner one over templates: with 2 copies of 3 kinds the
    // children run 0, 1, 2, 0, 1, 2. Grouping by kind would give 0, 0, 1, 1, 2, 2 and fail here.
    EXPECT_EQ(order, (std::vector<std::string>{"Shot0", "Shot1", "Shot2", "Shot0", "Shot1", "Shot2"}));
    ASSERT_EQ(pool->pooledObjectsListLists.size(), 3u);
    for (int kind = 0; kind < 3; ++kind) {
        auto& list = pool->pooledObjectsListLists[kind].pooledObjectsList;
        ASSERT_EQ(list.size(), 2u);
        for (GameObject* o : list) EXPECT_EQ(o->name, "Shot" + std::to_string(kind));
        EXPECT_EQ(pool->GetPooledBullet(kind), list.front());
    }
}

TEST_F(PoolTest, TheShotPastTheStartUpCountIsNewAndAnEndedShotIsReusedNext) {
    auto* pool = Make<ObjectPool>([](ObjectPool& p) {
        p.projectileTemplates = {Named("Shot0"), Named("Shot1")};
        p.amountToPool = 20;
    });
    auto& list = pool->pooledObjectsListLists[0].pooledObjectsList;
    // Twenty requests use up the start-up copies, so the twenty-first, at index 20, has to be a
    // new object at the end of the list.
    auto shots = TakeInUse(21, [&] { return pool->GetPooledBullet(0); });
    ASSERT_EQ(shots.size(), 21u);
    EXPECT_EQ(list.size(), 21u);
    EXPECT_EQ(shots[20], list.back());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(shots[i], list[i]) << "the start-up copies go first";

    // Index 13 is now the only free entry, so it must come back and the list must stay at 21.
    shots[13]->SetActive(false);
    EXPECT_EQ(pool->GetPooledBullet(0), shots[13]);
    EXPECT_EQ(list.size(), 21u);
    EXPECT_EQ(pool->pooledObjectsListLists[1].pooledObjectsList.size(), 20u) << "other kinds untouched";
}

TEST_F(PoolTest, TheEarliestMadeFreeObjectIsReusedFirst) {
    auto* pool = Make<ObjectPool>([](ObjectPool& p) { p.coinTemplate = Named("Coin"); });
    auto coins = TakeInUse(50, [&] { return pool->GetPooledCoin(); });
    ASSERT_EQ(coins.size(), 50u);
    // Index 40 is freed before index 7, yet 7 is returned: the search follows list order, not the
    // order in which objects were released.
    coins[40]->SetActive(false);
    coins[7]->SetActive(false);
    EXPECT_EQ(pool->GetPooledCoin(), coins[7]);
}

TEST_F(PoolTest, AnObjectUnderAnInactiveParentCountsAsFree) {
    auto* pool = Make<ObjectPool>([](ObjectPool& p) { p.coinTemplate = Named("Coin"); });
    auto coins = TakeInUse(50, [&] { return pool->GetPooledCoin(); });
    ASSERT_EQ(coins.size(), 50u);
    // The coin's own active flag stays on and only its new parent is off, so the pool must look at
    // the state in the hierarchy and not at the flag alone.
    auto* holder = scene().CreateObject("Holder", nullptr, false);
    coins[3]->SetParent(holder);
    EXPECT_EQ(pool->GetPooledCoin(), coins[3]);
}

TEST_F(PoolTest, EnemiesBeyondTheStartUpCountAreMadeOnceAndAllReusedAfterTheyDie) {
    auto* pool = Make<PoolEnemy>([](PoolEnemy& p) {
        p.enemyTemplates = {Named("Enemy1"), Named("Enemy2")};
        p.listAmountSpawn = {5, 2};
    });
    // Kind 1 uses the list at index 0, so the list index is the kind minus one.
    auto& list = pool->PooledObjectsListLists[0].pooledObjectsList;
    ASSERT_EQ(list.size(), 5u);
    // Eight live enemies take the 5 start-up copies and 3 new ones, which stay in the list for the
    // second round.
    auto alive = TakeInUse(8, [&] { return pool->GetPoolEnenyList(1); });
    ASSERT_EQ(alive.size(), 8u);
    EXPECT_EQ(list.size(), 8u);
    for (GameObject* o : alive) o->SetActive(false);

    auto again = TakeInUse(8, [&] { return pool->GetPoolEnenyList(1); });
    EXPECT_EQ(again, alive) << "all eight reused, in list order";
    EXPECT_EQ(list.size(), 8u);
    // All eight are in use again, so this request grows the list to 9. The other kind keeps its 2.
    GameObject* ninth = pool->GetPoolEnenyList(1);
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(ninth->name, "Enemy1");
    EXPECT_EQ(pool->PooledObjectsListLists[1].pooledObjectsList.size(), 2u);
}

TEST_F(PoolTest, AnEnemyKindWithNoStartUpCopiesMakesItsFirstOnRequest) {
    // The third kind has no count at all, which means none.
    auto* pool = Make<PoolEnemy>([](PoolEnemy& p) {
        p.enemyTemplates = {Named("Enemy1"), Named("Enemy2"), Named("Enemy3")};
        // Kind 2 has a count of 0 and kind 3 lies past the end of the list. Both must start empty
        // without the counts being read out of range.
        p.listAmountSpawn = {1, 0};
    });
    for (int kind : {2, 3}) {
        auto& list = pool->PooledObjectsListLists[kind - 1].pooledObjectsList;
        EXPECT_TRUE(list.empty());
        GameObject* first = pool->GetPoolEnenyList(kind);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, "Enemy" + std::to_string(kind));
        EXPECT_FALSE(first->activeSelf());
        // The first object made on request joins the list, so it can be found again once it is
        // free.
        EXPECT_EQ(list, std::vector<GameObject*>{first});
    }
}

TEST_F(PoolTest, AKindOutsideTheTemplateListGivesNothingAndIsLogged) {
    auto* objects = Make<ObjectPool>([](ObjectPool& p) {
        p.projectileTemplates = {Named("Shot0"), Named("Shot1")};
        p.amountToPool = 1;
    });
    auto* enemies = Make<PoolEnemy>([](PoolEnemy& p) {
        p.enemyTemplates = {Named("Enemy1")};
        p.listAmountSpawn = {1};
    });
    struct Case {
        const char* what;
        std::function<GameObject*()> take;
    };
    // These are the values just outside each range: two projectile templates allow 0 and 1, and
    // one enemy template allows only 1.
    const Case cases[] = {
        {"projectile -1", [&] { return objects->GetPooledBullet(-1); }},
        {"projectile 2", [&] { return objects->GetPooledBullet(2); }},
        {"enemy 0", [&] { return enemies->GetPoolEnenyList(0); }},
        {"enemy 2", [&] { return enemies->GetPoolEnenyList(2); }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        EXPECT_EQ(c.take(), nullptr) << c.what;
        ASSERT_FALSE(log.lines.empty()) << c.what;
        EXPECT_EQ(log.lines.front().first, LogLevel::Error) << c.what;
    }
}

TEST_F(PoolTest, APoolWithoutATemplateGivesNothingAndSaysSoOnce) {
    // The capture starts before the pool is built, so complaints made during start-up would be
    // seen as well.
    LogCapture log;
    auto* pool = Make<ObjectPool>([](ObjectPool& p) { p.coinTemplate = Named("Coin"); });
    EXPECT_TRUE(pool->ListBoomLavaPool.empty());
    EXPECT_TRUE(log.lines.empty()) << "an unused pool need not have a template";
    EXPECT_EQ(pool->GetPooledBoomLava(), nullptr);
    EXPECT_EQ(pool->GetPooledBoomLava(), nullptr);
    // Two failed requests leave one line, so a pool asked every frame does not flood the log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("ListBoomLavaPool"));
    // A missing template affects its own list only; the coin pool of the same component still
    // serves.
    EXPECT_NE(pool->GetPooledCoin(), nullptr);
}

TEST_F(PoolTest, InstancesAreSetOnWakeAndClearedOnDestroy) {
    auto* objects = Make<ObjectPool>([](ObjectPool&) {});
    auto* enemies = Make<PoolEnemy>([](PoolEnemy&) {});
    EXPECT_EQ(ObjectPool::ins, objects);
    EXPECT_EQ(PoolEnemy::ins, enemies);
    scene().Destroy(objects->gameObject());
    scene().Destroy(enemies->gameObject());
    // The statics are read only after a further frame, so the test does not require Destroy to
    // clear them before it returns.
    Engine::Tick(Engine::kHeadlessFrame);
    EXPECT_EQ(ObjectPool::ins, nullptr);
    EXPECT_EQ(PoolEnemy::ins, nullptr);
}

} // namespace
