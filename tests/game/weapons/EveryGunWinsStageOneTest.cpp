#include "app/Harness.h"
#include "engine/core/Inspect.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"

#include <gtest/gtest.h>

namespace {

namespace V = fw::Variable;

int Field(const char* name) {
    auto v = fw::Inspect::ReadField(name);
    return v ? v->get<int>() : -1;
}

// Each gun on its own, from the first room of world 1, must be able to clear
// the first stage: a gun that never hurts anything shows up here first.
class EveryGun : public ::testing::TestWithParam<int> {};

TEST_P(EveryGun, WinsStageOneWithoutHelp) {
    const int gun = GetParam();
    fw::Harness harness(fw::Harness::Options{3, std::string("2026-12-22T10:00:00")});
    fw::PlayerPrefs::SetInt(V::IdGunCurrent, gun);
    fw::PlayerPrefs::Save();
    ASSERT_TRUE(harness.Load("GamePlay"));
    ASSERT_TRUE(fw::Inspect::Call("EnemySpawnManager.StartStage"));
    harness.RunSeconds(1.0);
    ASSERT_GT(Field("EnemySpawnManager.AmountEnemy"), 0);
    for (int s = 0; s < 300 && Field("EnemySpawnManager.AmountEnemy") > 0; ++s) harness.RunSeconds(1.0);
    EXPECT_EQ(Field("EnemySpawnManager.AmountEnemy"), 0) << "gun " << gun;
    EXPECT_EQ(fw::PlayerPrefs::GetInt(V::StageCurrentPlaypref, 1), 2) << "gun " << gun;
    EXPECT_EQ(fw::Inspect::ReadField("PlayerManager.isDie"), false) << "gun " << gun;
    EXPECT_EQ(Field("GunController.indexOfGun"), gun);
}

INSTANTIATE_TEST_SUITE_P(Guns, EveryGun, ::testing::Range(1, 21));

} // namespace
