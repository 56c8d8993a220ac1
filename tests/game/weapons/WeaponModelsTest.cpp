/*
 * Checks the twenty gun models as objects in the scene: that they look different from each other,
 * and that they hang on one shared holder which moves when the gun fires. LookOf reduces a model
 * to a sorted list of its pieces, so two models can be compared by value. The second test follows
 * the holder's local position over a short engagement.
 */
#include "game/weapons/WeaponFixture.h"

#include "engine/anim/FigurePose.h"
#include "engine/visual/Visual.h"
#include "game/player/SkinManager.h"

#include <algorithm>
#include <set>
#include <tuple>

using namespace fw;

namespace {

using WeaponModels = WeaponWorld;

// What a model looks like: every piece's shape, size, colour and place, sorted.
using Look = std::vector<std::tuple<int, float, float, float, float, float, float, float, float, float>>;

Look LookOf(GameObject& model) {
    Look look;
    // Passing true includes inactive pieces, needed because the guns not in hand are switched off.
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
        const glm::vec3 at = r->gameObject()->transform.localPosition;
        const glm::vec4 c = r->material->color;
        look.emplace_back(static_cast<int>(r->primitive), r->size.x, r->size.y, r->size.z, c.r, c.g, c.b, at.x, at.y,
                          at.z);
    }
    // Sorting makes the look independent of child order, so the same pieces added in another order
    // still count as the same model.
    std::sort(look.begin(), look.end());
    return look;
}

TEST_F(WeaponModels, TwentyDistinctModelsOfOneToFourPiecesEachInItsOwnColour) {
    Build();
    ASSERT_EQ(gun().listGun.size(), static_cast<size_t>(GunController::kGunCount));
    std::set<Look> looks;
    std::set<std::string> materials;
    for (GameObject* model : gun().listGun) {
        SCOPED_TRACE(model->name);
        auto pieces = model->GetComponentsInChildren<MeshRenderer>(true);
        EXPECT_GE(pieces.size(), 1u);
        EXPECT_LE(pieces.size(), 4u);
        looks.insert(LookOf(*model));
        for (MeshRenderer* r : pieces) ASSERT_TRUE(r->material);
        // The gun's own material carries its name; shared finishes do not.
        bool own = std::any_of(pieces.begin(), pieces.end(), [&](MeshRenderer* r) {
            // rfind with position 0 matches only at the start, so this asks whether the material's
            // name begins with the model's.
            return r->material->name.rfind(model->name, 0) == 0;
        });
        EXPECT_TRUE(own);
    }
    // The set drops equal looks, so two models that look the same would leave it smaller than the
    // list.
    EXPECT_EQ(looks.size(), gun().listGun.size());
}

TEST_F(WeaponModels, EveryModelHoldsTheOneWeaponSetAndFiringKicksIt) {
    Build(10);
    GameObject* held = gun().listGun[0]->parent();
    auto* skins = player->GetComponent<SkinManager>();
    // Every skin's figure must point at the same holder, or changing skin would leave the guns on
    // another figure's hand.
    for (GameObject* m : skins->listNewSKin) EXPECT_EQ(m->GetComponent<FigurePose>()->Part(FigurePart::Held), held);
    // The fuel tank rides on the back of the flame thrower's wearer.
    EXPECT_TRUE(gun().ThrowerTank->activeInHierarchy());
    // The character faces +z, so a negative z is behind it.
    EXPECT_LT(gun().ThrowerTank->transform.localPosition.z, -0.2f);

    // Copied before the enemy appears, while the weapon is still lowered.
    const glm::vec3 rest = held->transform.localPosition;
    Enemy({0.0f, 0.0f, 4.0f});
    // Aiming raises the weapon and every shot's pass kicks it back.
    float lowest = 1e9f, highest = -1e9f;
    // Half a second covers two intervals of 0.225 s. The position is sampled every frame because a
    // kick is brief and a single reading at the end could miss it.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        lowest = std::min(lowest, held->transform.localPosition.z);
        highest = std::max(highest, held->transform.localPosition.z);
    }
    EXPECT_GT(held->transform.localPosition.y, rest.y + 0.05f);
    EXPECT_GT(highest - lowest, 0.04f);
}

} // namespace
