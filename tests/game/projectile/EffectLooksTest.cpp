/*
 * Checks how effects look over time: the shape and fade of a lightning bolt, muzzle flashes,
 * pooled area effects, the swelling sun flare and the blink rhythm of a fuse. The world tests take
 * an object from the pool or fire it from the gun, start it, advance frames or seconds, and then
 * read its emitters, meshes and colours. Their shared concern is reuse: an object that goes back
 * to its pool must stop playing, and one shown again must start afresh. The fuse test needs no
 * world, as it samples a plain function of time.
 */
#include "game/projectile/EffectLooks.h"
#include "game/projectile/Boxing.h"
#include "game/projectile/BulletKatana.h"
#include "game/projectile/BulletReaper.h"
#include "game/projectile/BulletSniper.h"
#include "game/projectile/BulletThunder.h"
#include "game/projectile/BulletVit.h"
#include "game/projectile/LavaBoom.h"
#include "game/projectile/Projectile.h"
#include "game/projectile/SunAOE.h"
#include "game/weapons/WeaponFixture.h"

#include "engine/visual/Visual.h"

#include <set>
#include <string>
#include <vector>

using namespace fw;

namespace {

// The character holds fire (gun 0 has no routine), so only what a test starts shows.
class EffectLooksWorld : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        Build(0);
    }

    // Asked about objects on show and about ones already switched off, where an emitter that still
    // plays would otherwise go unnoticed.
    static std::vector<ParticleEmitter*> Playing(GameObject* root) {
        std::vector<ParticleEmitter*> out;
        for (ParticleEmitter* e : root->GetComponentsInChildren<ParticleEmitter>(true))
            if (e->isPlaying())
                out.push_back(e);
        return out;
    }
};

TEST_F(EffectLooksWorld, ABoltSpansExactlyItsEndPointsAtEveryRedrawAndKinksBetween) {
    GameObject* o = pool->GetPooledThunderBullet();
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    auto* bolt = o->GetComponent<BulletThunder>();
    bolt->StartInit();
    glm::vec3 from{-2.0f, 1.0f, 1.0f}, to{3.0f, 1.5f, 6.0f};
    bolt->pos1->transform.SetPosition(from);
    bolt->pos2->transform.SetPosition(to);
    const glm::vec3* storage = nullptr;
    std::set<std::vector<float>> shapes;
    // The loop also ends if the bolt is switched off, so its points are read only while it shows.
    for (int frame = 0; frame < 30 && o->activeSelf(); ++frame) {
        if (frame == 15) {
            // The target it strikes moves on; the bolt follows it.
            to = {4.0f, 1.0f, 5.0f};
            bolt->pos2->transform.SetPosition(to);
        }
        Frames(1);
        const std::vector<glm::vec3>& points = bolt->line->points;
        // A line of kSegments pieces has one point more than it has pieces, counting both ends.
        ASSERT_EQ(points.size(), static_cast<size_t>(BulletThunder::kSegments + 1));
        EXPECT_EQ(points.front(), from);
        EXPECT_EQ(points.back(), to);
        if (!storage)
            storage = points.data();
        // A reallocated vector would give another data pointer, so this catches a bolt that builds
        // a new point list for each redraw.
        EXPECT_EQ(points.data(), storage) << "the points keep their storage from frame to frame";
        float widest = 0.0f;
        std::vector<float> shape;
        for (const glm::vec3& p : points) {
            // Away from the straight line, and never further than the kinks may reach.
            glm::vec3 d = to - from;
            // Projects the point onto the line between the ends: t is the share of the way along
            // it, and off is the distance left over. The start point gives t = 0 and off = 0.
            // Before the target moves, d is (5, 0.5, 5) and its squared length is 50.25.
            float t = glm::dot(p - from, d) / glm::dot(d, d);
            float off = glm::length(p - (from + d * t));
            widest = std::max(widest, off);
            EXPECT_LE(off, BulletThunder::kJitter * 1.2f);
            shape.push_back(p.x);
        }
        EXPECT_GT(widest, 0.05f) << "a bolt is jagged, not a straight line";
        // The set drops repeated shapes, so its size counts distinct ones. The target's move alone
        // would yield just two, so reaching four takes kinks that change by themselves.
        shapes.insert(shape);
    }
    EXPECT_GE(shapes.size(), 4u) << "the kinks jump while the bolt shows";
}

TEST_F(EffectLooksWorld, ABoltFadesAfterItsFlashAndIsGoneWithItsObject) {
    GameObject* o = pool->GetPooledThunderBullet();
    o->SetActive(true);
    auto* bolt = o->GetComponent<BulletThunder>();
    bolt->StartInit();
    Frames(2);
    // Kept as the reference for the later fade check, which compares against this measured alpha
    // rather than a fixed one.
    float bright = bolt->line->color.a;
    EXPECT_GT(bright, 0.9f);
    EXPECT_FALSE(Playing(bolt->efx).empty()) << "the flash plays while it is shown";
    Seconds(0.7);
    EXPECT_LT(bolt->line->color.a, 0.7f * bright);
    EXPECT_FALSE(bolt->efx->activeSelf());
    // Together with the two frames and the 0.7 s above, this brings the bolt to a little over 1.3
    // s, by when the whole object must be off.
    Seconds(0.6);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(Playing(o).empty());
}

// Every kind fired into the open sky: it flies with its looks playing, and once it is
// back in its pool not one of its emitters still plays.
TEST_F(EffectLooksWorld, EveryShotKindStopsItsEffectsWhenItGoesBackToItsPool) {
    // Runs over the pool's own template list, so a newly added kind is covered without a change
    // here, provided it starts by plain fire or by one of the calls below.
    for (int kind = 0; kind < static_cast<int>(pool->projectileTemplates.size()); ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Earlier shots of this kind may still be active, so the new one is found as the object
        // that was not in this list.
        std::vector<GameObject*> before = Active(kind);
        gun().Fire(0.0f, 30.0f, 40.0f, kind, 10.0f, 600.0f, gun().akShootPosOrigin);
        GameObject* shot = nullptr;
        for (GameObject* o : Active(kind))
            if (std::find(before.begin(), before.end(), o) == before.end())
                shot = o;
        ASSERT_NE(shot, nullptr);
        // The gun's plain fire starts plain shots; the other kinds start through their own call.
        if (auto* rocket = shot->GetComponent<BulletVit>())
            rocket->Fire();
        if (auto* slug = shot->GetComponent<BulletSniper>())
            slug->Fire();
        if (auto* blade = shot->GetComponent<BulletKatana>())
            blade->Fire();
        if (auto* glove = shot->GetComponent<Boxing>())
            glove->Fire();
        Frames(3);
        EXPECT_FALSE(Playing(shot).empty()) << "the muzzle flash plays";
        // Longer than the three seconds a shot may fly without hitting anything, so the shot has
        // expired by itself.
        Seconds(3.2);
        ASSERT_FALSE(shot->activeSelf());
        EXPECT_TRUE(Playing(shot).empty());
    }
}

TEST_F(EffectLooksWorld, AMuzzleFlashStaysAtTheMuzzleAndGoesOutWhileTheShotFlies) {
    GameObject* origin = gun().akShootPosOrigin;
    glm::vec3 muzzle = origin->transform.position();
    gun().Fire(muzzle.x, muzzle.y, muzzle.z + 20.0f, 0, 10.0f, 600.0f, origin);
    GameObject* shot = Active(0).front();
    auto* bullet = shot->GetComponent<Projectile>();
    auto* burst = bullet->muzzleParticle->GetComponent<EffectBurst>();
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(burst->flash, nullptr);
    Frames(1);
    EXPECT_TRUE(burst->flash->enabled());
    Seconds(0.2);
    // The shot must be well away while the flash is still within a thousandth of a unit of the
    // muzzle, which shows that the flash does not travel with it.
    EXPECT_GT(glm::distance(shot->transform.position(), muzzle), 1.0f);
    EXPECT_LT(glm::distance(bullet->muzzleParticle->transform.position(), muzzle), 1e-3f);
    EXPECT_FALSE(burst->flash->enabled()) << "a flash lasts a few frames";
    // Used again, it starts at its new muzzle.
    Seconds(3.0);
    ASSERT_FALSE(shot->activeSelf());
    // Moving the character shifts the muzzle, so a flash left at its old place would be noticed.
    player->transform.SetPosition({5.0f, 0.0f, 0.0f});
    Frames(1);
    glm::vec3 moved = origin->transform.position();
    gun().Fire(moved.x, moved.y, moved.z + 20.0f, 0, 10.0f, 600.0f, origin);
    Frames(1);
    // Reads through the bullet pointer of the first shot, so this relies on the pool handing out
    // the same object again.
    EXPECT_LT(glm::distance(bullet->muzzleParticle->transform.position(), moved), 1e-3f);
    EXPECT_TRUE(burst->flash->enabled());
}

// Area effects taken from their pools: their looks play while shown and stop with them.
TEST_F(EffectLooksWorld, PooledAreaEffectsPlayWhileShownAndStopWhenReleased) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        GameObject* (*take)(ObjectPool&);
        double lives;
    };
    const Case cases[] = {
        {"lava", [](ObjectPool& p) { return p.GetPooledBoomLava(); }, 5.0},
        {"sun", [](ObjectPool& p) { return p.GetPooledSunAOE(); }, 2.2},
        {"acid", [](ObjectPool& p) { return p.GetPooledAcidRange(); }, 5.0},
        {"reaper", [](ObjectPool& p) { return p.GetPoolerReaperBullet(); }, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = c.take(*pool);
        ASSERT_NE(o, nullptr);
        o->SetActive(true);
        // Lava and reaper need a call to begin their run, while the sun and acid effects run from
        // activation alone.
        if (auto* lava = o->GetComponent<LavaBoom>())
            lava->SetActiveFalseDelay(5.0f);
        if (auto* reaper = o->GetComponent<BulletReaper>())
            reaper->StartInit();
        Frames(2);
        EXPECT_FALSE(Playing(o).empty());
        // The two frames above have already used part of the lifetime, and the extra 0.1 s carries
        // the wait past its end.
        Seconds(c.lives + 0.1);
        ASSERT_FALSE(o->activeSelf());
        EXPECT_TRUE(Playing(o).empty());
    }
}

TEST_F(EffectLooksWorld, ASunBlastSwellsFadesAndPutsItsFlareOutBeforeItEnds) {
    GameObject* o = pool->GetPooledSunAOE();
    o->SetActive(true);
    SwellFade* flare = o->GetComponentInChildren<SwellFade>();
    ASSERT_NE(flare, nullptr);
    Frames(1);
    float size = flare->mesh->size.x, alpha = flare->mesh->material->color.a;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // Leaves before size and alpha are updated, so both keep the values of the last frame in
        // which the flare was visible.
        if (!flare->mesh->enabled())
            break;
        EXPECT_GE(flare->mesh->size.x, size);
        EXPECT_LE(flare->mesh->material->color.a, alpha);
        size = flare->mesh->size.x;
        alpha = flare->mesh->material->color.a;
    }
    // The last visible size is exactly the target size, so the flare finishes its growth before it
    // goes out.
    EXPECT_FLOAT_EQ(size, flare->toSize.x);
    EXPECT_FALSE(flare->mesh->enabled()) << "spent before the blast goes back to its pool";
    EXPECT_TRUE(o->activeSelf());
    // The next showing starts small and bright again.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(flare->mesh->enabled());
    // No start call is made after the object is shown again, so activation alone must reset the
    // flare.
    EXPECT_LT(flare->mesh->size.x, 0.5f * flare->toSize.x);
}

TEST(FuseLit, TheBlinksComeFasterAsTheFuseBurnsDown) {
    const float fuse = 0.5f;
    auto switches = [&](float from, float to) {
        int n = 0;
        bool last = looks::FuseLit(from, fuse);
        // Steps of half a millisecond sample a third of the 0.5 s fuse about 333 times, fine
        // enough to count each change between lit and dark as long as blinks last longer than a
        // step.
        for (float t = from; t <= to; t += 0.0005f) {
            bool lit = looks::FuseLit(t, fuse);
            n += lit != last;
            last = lit;
        }
        return n;
    };
    // Both spans are equally long, so comparing the raw counts compares the blink rates.
    int first = switches(0.0f, fuse / 3.0f), last = switches(2.0f * fuse / 3.0f, fuse);
    EXPECT_GE(first, 1);
    EXPECT_GT(last, 2 * first);
    EXPECT_TRUE(looks::FuseLit(0.0f, fuse)) << "the fuse lights at once";
    EXPECT_TRUE(looks::FuseLit(0.1f, 0.0f)) << "no fuse: lit";
}

} // namespace
