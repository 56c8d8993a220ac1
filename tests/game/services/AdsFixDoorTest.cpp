#include "game/stage/GamePlayFixture.h"

#include "game/services/BtnAds.h"

#include <optional>

// The "fix door" reward rebuilds every broken door of the base in play and hides
// the HUD's fix-all button, with no coins or gems involved.
class AdsFixDoorTest : public GamePlayTest {};

TEST_F(AdsFixDoorTest, FixDoorRepairsEveryBrokenDoor) {
    Play();
    ASSERT_FALSE(towers().listDoor.empty());
    fw::Door* door = towers().listDoor.front();
    door->hpCurrent = 1.0f;
    door->UpdateHp(1.0f);
    harness->Frames(2);
    ASSERT_EQ(towers().BrokenDoorCount(), 1);
    fw::PlayerPrefs::SetFloat(fw::Variable::CointCountPlaypref, 10.0f);
    fw::PlayerPrefs::Save();
    std::optional<bool> fixAll;
    fw::GameSeams::Get().showBtnFixAll = [&](bool show) { fixAll = show; };

    fw::BtnAds::Grant("fix door", 0.0f);

    EXPECT_EQ(towers().BrokenDoorCount(), 0);
    EXPECT_EQ(fixAll, std::optional<bool>(false));
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat(fw::Variable::CointCountPlaypref), 10.0f);
    EXPECT_FALSE(fw::PlayerPrefs::HasKey(fw::Variable::GemCountPlaypref));
}
