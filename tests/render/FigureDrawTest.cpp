/*
 * Draws enemies from a camera straight in front of them and judges them by the pixels that differ
 * from the sky. Rows turns a frame into the top and bottom of the silhouette, and ScreenPoint
 * finds the pixel of a chosen body part, so heights, colours and poses can be compared without
 * stored pictures. Each test changes the enemy, runs a frame or two so that the change takes
 * effect, and only then draws.
 */
#include "RenderFixture.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyTemplates.h"

using namespace fw;

namespace {

// The painted rows of one column band, top and bottom.
struct Extent {
    // Rows count downwards and both ends are included: top 100 and bottom 299 make a height of
    // 200. A top of -1 means nothing was painted, and the height is then 0.
    int top = -1, bottom = -1;
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

class FigureDraw : public RenderTest {
protected:
    // The camera in front of the figure, looking back at it along -z.
    void FaceCamera() {
        camera().transform().SetPosition({0.0f, 2.6f, 16.0f});
        camera().transform().LookAt({0.0f, 2.2f, 0.0f});
    }
    GameObject* Enemy(int kind, glm::vec3 at) {
        GameObject* o = EnemyTemplate(kind).Instantiate(scene());
        o->SetActive(true);
        o->transform.SetPosition(at);
        // No bar: it would lengthen the silhouette.
        if (auto* e = o->GetComponent<EnemyComponent>(); e && e->hpBar) e->hpBar->SetActive(false);
        return o;
    }
    // Scans from the top, so the first row with a pixel unlike the sky is the top and the last one
    // found is the bottom. One such pixel settles a row. Anything else in view would count as part
    // of the figure.
    Extent Rows(const std::vector<uint8_t>& px) const {
        Extent e;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
                if (!Near(Pixel(px, {x, y}), Sky())) {
                    if (e.top < 0) e.top = y;
                    e.bottom = y;
                    break;
                }
        return e;
    }
};

TEST_F(FigureDraw, EveryEnemyKindStandsAsAFigureAndBossesStandTallest) {
    Log::SetQuiet(true);
    std::vector<int> heights;
    std::vector<glm::ivec3> torsos;
    FaceCamera();
    std::vector<GameObject*> all;
    // Kinds are numbered from 1, so kind k sits at index k - 1 in `all` and in `heights`.
    for (int kind = 1; kind <= kEnemyKindCount; ++kind) all.push_back(Enemy(kind, glm::vec3(0.0f)));
    for (int kind = 1; kind <= kEnemyKindCount; ++kind) {
        // One kind at a time on the same spot.
        for (size_t i = 0; i < all.size(); ++i) all[i]->SetActive(static_cast<int>(i) + 1 == kind);
        GameObject* o = all[static_cast<size_t>(kind - 1)];
        Engine::RunFrames(2);
        auto px = Draw();
        heights.push_back(Rows(px).height());
        // Body points are given for a figure of scale 1 and multiplied by the kind's own scale; at
        // scale 2 the chest is sampled at height 2.3 instead of 1.15.
        float scale = o->GetComponent<EnemyComponent>()->scaleDefault;
        torsos.push_back(Pixel(px, ScreenPoint({0.0f, 1.15f * scale, 0.2f * scale})));
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Sky between the legs: a figure, not a capsule.
        EXPECT_TRUE(Near(Pixel(px, ScreenPoint({0.0f, 0.25f * scale, 0.0f})), Sky()));
        EXPECT_FALSE(Near(Pixel(px, ScreenPoint({0.12f * scale, 0.25f * scale, 0.0f})), Sky(), 10));
    }
    Log::SetQuiet(false);
    // The first six kinds are the common enemies and the rest are bosses. The smallest boss must
    // be more than 1.3 times as tall as the tallest common one: for 100 rows, over 130.
    int tallestCommon = *std::max_element(heights.begin(), heights.begin() + 6);
    int smallestBoss = *std::min_element(heights.begin() + 6, heights.end());
    EXPECT_GT(smallestBoss, tallestCommon * 13 / 10);
    // Each pair of kinds is compared once, so no two may share a chest colour.
    for (size_t a = 0; a < torsos.size(); ++a)
        for (size_t b = a + 1; b < torsos.size(); ++b)
            EXPECT_FALSE(Near(torsos[a], torsos[b], 12)) << "kinds " << a + 1 << " and " << b + 1;
}

TEST_F(FigureDraw, AnAttackFlashLightsEveryPartOfTheFigure) {
    Log::SetQuiet(true);
    FaceCamera();
    GameObject* o = Enemy(1, glm::vec3(0.0f));
    auto* e = o->GetComponent<EnemyComponent>();
    Engine::RunFrames(1);
    glm::vec3 head{0.0f, 1.7f, 0.2f}, leg{0.12f, 0.3f, 0.1f}, arm{0.38f, 1.1f, 0.0f};
    auto before = Draw();
    // Only the root model's material is swapped, yet head, leg and arm must all brighten, so the
    // parts have to follow it.
    e->model->material = e->matAttack;
    Engine::RunFrames(1);
    auto lit = Draw();
    Log::SetQuiet(false);
    for (glm::vec3 p : {head, leg, arm}) {
        glm::ivec3 was = Pixel(before, ScreenPoint(p)), now = Pixel(lit, ScreenPoint(p));
        // The sum of the three channels must rise by more than 150, an average of 50 each.
        EXPECT_GT(now.r + now.g + now.b, was.r + was.g + was.b + 150) << p.x << "," << p.y;
    }
}

TEST_F(FigureDraw, PosesChangeTheSilhouette) {
    Log::SetQuiet(true);
    FaceCamera();
    GameObject* o = Enemy(1, glm::vec3(0.0f));
    auto* anim = o->GetComponent<Animator>();
    Engine::RunFrames(1);
    auto standing = Draw();
    Extent stand = Rows(standing);
    anim->Play(Variable::AnimEnemyAttack);
    // The clip is moved on by hand to the moment when the arm is raised, so the pose does not
    // depend on how many frames run.
    anim->Advance(0.38f);
    Engine::RunFrames(1);
    auto raised = Draw();
    anim->Play(Variable::AnimEnemyDie);
    anim->Advance(2.0f);
    Engine::RunFrames(1);
    auto dead = Draw();
    Log::SetQuiet(false);
    // The arm over the head raises the top of the figure; lying down and sinking lowers it well below.
    EXPECT_LT(Rows(raised).top, stand.top - 5);
    EXPECT_GT(Rows(dead).top, stand.top + stand.height() / 2);
}

} // namespace
