/*
 * Checks that an enemy built from separate parts still acts as one figure: its structure, its
 * swapped materials, its death pose and its hit scaling. The tests spawn through the shared
 * fixture, drive the enemy with CheckHpCurrent or EffectByFreezerGun, advance the harness, then
 * read the renderers or the model transform. Materials and poses are read after frames have run,
 * so the order of hit, wait and check matters.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/anim/FigurePose.h"
#include "engine/visual/Visual.h"

#include <map>

using namespace fw;

namespace {

constexpr glm::vec3 kFar{10.0f, 0.0f, 10.0f};

using EnemyFigure = EnemyWorld;

// Every renderer of the enemy's figure (not its bar, bomb or effects).
std::vector<MeshRenderer*> FigureOf(EnemyComponent* e) {
    return e->model->gameObject()->GetComponentsInChildren<MeshRenderer>(true);
}

TEST_F(EnemyFigure, EveryKindIsAFigurePosedFromItsAnimator) {
    for (int kind = 1; kind <= kEnemyKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Three units per kind keep the enemies apart: kind 1 stands at x 13, kind 2 at x 16.
        EnemyComponent* e = Spawn(kind, kFar + glm::vec3(3.0f * kind, 0.0f, 0.0f), 100.0f);
        auto* pose = e->gameObject()->GetComponent<FigurePose>();
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->Part(FigurePart::Body), e->model->gameObject());
        for (FigurePart p : {FigurePart::Head, FigurePart::LeftArm, FigurePart::RightArm, FigurePart::LeftLeg,
                             FigurePart::RightLeg}) {
            GameObject* part = pose->Part(p);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->parent(), e->model->gameObject());
        }
        // The lower bound is the body plus the five parts checked above.
        size_t parts = FigureOf(e).size();
        EXPECT_GE(parts, 6u);
        EXPECT_LE(parts, 12u);
    }
}

TEST_F(EnemyFigure, FlashSlowAndDeathReachEveryPartAndEachPartGetsItsOwnLookBack) {
    EnemyComponent* e = Spawn(5, kFar, 100.0f);
    harness.Frame();
    std::map<MeshRenderer*, MaterialRef> own;
    for (MeshRenderer* r : FigureOf(e)) own[r] = r->material;
    auto allWear = [&](const MaterialRef& m) {
        for (MeshRenderer* r : FigureOf(e))
            if (r->material != m) return false;
        return true;
    };
    // A renderer that was not there when the map was filled gets an empty entry here, so it fails
    // the comparison if it wears any material.
    auto allOwn = [&] {
        for (MeshRenderer* r : FigureOf(e))
            if (r->material != own[r]) return false;
        return true;
    };
    // The parts do not all share the torso's look when nothing is swapped.
    EXPECT_FALSE(allWear(e->matDefault));

    // One point of 100 leaves the enemy alive, so this shows the hit look and not the death look.
    e->CheckHpCurrent(1.0f);
    harness.Frame();
    EXPECT_TRUE(allWear(e->matAttack));
    harness.RunSeconds(0.2);
    EXPECT_TRUE(allOwn());

    e->EffectByFreezerGun();
    harness.Frame();
    EXPECT_TRUE(allWear(e->matSlow));
    harness.RunSeconds(1.2);
    EXPECT_TRUE(allOwn());

    // 200 exceeds the 99 points left, so this hit kills.
    e->CheckHpCurrent(200.0f);
    harness.Frame();
    EXPECT_TRUE(allWear(e->matDie));
    // Back in the pool and out again, it wears its own looks.
    harness.RunSeconds(4.1);
    // The same instance is reused, so the renderer pointers kept as map keys still apply.
    Respawn(e, kFar, 100.0f);
    harness.Frame();
    EXPECT_TRUE(allOwn());
}

TEST_F(EnemyFigure, ADyingEnemyTipsOverAndSinksWhileItsRootStays) {
    EnemyComponent* e = Spawn(1, kFar, 100.0f);
    harness.RunSeconds(0.5);
    Transform& body = e->model->transform();
    const glm::vec3 standing = body.localPosition;
    e->CheckHpCurrent(100.0f);
    glm::vec3 root = e->transform().position();
    std::vector<float> heights;
    // The samples fall at about 0.55, 1.1, 1.65, 2.2 and 2.75 s after death, all before the 3 s
    // mark.
    for (int i = 0; i < 5; ++i) {
        harness.RunSeconds(0.55);
        heights.push_back(body.localPosition.y);
    }
    glm::vec3 up = body.localRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // The y of the turned up vector is the cosine of the tilt, so below 0.3 means more than about
    // 72 degrees from upright.
    EXPECT_LT(std::abs(up.y), 0.3f) << "lying down";
    // Starts at the third sample, so the drop between the first two is not required.
    for (size_t i = 2; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]);
    EXPECT_LT(heights.back(), standing.y - 0.4f);
    // Gravity takes the root only at 3 s; until then the pose moved the figure alone.
    EXPECT_LT(glm::length(e->transform().position() - root), 1e-4f);
    EXPECT_EQ(body.localScale, glm::vec3(e->scaleDefault));
}

TEST_F(EnemyFigure, TheHitSquashStillOwnsTheModelScale) {
    EnemyComponent* e = Spawn(2, kFar, 100.0f);
    harness.Frame();
    e->CheckHpCurrent(1.0f);
    float largest = 0.0f;
    // The peak is taken over eight frames, so the test does not depend on which frame the squash
    // is largest.
    for (int i = 0; i < 8; ++i) {
        harness.Frame();
        largest = std::max(largest, e->model->transform().localScale.x);
    }
    EXPECT_GT(largest, e->scaleDefault + 0.001f);
}

} // namespace
