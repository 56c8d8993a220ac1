#include "RenderFixture.h"

#include "engine/log/Log.h"
#include "engine/view/WorldLook.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

using namespace fw;

namespace {

// The bars' fill: bright, warm and far from any world's ground or enemy paint.
bool BarFill(glm::ivec3 c) { return c.r > 200 && c.g < 140 && c.b < 120 && c.r - c.g > 110; }

class CombatLooks : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Log::SetQuiet(true);
        // Level with the bars, so their screen rows are easy to find.
        camera().transform().SetPosition({0.0f, 2.6f, -12.0f});
        camera().transform().LookAt({0.0f, 2.2f, 0.0f});
    }
    EnemyComponent* Enemy(glm::vec3 at) {
        GameObject* o = EnemyTemplate(1).Instantiate(scene());
        o->SetActive(true);
        o->transform.SetPosition(at);
        auto* e = o->GetComponent<EnemyComponent>();
        e->hp = 100.0f; // the spawner's table value
        e->SpawnInit();
        return e;
    }
    // Without a game manager the bars do not turn by themselves.
    void FaceBars(std::initializer_list<EnemyComponent*> enemies) {
        for (auto* e : enemies) e->hpBar->transform.LookAt(camera().transform().position());
    }
    struct Fill {
        size_t pixels = 0;
        int left = 1 << 30, right = -1;
    };
    Fill FillIn(const std::vector<uint8_t>& px, int x0, int x1) const {
        Fill f;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = x0; x < x1; ++x)
                if (BarFill(Pixel(px, {x, y}))) {
                    ++f.pixels;
                    f.left = std::min(f.left, x);
                    f.right = std::max(f.right, x);
                }
        return f;
    }
};

TEST_F(CombatLooks, AFullHealthBarIsHiddenAndADamagedOneDrawnBrightAndEmptyingFromTheRight) {
    EnemyComponent* full = Enemy({1.3f, 0.0f, 0.0f});
    EnemyComponent* hurt = Enemy({-1.3f, 0.0f, 0.0f});
    Engine::RunFrames(2);
    hurt->CheckHpCurrent(hurt->hp * 0.5f);
    Engine::RunFrames(1);
    FaceBars({full, hurt});
    auto px = Draw();
    int fullX = ScreenPoint(full->hpBar->transform.position()).x;
    int hurtX = ScreenPoint(hurt->hpBar->transform.position()).x;
    ASSERT_LT(fullX + 40, kSize.x);
    ASSERT_GT(hurtX, 40);
    ASSERT_LT(hurtX, fullX) << "world right is screen right";
    EXPECT_EQ(FillIn(px, fullX - 40, fullX + 40).pixels, 0u) << "a full bar says nothing";
    Fill f = FillIn(px, hurtX - 60, hurtX + 60);
    EXPECT_GT(f.pixels, 60u) << "the damaged bar's fill is drawn bright";
    // Half the health left: the fill keeps the bar's left half.
    EXPECT_LT(f.right, hurtX + 3);
    EXPECT_LT(f.left, hurtX - 8);
}

TEST_F(CombatLooks, ANearerBarHidesTheBarBehindItInsteadOfPilingOnIt) {
    // One enemy behind the other and the eye level with their bars, so the bars
    // cover the same screen spot; the near one nearly empty, the far one nearly full.
    camera().transform().SetPosition({0.0f, 2.2f, -12.0f});
    camera().transform().LookAt({0.0f, 2.2f, 0.0f});
    EnemyComponent* nearer = Enemy({0.0f, 0.0f, 0.0f});
    EnemyComponent* farther = Enemy({0.0f, 0.0f, 1.5f});
    Engine::RunFrames(2);
    nearer->CheckHpCurrent(nearer->hp * 0.9f);
    farther->CheckHpCurrent(farther->hp * 0.05f);
    Engine::RunFrames(1);
    FaceBars({nearer, farther});
    auto both = Draw();
    int x = ScreenPoint(nearer->hpBar->transform.position()).x;
    Fill seen = FillIn(both, x - 80, x + 80);
    nearer->hpBar->SetActive(false);
    Fill alone = FillIn(Draw(), x - 80, x + 80);
    ASSERT_GT(alone.pixels, 200u) << "the far bar drawn by itself";
    // The near bar's dark plate covers the far fill, all but its own tenth.
    EXPECT_LT(seen.pixels * 3, alone.pixels);
    EXPECT_GT(seen.pixels, 0u);
}

TEST_F(CombatLooks, ARimLightKeepsADarkFigureBrightAtItsEdges) {
    camera().transform().SetPosition({0.0f, 6.0f, -10.0f});
    camera().transform().LookAt({0.0f, 1.0f, 0.0f});
    static const MaterialRef dark = MakeMaterial("DarkFigure", {0.15f, 0.12f, 0.35f, 1.0f});
    for (float x : {-1.2f, 1.2f}) {
        GameObject* o = scene().CreateObject("Figure");
        o->transform.SetPosition({x, 1.0f, 0.0f});
        auto* r = o->AddComponent<MeshRenderer>(Primitive::Sphere, dark);
        r->size = glm::vec3(1.8f);
        r->rim = x > 0.0f ? 0.85f : 0.0f;
    }
    auto px = Draw();
    int middle = ScreenPoint({0.0f, 1.0f, 0.0f}).x;
    size_t plain = 0, rimmed = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            glm::ivec3 c = Pixel(px, {x, y});
            if (std::min({c.r, c.g, c.b}) > 170) ++(x < middle ? plain : rimmed);
        }
    EXPECT_EQ(plain, 0u) << "without the rim the figure stays dark";
    EXPECT_GT(rimmed, 60u) << "its rim is light";
}

// A shadow's edge fades over a few pixels rather than stepping from lit to dark.
TEST_F(CombatLooks, ShadowEdgesAreSoft) {
    static const MaterialRef ground = MakeMaterial("Ground", {0.6f, 0.6f, 0.6f, 1.0f});
    static const MaterialRef post = MakeMaterial("Post", {0.8f, 0.1f, 0.1f, 1.0f});
    Box({0.0f, -0.05f, 0.0f}, ground, {40.0f, 0.1f, 40.0f});
    Box({0.0f, 1.5f, 0.0f}, post, {1.0f, 3.0f, 1.0f});
    auto px = Draw();
    // Grey ground pixels only: lit, shadowed, and in between.
    std::vector<int> levels;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            glm::ivec3 c = Pixel(px, {x, y});
            if (std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2) levels.push_back(c.g);
        }
    ASSERT_FALSE(levels.empty());
    std::sort(levels.begin(), levels.end());
    int shadowed = levels[levels.size() / 100], lit = levels[levels.size() - 1 - levels.size() / 100];
    ASSERT_GT(lit - shadowed, 30) << "the post casts a shadow";
    size_t between = 0;
    for (int v : levels) between += v > shadowed + 6 && v < lit - 6;
    // Four plain taps half a texel apart leave some 470 such pixels round this post; the
    // nine filtered taps a texel apart, some 650.
    EXPECT_GT(between, 560u);
}

TEST(ShadowFit, TheMapCoversTheGroundInViewWithSmallTexels) {
    // The game's look down at the base, in portrait and in landscape.
    for (float aspect : {9.0f / 16.0f, 9.0f / 19.5f, 3.0f / 4.0f, 16.0f / 9.0f}) {
        SCOPED_TRACE(aspect);
        render::View v;
        v.eye = {0.0f, 30.0f, -22.0f};
        v.forward = glm::normalize(-v.eye);
        v.right = {1.0f, 0.0f, 0.0f};
        v.up = glm::cross(v.forward, v.right);
        glm::mat4 view = glm::lookAt(v.eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        // The world's right on the screen's right, as the renderer's views are.
        v.viewProjection = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}) *
                           glm::perspective(glm::radians(40.0f), aspect, 0.3f, 300.0f) * view;
        glm::vec3 light = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
        render::ShadowFit fit = render::FitShadow(v, light, 2048);
        glm::mat4 unproject = glm::inverse(v.viewProjection);
        for (float sx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            for (float sy : {-1.0f, 0.0f, 1.0f}) {
                glm::vec4 far = unproject * glm::vec4(sx, sy, 1.0f, 1.0f);
                glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - v.eye);
                glm::vec3 ground = v.eye + ray * (-v.eye.y / ray.y);
                glm::vec4 l = fit.lightViewProjection * glm::vec4(ground, 1.0f);
                EXPECT_LT(std::abs(l.x), 1.0f) << sx << " " << sy;
                EXPECT_LT(std::abs(l.y), 1.0f) << sx << " " << sy;
                EXPECT_LT(std::abs(l.z), 1.0f) << sx << " " << sy;
            }
        // A texel no larger than a few centimetres of ground.
        EXPECT_LT(2.0f * std::max(fit.halfExtent.x, fit.halfExtent.y) / 2048.0f, 0.06f);
    }
}

} // namespace
