/*
 * Puts skins on a built player and checks what they change: the visible model, the worn material,
 * the stored id, hit points, speed and the gun's bonuses. The parameterized test sends each row of
 * its table through CheckSkin and lets three frames pass before it reads the results. The bonus
 * test stores the gun id and damage level before the player is built, and hands the gun to the
 * skin manager before a skin is chosen.
 */
#include "game/player/PlayerFixture.h"

#include "engine/log/Log.h"
#include "game/player/GunController.h"
#include "game/player/SkinManager.h"

using namespace fw;

namespace {

struct SkinCase {
    int id;
    size_t model;
    int material; // index into listMatSkin, -1 for model 0's own
    int stored;
    float hp;
    float speed;
    bool mended; // the id has neither model nor material
};

class SkinEquip : public PlayerFixture, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(SkinEquip, ShowsOneModelAndWearsItsNumbers) {
    const SkinCase& c = GetParam();
    BuildPlayer();
    auto* skins = player->GetComponent<SkinManager>();
    // Read before the test applies a skin, because this is the material a row with material -1
    // must end up with.
    MaterialRef own = skins->skinnedMeshRenderer->material;
    // A variant first, so a model skin must give model 0 its own material back.
    skins->CheckSkin(10);
    LogCapture log;
    skins->CheckSkin(c.id);
    Frames(3);
    for (size_t i = 0; i < skins->listNewSKin.size(); ++i)
        EXPECT_EQ(skins->listNewSKin[i]->activeSelf(), i == c.model) << "model " << i;
    EXPECT_EQ(skins->skinnedMeshRenderer->material, c.material < 0 ? own : skins->listMatSkin[c.material]);
    // The fallback -5 matches no row, so a key that was never written fails here instead of
    // passing as skin 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::SkinCurrent, -5), c.stored);
    EXPECT_FLOAT_EQ(manager->hp, c.hp);
    EXPECT_FLOAT_EQ(controller->speed, c.speed);
    EXPECT_EQ(log.Contains("has no model or material"), c.mended);
}

// Ids 14 and -1 expect the numbers of skin 0 and a stored 0, plus the log message.
INSTANTIATE_TEST_SUITE_P(Skin, SkinEquip,
                         ::testing::Values(SkinCase{3, 3, -1, 3, 3.0f, 2.5f, false},
                                           SkinCase{9, 0, 1, 9, 4.0f, 3.0f, false},
                                           SkinCase{0, 0, -1, 0, 2.0f, 2.5f, false},
                                           SkinCase{14, 0, -1, 0, 2.0f, 2.5f, true},
                                           SkinCase{-1, 0, -1, 0, 2.0f, 2.5f, true}));

using SkinStats = PlayerFixture;

TEST_F(SkinStats, DamageAndFireRateBonusesFollowTheStoredGunAndLevels) {
    PlayerPrefs::SetInt(Variable::IdGunCurrent, 1);
    PlayerPrefs::SetInt(Variable::LevelDamageCurrent, 4);
    BuildPlayer();
    auto* gun = player->AddComponent<GunController>();
    auto* skins = player->GetComponent<SkinManager>();
    skins->_gunController = gun;
    // Gun 1: damage 10, fire rate 5; skin 2: +10 % damage, +20 % fire rate.
    skins->CheckSkin(2);
    Frames(3);
    // The level is added before the percentage is taken: (10 + 4) * 10 / 100 = 1.4.
    EXPECT_FLOAT_EQ(gun->damageAdd, (10.0f + 4.0f) * 10.0f / 100.0f);
    EXPECT_FLOAT_EQ(gun->fireRateAdd, 5.0f * 20.0f / 100.0f);
}

} // namespace
