#include "RenderFixture.h"

#include "app/Harness.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/player/SkinManager.h"
#include "game/stage/GameManager.h"

#include <functional>

namespace {

// Hue and saturation without brightness, so a lit or shadowed face of a
// material still matches the material.
glm::vec3 Chroma(glm::vec3 c) {
    float sum = c.x + c.y + c.z;
    return sum > 0.0f ? c / sum : glm::vec3(1.0f / 3.0f);
}

class GamePlayView : public RenderTest {
protected:
    // The renderers for which `pick` holds are hidden while the frame is drawn
    // again; the pixels that change are theirs. Returns how many of those are
    // of `color`'s hue in the full frame.
    size_t PixelsOf(const std::function<bool(const fw::MeshRenderer&)>& pick, glm::vec4 color) {
        std::vector<uint8_t> full = Draw();
        std::vector<fw::MeshRenderer*> hidden;
        fw::SceneManager::ForEachScene([&](fw::Scene& s) {
            for (const auto& o : s.objects())
                for (auto* r : o->GetComponents<fw::MeshRenderer>())
                    if (r->enabled() && pick(*r)) {
                        r->SetEnabled(false);
                        hidden.push_back(r);
                    }
        });
        EXPECT_FALSE(hidden.empty());
        std::vector<uint8_t> without = Draw();
        for (auto* r : hidden)
            r->SetEnabled(true);
        glm::vec3 want = Chroma(glm::vec3(color));
        size_t n = 0;
        for (size_t i = 0; i + 3 < full.size(); i += 4) {
            glm::ivec3 a{full[i], full[i + 1], full[i + 2]}, b{without[i], without[i + 1], without[i + 2]};
            if (Near(a, b, 2))
                continue;
            if (glm::distance(Chroma(glm::vec3(a)), want) < 0.04f)
                ++n;
        }
        return n;
    }
};

// The base as the game builds it, drawn by the real renderer: the ground and
// the character show up, each in its own colour.
TEST_F(GamePlayView, TheBaseShowsItsFloorAndTheCharacterInTheirColours) {
    fw::Harness harness;
    fw::PlayerPrefs::SetInt(fw::Variable::ShowGDPR, 1);
    ASSERT_TRUE(harness.Load("GamePlay"));
    harness.Frames(60);
    ASSERT_NE(fw::GameManager::ins, nullptr);
    fw::GameObject* player = fw::GameManager::ins->Player;
    ASSERT_NE(player, nullptr);
    auto* skins = player->GetComponentInChildren<fw::SkinManager>();
    ASSERT_TRUE(skins && skins->skinnedMeshRenderer && skins->skinnedMeshRenderer->material);
    const fw::MaterialRef body = skins->skinnedMeshRenderer->material;

    auto ofPlayer = [&](const fw::MeshRenderer& r) {
        for (const fw::GameObject* o = r.gameObject(); o; o = o->parent())
            if (o == player)
                return true;
        return false;
    };
    EXPECT_GT(PixelsOf(ofPlayer, body->color), 500u) << "the character's body colour";

    // The floor of the rooms in play: the first renderer of a floor material.
    fw::MaterialRef floor;
    fw::SceneManager::ForEachScene([&](fw::Scene& s) {
        for (const auto& o : s.objects())
            for (auto* r : o->GetComponents<fw::MeshRenderer>())
                if (!floor && o->activeInHierarchy() && r->material && r->material->name.rfind("Floor", 0) == 0)
                    floor = r->material;
    });
    ASSERT_TRUE(floor);
    auto isFloor = [&](const fw::MeshRenderer& r) { return r.material == floor; };
    // A good part of the portrait frame is the floor of the base.
    EXPECT_GT(PixelsOf(isFloor, floor->color), 50000u) << "the room floor colour";
}

} // namespace
