#include "HudFixture.h"

#include "game/base/BasePickups.h"
#include "game/base/TrapBase.h"

#include <string>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;

void Coins(float coins) {
    PlayerPrefs::SetFloat(V::CointCountPlaypref, coins);
    if (fw::GameManager::ins) fw::GameManager::ins->coinCurrent = coins;
}

// The limits of the ally, power and trap levels follow the world: a step is bought at the
// limit and none beyond it.
TEST_F(HudTest, LevelPurchasesStopAtTheWorldLimits) {
    struct Case {
        int theme;
        const char* key;
        bool floatLevel;
        void (fw::UIManager::*buy)();
        float top; // the last level that still buys a step
    } cases[] = {
        {1, V::LevelDamageAICurrent, false, &fw::UIManager::UpgradeAIDamage, 1},
        {2, V::LevelHealthCurrent, true, &fw::UIManager::UpgradeHealth, 2},
        {3, V::LevelSpeedCurrent, true, &fw::UIManager::UpgradeSpeed, 3},
        {1, V::LevelSpikeCurrent, true, &fw::UIManager::UpgradeSpike, 2},
        {2, V::LevelBarricadeCurrent, true, &fw::UIManager::UpgradeBarricade, 4},
        {3, V::LevelSpikeCurrent, true, &fw::UIManager::UpgradeSpike, 6},
    };
    PlayerPrefs::SetInt(V::ThemeCurrent, 1);
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in world " + std::to_string(c.theme));
        PlayerPrefs::SetInt(V::ThemeCurrent, c.theme);
        auto level = [&] { return c.floatLevel ? PlayerPrefs::GetFloat(c.key) : float(PlayerPrefs::GetInt(c.key)); };
        auto set = [&](float l) {
            if (c.floatLevel) PlayerPrefs::SetFloat(c.key, l);
            else PlayerPrefs::SetInt(c.key, int(l));
        };
        Coins(100000.0f);
        set(c.top);
        (ui().*c.buy)();
        EXPECT_EQ(level(), c.top + 1) << "bought at the limit";
        float coins = PlayerPrefs::GetFloat(V::CointCountPlaypref);
        (ui().*c.buy)();
        EXPECT_EQ(level(), c.top + 1) << "nothing beyond it";
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), coins);
    }
}

TEST_F(HudTest, ShortOfCoinsWithoutABadgeAnAllyPowerOrTrapStepDoesNothing) {
    Play();
    Coins(10.0f);
    int videos = 0;
    fw::GameSeams::Get().showRewardedVideo = [&](std::function<void(bool)> done, const std::string&) {
        ++videos;
        done(true);
    };
    for (auto buy : {&fw::UIManager::UpgradeAIDamage, &fw::UIManager::UpgradeHealth, &fw::UIManager::UpgradeSpike})
        (ui().*buy)();
    EXPECT_EQ(videos, 0);
    EXPECT_FALSE(Active("NoticeNotEnoughPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt(V::LevelDamageAICurrent, 1), 1);
    // The panel's fill shows the badge when short; the press then plays a video.
    ui().ShowUpgradeAIPanel();
    EXPECT_TRUE(El("adsUpgradeAIDamage")->activeSelf());
    ui().UpgradeAIDamage();
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::LevelDamageAICurrent, 1), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 10.0f) << "a video step is free";
}

TEST_F(HudTest, WeaponBadgesFromLevelThreeForDamageAndTwoForFireRate) {
    Play();
    struct Case {
        int level;
        bool damageBadge, firerateBadge;
    } cases[] = {{1, false, false}, {2, false, true}, {3, true, false}}; // fire rate stops at 3 in world 1
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        El("adsUpgradeDamage")->SetActive(false);
        El("adsUpgradeFirerate")->SetActive(false);
        PlayerPrefs::SetInt(V::LevelDamageCurrent, c.level);
        PlayerPrefs::SetInt(V::LevelFireRateCurrent, c.level);
        Coins(0.0f);
        ui().ShowUpgradePanel();
        EXPECT_EQ(El("adsUpgradeDamage")->activeSelf(), c.damageBadge);
        EXPECT_EQ(El("adsUpgradeFirerate")->activeSelf(), c.firerateBadge);
        EXPECT_EQ(TextOf("textLevelDamage"), "Level " + std::to_string(c.level));
    }
    // Short at level 2 without the badge: the warning with a coin reward of the price.
    PlayerPrefs::SetInt(V::LevelDamageCurrent, 2);
    El("adsUpgradeDamage")->SetActive(false);
    ui().UpgradeDamage();
    EXPECT_TRUE(Active("NoticeNotEnoughPanel"));
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Enough Coin");
    EXPECT_EQ(ui().adsNoticeAmount, 100.0f);
}

TEST_F(HudTest, AFlameTowerCosts500AndATrapSiteTakesOneDefence) {
    Play();
    fw::TrapBase* site = fw::TrapBase::WithId(1);
    ASSERT_NE(site, nullptr);
    towers().trapBase = site;
    Coins(499.0f);
    ui().BuidFlameTower();
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Engouh  Coin");
    EXPECT_EQ(ui().adsNoticeAmount, 200.0f);
    EXPECT_EQ(site->state, 0);
    Coins(500.0f);
    ui().BuidFlameTower();
    EXPECT_EQ(site->state, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Trap1"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 0.0f);
    Coins(1000.0f);
    ui().BuildTrap();
    EXPECT_EQ(site->state, 1) << "a site holds one defence for good";
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 1000.0f);
}

TEST_F(HudTest, APedestalWeaponShortOfGemsWarnsWithoutAVideo) {
    Play();
    auto* pedestal = fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true);
    ASSERT_NE(pedestal, nullptr);
    towers().itemUnlockGun = pedestal->GetComponent<fw::ItemUnlockGun>();
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 29.0f);
    ui().UnlockGun();
    harness->Frame();
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Enough Gem");
    EXPECT_FALSE(El("btnAdsNotice")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockGun2", 0), 0);
}

} // namespace
