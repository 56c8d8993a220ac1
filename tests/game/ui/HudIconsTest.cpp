#include "HudFixture.h"

#include "game/ui/HudKit.h"

#include <functional>

namespace {

// Whether an image of that sprite is drawn on the element (itself or below it).
bool Carries(fw::UIElement& e, const std::string& sprite) {
    if (auto* image = dynamic_cast<fw::Image*>(&e); image && image->sprite == sprite)
        return true;
    for (auto& child : e.children())
        if (Carries(*child, sprite))
            return true;
    return false;
}

// The buttons wear the icon of what they do: play, replay, close, a video to watch, a lock, health.
TEST_F(HudTest, ButtonsWearTheIconsOfWhatTheyDo) {
    Play();
    struct Case {
        const char* element;
        const char* sprite;
    };
    const Case cases[] = {
        {"btnPlay", "iconPlay"},
        {"btnReplay", "iconReplay"},
        {"btnSetting", "iconSetting"},
        {"btnHideInvetory", "iconClose"},
        {"btnCloseUnlockModeSurvivalPanel", "iconClose"},
        {"btnClodeUnlockModeArenaPanel", "iconClose"},
        {"btnHideNoticeNotEnoughPanel", "iconClose"},
        {"btnHideNotiPanel", "iconClose"},
        {"btnHideNoticeShop", "iconClose"},
        {"btnCloseMission", "iconClose"},
        {"btnRevive", "iconVideo"},
        {"btnAdsNotice", "iconVideo"},
        {"btnClaimNotice", "iconVideo"},
        {"btnAdsBuildCastle", "iconVideo"},
        {"buttonAdsUnlockGun", "iconVideo"},
        {"adsUpgradeTower", "iconVideo"},
        {"adsUpgradeHealth", "iconVideo"},
        {"btnClaim", "iconVideo"},
        {"btnRewardRandom", "iconVideo"},
        {"btnTry", "iconVideo"},
        {"btnUnlock", "iconLock"},
        {"columnHealth", "iconHeart"},
    };
    for (const Case& c : cases) {
        fw::UIElement* e = El(c.element);
        ASSERT_NE(e, nullptr) << c.element;
        EXPECT_TRUE(Carries(*e, c.sprite)) << c.element << " without " << c.sprite;
    }
    // A close cross is the whole of a close button: no letter beside it.
    for (const char* close : {"btnHideInvetory", "btnHideNotiPanel", "btnCloseMission"})
        EXPECT_EQ(El(close)->Find("Text"), nullptr) << close;
}

} // namespace

namespace {

// Each world lays the HUD's plates in its own palette; the first world's is the kit's own.
TEST_F(HudTest, ThePlatesTakeTheWorldsPalette) {
    for (int world : {1, 2, 3}) {
        SCOPED_TRACE("world " + std::to_string(world));
        TearDown();
        SetUp();
        fw::PlayerPrefs::SetInt(fw::Variable::ThemeCurrent, world);
        Play();
        const fw::hud::WorldPalette& palette = fw::hud::PaletteFor(world);
        auto colorOf = [&](const std::string& path) {
            auto* image = dynamic_cast<fw::Image*>(ui().UI->root().Find(path));
            EXPECT_NE(image, nullptr) << path;
            return image ? image->color() : glm::vec4(-1.0f);
        };
        EXPECT_EQ(colorOf("settingPanel/Box"), palette.panel);
        EXPECT_EQ(colorOf("topPanel/coinBar"), palette.bar);
        EXPECT_EQ(colorOf("otherRightPanel/btnInventory/Disc"), palette.accent);
        EXPECT_EQ(colorOf("otherLeftPanel/btnPlaySurvival/Disc"), fw::hud::kModeColor) << "a mode keeps its colour";
    }
    EXPECT_NE(fw::hud::PaletteFor(2).panel, fw::hud::PaletteFor(1).panel) << "the worlds differ";
}

} // namespace
