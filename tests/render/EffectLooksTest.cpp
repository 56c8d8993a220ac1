// The effects as the game camera sees them: behind and above, 22 m from the
// point it looks at, on a phone-sized frame. A shot or blast that covers a
// handful of pixels there is lost in play.
#include "RenderFixture.h"

#include "engine/core/Time.h"
#include "game/data/ObjectPool.h"
#include "game/economy/EconomyTemplates.h"
#include "game/economy/Text3DFly.h"
#include "game/enemy/EnemyBoomb.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/player/CharacterAssembly.h"
#include "game/projectile/BulletThunder.h"
#include "game/projectile/BulletVit.h"
#include "game/projectile/EffectLooks.h"
#include "game/projectile/Projectile.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace fw;

namespace {

class EffectLooks : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The game camera's pitch of 55 degrees at 22 m from the origin.
        float pitch = glm::radians(55.0f);
        camera().transform().SetPosition({0.0f, 22.0f * std::sin(pitch), -22.0f * std::cos(pitch)});
        camera().transform().LookAt({0.0f, 0.0f, 0.0f});
        pool_ = scene().CreateObject("Pool")->AddComponent<ObjectPool>();
        FillProjectilePools(*pool_);
    }

    // Tiles of the frame around the origin, twice enlarged, gathered into one picture
    // in the folder named by FW_EFFECT_SHOTS, for a look by eye.
    void Keep(const std::vector<uint8_t>& px, glm::vec3 around = glm::vec3(0.0f), int half = 60) {
        if (!std::getenv("FW_EFFECT_SHOTS"))
            return;
        glm::ivec2 size = window().DrawableSize();
        glm::ivec2 c = ScreenPoint(around);
        constexpr int kTile = 240, kColumns = 4;
        int index = tiles_++;
        int rows = (index / kColumns) + 1;
        gallery_.resize(static_cast<size_t>(kTile * kColumns * kTile * rows * 4), 0);
        int ox = (index % kColumns) * kTile, oy = (index / kColumns) * kTile;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                int sx = std::clamp(c.x - half + x * half * 2 / kTile, 0, size.x - 1);
                int sy = std::clamp(c.y - half + y * half * 2 / kTile, 0, size.y - 1);
                size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(size.x) + static_cast<size_t>(sx)) * 4;
                size_t to = (static_cast<size_t>(oy + y) * kTile * kColumns + static_cast<size_t>(ox + x)) * 4;
                std::copy_n(px.begin() + static_cast<long>(from), 4, gallery_.begin() + static_cast<long>(to));
            }
        std::string path = std::string(std::getenv("FW_EFFECT_SHOTS")) + "/" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        stbi_write_png(path.c_str(), kTile * kColumns, kTile * rows, 4, gallery_.data(), kTile * kColumns * 4);
    }

    std::vector<uint8_t> gallery_;
    int tiles_ = 0;

    // A copy of `kind` in flight at the origin, heading right across the screen, its
    // effects a tenth of a second into their play.
    GameObject* InFlight(int kind) {
        GameObject* shot = pool_->projectileTemplates[static_cast<size_t>(kind)].Instantiate(scene());
        shot->transform.SetPosition({0.0f, 1.1f, 0.0f});
        shot->transform.SetRotation(LookRotation({1.0f, 0.0f, 0.0f}));
        shot->SetActive(true);
        GameObject* flight = nullptr;
        if (auto* p = shot->GetComponent<Projectile>())
            flight = p->projectileParticle;
        else if (auto* r = shot->GetComponent<BulletVit>())
            flight = r->projectileParticle;
        if (flight)
            flight->SetActive(true);
        // Slugs and gloves carry their visible body beside the flight effect.
        for (const char* body : {"Bullet", "Glove"})
            for (GameObject* child : shot->children())
                if (child->name == body)
                    child->SetActive(true);
        return shot;
    }

    ObjectPool* pool_ = nullptr;
};

TEST_F(EffectLooks, EveryShotKindInFlightCoversPixelsFromTheGameCamera) {
    const size_t kinds = pool_->projectileTemplates.size();
    ASSERT_EQ(kinds, 14u);
    for (size_t kind = 0; kind < kinds; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        GameObject* shot = InFlight(static_cast<int>(kind));
        Time::time += 0.1;
        std::vector<uint8_t> px = Draw();
        Keep(px, shot->transform.position());
        // About a tenth of a metre in the world is a couple of pixels here; a shot must stand out more.
        EXPECT_GE(Painted(px), 40u);
        shot->SetActive(false);
        EXPECT_EQ(Painted(Draw()), 0u) << "hidden with its projectile";
    }
}

// Area effects a moment into their life: what each one is shown for must read at
// the game camera's distance, and must be gone once its object is put away.
TEST_F(EffectLooks, AreaEffectsAndMarkersCoverPixelsAndLeaveNothingWhenHidden) {
    struct Case {
        const char* name;
        std::function<GameObject*()> show;
        double after;
        size_t atLeast;
    };
    auto shown = [this](const Template& t, glm::vec3 at) {
        GameObject* o = t.Instantiate(scene());
        o->transform.SetPosition(at);
        o->SetActive(true);
        return o;
    };
    auto child = [](GameObject* o, const char* name) {
        for (GameObject* c : o->children())
            if (c->name == name)
                c->SetActive(true);
        return o;
    };
    const Case cases[] = {
        {"muzzle and impact",
         [&] {
             GameObject* shot = InFlight(0);
             return child(child(shot, "MuzzleParticle"), "ImpactParticle");
         },
         0.03, 200},
        {"lightning",
         [&] {
             GameObject* bolt = shown(pool_->thunderBulletTemplate, glm::vec3(0.0f));
             auto* thunder = bolt->GetComponent<BulletThunder>();
             thunder->StartInit();
             thunder->pos1->transform.SetPosition({-3.0f, 1.0f, 0.0f});
             thunder->pos2->transform.SetPosition({3.0f, 1.0f, 1.0f});
             thunder->LateUpdate();
             return bolt;
         },
         0.05, 300},
        {"lava pool", [&] { return shown(pool_->boomLavaTemplate, glm::vec3(0.0f)); }, 0.3, 3000},
        {"acid pool", [&] { return shown(pool_->acidRangeTemplate, glm::vec3(0.0f)); }, 0.3, 4000},
        {"sun blast", [&] { return shown(pool_->sunAOETemplate, glm::vec3(0.0f, 1.0f, 0.0f)); }, 0.1, 3000},
        {"reaper",
         [&] {
             GameObject* reaper = shown(pool_->reaperBulletTemplate, glm::vec3(0.0f));
             reaper->transform.SetRotation(LookRotation({1.0f, 0.0f, 0.0f}));
             return reaper;
         },
         0.2, 800},
        {"hit marker", [&] { return shown(pool_->hitEffectTemplate, glm::vec3(0.0f, 1.0f, 0.0f)); }, 0.05, 150},
        {"rocket blast", [&] { return child(InFlight(5), "AOE"); }, 0.2, 3000},
        {"landing marker", [&] { return shown(CrossHairTemplate(), glm::vec3(0.0f, 0.1f, 0.0f)); }, 0.0, 600},
        {"enemy punch", [&] { return shown(EnemyPunchEfxTemplate(), glm::vec3(0.0f, 1.0f, 0.0f)); }, 0.04, 150},
        {"bomber blast",
         [&] {
             GameObject* bomber = shown(EnemyTemplate(4), glm::vec3(0.0f));
             bomber->GetComponent<EnemyBoomb>()->Boom();
             return bomber;
         },
         0.2, 4000},
        {"coin", [&] { return shown(CoinGemMoveTemplate(), glm::vec3(0.0f, 1.0f, 0.0f)); }, 0.05, 60},
        {"flame",
         [&] {
             GameObject* volume = scene().CreateObject("FireRange", nullptr, false);
             volume->transform.SetPosition({0.0f, 1.0f, 0.0f});
             volume->transform.SetRotation(LookRotation({1.0f, 0.0f, 0.0f}));
             AddFlameLook(*volume, 3.6f);
             volume->SetActive(true);
             return volume;
         },
         0.3, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = c.show();
        Time::time += c.after;
        glm::vec3 at = o->transform.position();
        std::vector<uint8_t> px = Draw();
        Keep(px, at, 120);
        EXPECT_GE(Painted(px), c.atLeast);
        o->SetActive(false);
        EXPECT_EQ(Painted(Draw()), 0u) << "nothing lingers once it is put away";
    }
}

} // namespace
