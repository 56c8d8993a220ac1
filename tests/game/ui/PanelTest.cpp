/*
 * Checks what the upgrade, build, trap and weapon panels sell, refuse or offer for a rewarded
 * video. The tests set a balance and stored levels, press through UIManager methods or world taps,
 * then read the result back from PlayerPrefs, the panels' texts and the active flags. The HudTest
 * cases call the panels directly, setting the record of the current spot by hand where one is
 * needed. The BasePanels cases mostly walk the player onto a spot instead, which records the
 * turret, trap site or pedestal that the next press acts on. Their video double keeps its
 * callback, so a case can change the world between the press and the answer.
 */
#include "HudFixture.h"

#include "engine/core/Format.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/base/BasePickups.h"
#include "game/base/CastleDefence.h"
#include "game/base/DoorUpdate.h"
#include "game/base/TrapBase.h"
#include "game/player/GunController.h"
#include "game/ui/PopUpManager.h"

#include <functional>
#include <string>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;

// Writes the balance to the store and to the running GameManager, so that the two agree whichever
// one a panel reads. Without a GameManager the store alone is written.
void Coins(float coins) {
    PlayerPrefs::SetFloat(V::CointCountPlaypref, coins);
    if (fw::GameManager::ins) fw::GameManager::ins->coinCurrent = coins;
}

// The limits of the ally, power and trap levels follow the world: a step is bought at the
// limit and none beyond it.
TEST_F(HudTest, LevelPurchasesStopAtTheWorldLimits) {
    // The stored type is part of the case: the ally damage level is kept as an int and the others
    // as floats, so reading a key through the wrong getter would test nothing.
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
    // The scene starts in world 1 and the loop then changes the world without reloading, so the
    // cases also need the limit to be looked up at the press and not kept from the start.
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
        // Refilled for each case, so that what earlier cases spent cannot be the reason for a
        // refusal. For the ally damage in world 1 the level goes from 1 to 2 on the first press
        // and stays at 2 on the second.
        Coins(100000.0f);
        set(c.top);
        (ui().*c.buy)();
        EXPECT_EQ(level(), c.top + 1) << "bought at the limit";
        // Taken between the two presses: the first one may charge, the second must leave this
        // amount as it is.
        float coins = PlayerPrefs::GetFloat(V::CointCountPlaypref);
        (ui().*c.buy)();
        EXPECT_EQ(level(), c.top + 1) << "nothing beyond it";
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), coins);
    }
}

// Pins down that the badge, not the shortage alone, decides whether a press plays a video. The
// same 10 coins give no reaction while the badges are down and a free step once the panel has been
// filled.
TEST_F(HudTest, ShortOfCoinsWithoutABadgeAnAllyPowerOrTrapStepDoesNothing) {
    Play();
    Coins(10.0f);
    int videos = 0;
    // Answers at once and with success, so the reward is already applied when the press returns
    // and no frame has to run in between.
    fw::GameSeams::Get().showRewardedVideo = [&](std::function<void(bool)> done, const std::string&) {
        ++videos;
        done(true);
    };
    for (auto buy : {&fw::UIManager::UpgradeAIDamage, &fw::UIManager::UpgradeHealth, &fw::UIManager::UpgradeSpike})
        (ui().*buy)();
    EXPECT_EQ(videos, 0);
    EXPECT_FALSE(Active("NoticeNotEnoughPanel"));
    // The default of 1 stands for a level never stored, so the check holds whether the key is
    // absent or holds 1.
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
        // The badges are taken down before each fill, since one left up by the case before would
        // pass for a new one: level 2 raises the fire rate badge, and level 3 expects it down.
        El("adsUpgradeDamage")->SetActive(false);
        El("adsUpgradeFirerate")->SetActive(false);
        PlayerPrefs::SetInt(V::LevelDamageCurrent, c.level);
        PlayerPrefs::SetInt(V::LevelFireRateCurrent, c.level);
        // With no coins at all, each level is one the player cannot pay for, which leaves the
        // level as the thing that decides about the badge.
        Coins(0.0f);
        ui().ShowUpgradePanel();
        EXPECT_EQ(El("adsUpgradeDamage")->activeSelf(), c.damageBadge);
        EXPECT_EQ(El("adsUpgradeFirerate")->activeSelf(), c.firerateBadge);
        EXPECT_EQ(TextOf("textLevelDamage"), "Level " + std::to_string(c.level));
    }
    // Short at level 2 without the badge: the warning with a coin reward of the price.
    PlayerPrefs::SetInt(V::LevelDamageCurrent, 2);
    // The loop ended at level 3 with this badge up, and a press with the badge up goes to the
    // video instead of the warning.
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
    // The record is set by hand in place of a walk onto the site; the build calls take their site
    // from it.
    towers().trapBase = site;
    Coins(499.0f);
    ui().BuidFlameTower();
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Engouh  Coin");
    // The notice offers 200 coins, which is neither the price of 500 nor the single coin that is
    // missing.
    EXPECT_EQ(ui().adsNoticeAmount, 200.0f);
    EXPECT_EQ(site->state, 0);
    Coins(500.0f);
    ui().BuidFlameTower();
    EXPECT_EQ(site->state, 1);
    // The site's state is also stored, under a key made of "Trap" and its id, so it agrees with
    // the state of 1 checked on the live object.
    EXPECT_EQ(PlayerPrefs::GetInt("Trap1"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 0.0f);
    // Twice the price of the flame tower, so that the refusal comes from the occupied site and not
    // from the balance.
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
    // One gem short of the price of 30. Unlike the coin notices, this one must not offer a video,
    // hence the check that its video button is down.
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 29.0f);
    ui().UnlockGun();
    harness->Frame();
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Enough Gem");
    EXPECT_FALSE(El("btnAdsNotice")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockGun2", 0), 0);
}

// World 1 with its first four rooms built (the turret and trap sites stand in rooms 2 to 4,
// the second pedestal in room 4),
// the player stepping on and off spots as the foot trigger sees it, and a video double that
// keeps its answer until the test gives it.
class BasePanels : public HudTest {
protected:
    // Builds rooms 2 to 4 by completing the first door spot of rooms 0, 1 and 2 in turn. The order
    // matters because each build brings the room whose spot the next pass uses, and the 0.7
    // seconds let that room come up first. An empty spot list makes at(0) throw.
    void PlayBuilt() {
        Play();
        for (int r : {0, 1, 2}) {
            room(r).listDoorUpdate.at(0)->BuildPaid();
            harness->RunSeconds(0.7);
        }
        // Stores the callback instead of calling it. There is one slot, so a second request before
        // Answer replaces the first, while both stay listed in placements.
        fw::GameSeams::Get().showRewardedVideo = [this](std::function<void(bool)> done, const std::string& where) {
            placements.push_back(where);
            pending = std::move(done);
        };
    }
    // A missing tag is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The null goes back to the caller, and StepOn stops on it.
    fw::GameObject* Spot(const char* tag) {
        fw::GameObject* spot = fw::SceneManager::FindWithTag(tag);
        EXPECT_NE(spot, nullptr) << tag;
        return spot;
    }
    // Moves the player and runs three frames so that the trigger notices the arrival. The ASSERT
    // leaves this helper and not the test, which is why callers check the record or the panel
    // before they go on.
    void StepOn(fw::GameObject* spot) {
        ASSERT_NE(spot, nullptr);
        fw::ScenarioHooks::Get().teleportPlayer(spot->transform.position());
        harness->Frames(3);
    }
    // Goes to the origin, away from the spots, and gives the trigger the same three frames to
    // notice that the player left.
    void StepOff() {
        fw::ScenarioHooks::Get().teleportPlayer(glm::vec3(0.0f, 0.0f, 0.0f));
        harness->Frames(3);
    }
    void Answer(bool watched) {
        ASSERT_TRUE(pending) << "no video was asked for";
        // The slot is emptied before the callback runs, so a callback that asks for another video
        // keeps its new request. The explicit null is needed because a moved-from std::function is
        // not guaranteed to be empty.
        auto done = std::move(pending);
        pending = nullptr;
        done(watched);
        harness->Frame();
    }
    // Makes a turret look as if it had been bought and raised in an earlier session: the store is
    // written first, then CheckState brings the live object in line with it. No coins are spent,
    // and the level is not checked, so a case can ask for one outside the table.
    fw::CastleDefence* BuiltTurret(int id, int level) {
        PlayerPrefs::SetInt(V::Castle + std::to_string(id), 1);
        PlayerPrefs::SetInt(V::LevelTower + std::to_string(id), level);
        fw::CastleDefence* t = fw::CastleDefence::WithId(id);
        EXPECT_NE(t, nullptr);
        if (t) {
            // Cleared first, so that a top level reached earlier does not survive into the level
            // set here.
            t->isMaxLevel = false;
            t->CheckState(true);
            // The argument says whether the upgrade spot is shown: level 2 passes true and leaves
            // it up, while 4 or the out-of-range 9 passes false and takes it away.
            t->HidePosUpgrade(level < 4);
        }
        harness->Frame();
        return t;
    }

    // The answer still owed to the last video request, empty when none is open.
    std::function<void(bool)> pending;
    // The placement names in the order they were asked for; Answer does not remove them.
    std::vector<std::string> placements;
};

// Row 1 of the tower table costs 300 to build, then 240, 360, 540 and 780 for levels 1 to 4.
TEST_F(BasePanels, ATurretIsBuiltFromItsSpotAndUpgradedToTheTopWhichHidesItsSpotForGood) {
    PlayBuilt();
    // One coin short of the build price, which brings up both the shade over the build button and
    // the video button.
    Coins(299.0f);
    fw::CastleDefence* t = fw::CastleDefence::WithId(1);
    ASSERT_NE(t, nullptr);
    StepOn(t->PosBuilder);
    ASSERT_EQ(towers().castleDefence, t);
    EXPECT_TRUE(Active("buildCastlePanel"));
    EXPECT_FALSE(Active("btnPlay"));
    EXPECT_EQ(TextOf("textCoinBuildCastle"), "300");
    EXPECT_TRUE(Active("bgNotEnoughBuildCastle"));
    EXPECT_TRUE(Active("btnAdsBuildCastle"));
    StepOff();
    EXPECT_EQ(towers().castleDefence, nullptr) << "leaving the spot clears the record";
    EXPECT_TRUE(Active("btnPlay"));

    // Enough for the whole path: 300 for the build and 240 + 360 + 540 + 780 = 1920 for the
    // upgrades, which leaves 2780.
    Coins(5000.0f);
    StepOn(t->PosBuilder);
    EXPECT_FALSE(Active("bgNotEnoughBuildCastle"));
    ui().BuildCastle();
    harness->Frames(2);
    EXPECT_TRUE(t->isBuild);
    EXPECT_EQ(PlayerPrefs::GetInt("Castle1", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IsBuildCastlePlaypref, 0), 1);
    // The default of -1 tells a level of 0 that was stored by the build from a key that was never
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelTower_1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 4700.0f);
    EXPECT_FALSE(Active("buildCastlePanel"));
    EXPECT_EQ(towers().castleDefence, nullptr) << "the build spot went from under the player";
    EXPECT_TRUE(t->posUpgrade->activeSelf());

    // Indexed by the level the turret has before the purchase, so prices[0] is what the step from
    // 0 to 1 costs. The expected balance runs 4700, 4460, 4100, 3560, 2780.
    const float prices[] = {240, 360, 540, 780};
    float coins = 4700.0f;
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE("from level " + std::to_string(level));
        // The place to stand on is the first child of posUpgrade, while showing and hiding is done
        // on posUpgrade itself.
        StepOn(t->posUpgrade->children().at(0));
        ASSERT_EQ(towers().castleDefence, t);
        ASSERT_TRUE(Active("upgradeTowerPanel"));
        EXPECT_EQ(TextOf("textUpgradeTower"), fw::FormatNumber(prices[level]));
        EXPECT_FALSE(Active("adsUpgradeTower"));
        ui().UpgradeTower();
        harness->Frame();
        coins -= prices[level];
        EXPECT_EQ(PlayerPrefs::GetInt("LevelTower_1", -1), level + 1);
        EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), coins);
        EXPECT_FALSE(Active("upgradeTowerPanel")) << "every upgrade closes its panel";
        // Waits out the upgrade animation, during which the spot is away. Without it the next pass
        // would step on a spot that is not there yet.
        harness->RunSeconds(1.3);
        bool top = level + 1 == 4;
        EXPECT_EQ(t->isMaxLevel, top);
        EXPECT_EQ(t->posUpgrade->activeSelf(), !top) << "the spot comes back after the animation below the top only";
        // The player has to leave before the next pass, so that stepping on again counts as a new
        // arrival and fills the panel with the next price.
        StepOff();
    }
    ui().UpgradeTower();
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), coins) << "nothing beyond the top";
    EXPECT_FLOAT_EQ(t->damage, 16.0f);
}

// The flows act on the turret, trap site or pedestal recorded when they started, even once the
// record is gone (the spot hidden or left under the player) before the video answers.
TEST_F(BasePanels, AFlowActsOnTheSpotItStartedOnToTheEndOfItsVideo) {
    PlayBuilt();
    // Too few coins for the upgrade and the build, so these presses have to go through the video.
    Coins(10.0f);
    fw::CastleDefence* upgraded = BuiltTurret(1, 2);
    fw::CastleDefence* unbuilt = fw::CastleDefence::WithId(2);
    ASSERT_NE(unbuilt, nullptr);
    auto* pedestal = fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true)->GetComponent<fw::ItemUnlockGun>();
    // One flow per row: where to stand, what to press, what removes the record while the video is
    // open, and how to tell that the reward reached the first spot.
    struct Case {
        const char* name;
        fw::GameObject* spot;
        std::function<void()> press;
        std::function<void()> interrupt; // what takes the record away meanwhile
        std::function<bool()> done;
    } cases[] = {
        {"turret upgrade", upgraded->posUpgrade->children().at(0), [&] { ui().UpgradeTower(); },
         [&] { upgraded->HidePosUpgrade(false); },
         [&] { return PlayerPrefs::GetInt("LevelTower_1", 0) == 3; }},
        {"turret build", unbuilt->PosBuilder, [&] { ui().BuildCastle(); }, [&] { StepOff(); },
         [&] { return unbuilt->isBuild && PlayerPrefs::GetInt("Castle2", 0) == 1; }},
        {"weapon trial", pedestal->gameObject(), [&] { ui().TryUnlockGun(); },
         [&] { StepOn(fw::SceneManager::GetActiveScene().Find("ItemUnlockGun4", true)); },
         [&] { return PlayerPrefs::GetInt(V::IdGunTry, -1) != -1 && fw::GunController::ins->indexOfGun == 2; }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepOn(c.spot);
        // The turret rows set castleDefence and the weapon row sets itemUnlockGun, so either one
        // will do here.
        ASSERT_TRUE(towers().castleDefence || towers().itemUnlockGun) << "stepping on records the spot";
        c.press();
        ASSERT_TRUE(pending) << "short of coins with the badge shown, the press asks for a video";
        c.interrupt();
        harness->Frames(2);
        EXPECT_EQ(towers().castleDefence, nullptr);
        // Not compared with null, because the weapon row walks on to pedestal 4 and leaves that
        // one recorded. A flow that read the record only when the video answers would hand out
        // weapon 4, and the row's check for weapon 2 would catch it.
        EXPECT_NE(towers().itemUnlockGun, pedestal);
        Answer(true);
        harness->Frames(2);
        EXPECT_TRUE(c.done());
        StepOff();
    }
    EXPECT_EQ(placements, (std::vector<std::string>{"upgrade tower", "build castle", "try gun"}));
}

// A video not watched to the end changes nothing, whichever flow asked for it.
TEST_F(BasePanels, AFailedVideoChangesNothing) {
    PlayBuilt();
    Coins(10.0f);
    fw::CastleDefence* upgraded = BuiltTurret(1, 1);
    fw::CastleDefence* unbuilt = fw::CastleDefence::WithId(2);
    // Gathers what the four flows could change. Absent keys read as their defaults, 1 for the ally
    // level and -1 for no trial. Whole numbers this small are exact as floats, so the vectors can
    // be compared with ==.
    auto snapshot = [] {
        return std::vector<float>{float(PlayerPrefs::GetInt("LevelTower_1", 0)), float(PlayerPrefs::GetInt("Castle2", 0)),
                                  float(PlayerPrefs::GetInt(V::LevelDamageAICurrent, 1)),
                                  PlayerPrefs::GetFloat(V::CointCountPlaypref), float(PlayerPrefs::GetInt(V::IdGunTry, -1))};
    };
    auto before = snapshot();
    struct Case {
        fw::GameObject* spot;
        std::function<void()> press;
    } cases[] = {
        {upgraded->posUpgrade->children().at(0), [&] { ui().UpgradeTower(); }},
        {unbuilt->PosBuilder, [&] { ui().BuildCastle(); }},
        {fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true), [&] { ui().TryUnlockGun(); }},
        {Spot(V::TagPosUpgradeAI), [&] { ui().UpgradeAIDamage(); }},
    };
    for (Case& c : cases) {
        // Stepping on also fills the panel, which raises the video badge. Without the badge the
        // press would ask for no video and Answer would stop on its empty slot.
        StepOn(c.spot);
        c.press();
        Answer(false);
        EXPECT_EQ(snapshot(), before) << "after the video of " << placements.back();
        StepOff();
    }
    // The snapshot reads the store, so the live turret is checked separately.
    EXPECT_FALSE(unbuilt->isBuild);
}

// Buying a pedestal's weapon while trying it ends the trial, so the trial's end keeps the bought
// weapon in hand; the retired pedestal stays away after a reload.
TEST_F(BasePanels, BuyingATriedWeaponEndsTheTrialAndItsPedestalStaysRetired) {
    PlayBuilt();
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 500.0f);
    fw::GameObject* pedestal = fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true);
    ASSERT_NE(pedestal, nullptr);
    // The weapon in hand before the trial, needed below both as the one to return to and as the
    // one that the purchase replaces.
    int before = PlayerPrefs::GetInt(V::IdGunCurrent, 1);
    StepOn(pedestal);
    EXPECT_TRUE(Active("UnlockGunPanel"));
    EXPECT_TRUE(Active("buttonAdsUnlockGun"));
    ui().TryUnlockGun();
    Answer(true);
    harness->Frames(2);
    // During a trial this key holds the weapon to go back to, not the one being tried; -1 means
    // that no trial runs.
    ASSERT_EQ(PlayerPrefs::GetInt(V::IdGunTry, -1), before);
    EXPECT_FALSE(Active("buttonAdsUnlockGun")) << "no second trial while one runs";
    ui().UnlockGun();
    harness->Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunTry, -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockGun2", 0), 1);
    // After the purchase the bought weapon's key reads 0 and that of the weapon held before reads
    // 1. The default of -1 keeps a missing key from passing as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("GunId2", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::GunId + std::to_string(before), 0), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 500.0f - 30.0f);
    // The trial's end (a won stage) hands back nothing: the bought weapon stays in hand.
    fw::GameSeams::Get().expiredTryGun();
    harness->Frames(2);
    EXPECT_EQ(fw::GunController::ins->indexOfGun, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunCurrent, 0), 2);
    // The pedestal leaves with a delay, so it is checked only after this wait.
    harness->RunSeconds(1.2);
    EXPECT_FALSE(pedestal->activeSelf());

    ASSERT_TRUE(harness->Load("GamePlay"));
    harness->Frames(3);
    // Looked up anew because the reload replaces the scene's objects, and the earlier pointer must
    // not be used after it.
    fw::GameObject* again = fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->activeSelf()) << "a retired pedestal does not come back";
    EXPECT_EQ(fw::GunController::ins->indexOfGun, 2);
}

// World buttons: one tap a second, through the main camera, and the panel drawn where the
// camera shows its spot.
TEST_F(BasePanels, TwoWorldTapsWithinASecondCountOnce) {
    PlayBuilt();
    // One coin short, so the first tap gives a visible warning but leaves the site empty for the
    // later taps.
    Coins(499.0f);
    fw::TrapBase* site = fw::TrapBase::WithId(1);
    ASSERT_NE(site, nullptr);
    StepOn(site->PosBuilder);
    ASSERT_EQ(towers().trapBase, site);
    ASSERT_TRUE(Active("buildTrapPanel"));
    auto* flame = fw::PopUpManager::ins->buttonUnlockFlame;
    ASSERT_TRUE(flame->activeInHierarchy());
    // The return value says whether a world button lies at the point, not whether the press was
    // let through, so the tests below have to look at the site's state as well.
    auto& tap = fw::ScenarioHooks::Get().tapWorld;
    EXPECT_TRUE(tap(flame->transform.position()));
    harness->Frame();
    EXPECT_EQ(TextOf("NoticeNotEnoughText"), "Not Engouh  Coin");
    // From here a tap that got through would build the tower, so the state staying at 0 shows that
    // the gate held it back.
    Coins(1000.0f);
    harness->RunSeconds(0.5);
    EXPECT_TRUE(tap(flame->transform.position())) << "the button is there, though the gate keeps the tap";
    harness->Frame();
    EXPECT_EQ(site->state, 0);
    // Now 1.1 seconds after the first tap but 0.6 after the refused one, so a refused tap must not
    // start the second over again.
    harness->RunSeconds(0.6);
    EXPECT_TRUE(tap(flame->transform.position()));
    harness->Frame();
    EXPECT_EQ(site->state, 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 500.0f);
    EXPECT_FALSE(tap(glm::vec3(30.0f, 0.0f, 30.0f))) << "no world button there";
}

TEST_F(BasePanels, AWorldPanelIsDrawnWhereTheMainCameraShowsItsSpot) {
    PlayBuilt();
    fw::CastleDefence* t = fw::CastleDefence::WithId(1);
    StepOn(t->PosBuilder);
    fw::UIElement* panel = El("buildCastlePanel");
    ASSERT_TRUE(panel->activeInHierarchy());
    // The panel hangs on a point 3 units above the turret, projected through the main camera into
    // the coordinates the panels are laid out in.
    auto seen = fw::PopUpManager::ReferencePointOf(t->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
    ASSERT_TRUE(seen.has_value());
    auto placed = panel->Place();
    ASSERT_TRUE(placed.placed);
    // Finds the panel's pivot from its placed rectangle and takes away its own offset, which
    // leaves the point it hangs on. With a left edge of 100, a width of 40, a pivot of 0.5 and an
    // offset of 20, that is 100 + 20 - 20 = 100.
    glm::vec2 pivot = placed.local.min + panel->pivot * placed.local.size - panel->anchoredPosition;
    EXPECT_NEAR(pivot.x, seen->x, 0.5f);
    EXPECT_NEAR(pivot.y, seen->y, 0.5f);
}

// Leaving the castle-build or weapon panel gives the play button back only when no enemy lives.
TEST_F(BasePanels, LeavingTheBuildOrWeaponPanelWhileEnemiesLiveShowsNoPlayButton) {
    PlayBuilt();
    fw::GameObject* spots[] = {fw::CastleDefence::WithId(1)->PosBuilder,
                               fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true)};
    for (fw::GameObject* spot : spots)
        for (int alive : {3, 0}) {
            SCOPED_TRACE(spot->name + " with " + std::to_string(alive) + " enemies alive");
            StepOn(spot);
            ASSERT_FALSE(Active("btnPlay"));
            // Set after the player has arrived, so the count has to be read at the moment of
            // leaving. Ending on 0 also hands the next spot a field without enemies.
            spawner().AmountEnemy = alive;
            StepOff();
            EXPECT_EQ(Active("btnPlay"), alive == 0);
            EXPECT_FALSE(Active("buildCastlePanel"));
            EXPECT_FALSE(Active("UnlockGunPanel"));
        }
}

// What a designer or a save can get wrong: each is logged, none crashes, nothing is bought.
TEST_F(BasePanels, BadRowsAndLevelsBuyNothing) {
    PlayBuilt();
    Coins(100000.0f);
    fw::LogCapture log;
    // A turret whose id has no row keeps its scene stats and sells nothing.
    fw::CastleDefence* t = fw::CastleDefence::WithId(1);
    float damage = t->damage;
    // The id is changed on the live turret, so the table lookups that follow use 40 while the
    // object and its spot stay the same.
    t->id = 40;
    StepOn(t->PosBuilder);
    ui().BuildCastle();
    harness->Frame();
    EXPECT_FALSE(t->isBuild);
    EXPECT_FALSE(Active("buildCastlePanel"));
    t->UpdateStats();
    EXPECT_EQ(t->damage, damage);
    EXPECT_TRUE(log.Contains("CastleDefence40"));
    StepOff();
    // Put back before BuiltTurret looks the turret up by id 1 further down.
    t->id = 1;
    // A level stored beyond its table shows as the top and buys nothing.
    PlayerPrefs::SetInt(V::LevelDamageCurrent, 40);
    ui().ShowUpgradePanel();
    EXPECT_TRUE(El("maxDamage")->activeSelf());
    ui().UpgradeDamage();
    BuiltTurret(1, 9);
    EXPECT_FALSE(t->posUpgrade->activeSelf());
    towers().castleDefence = t; // as a record taken before the level was stored
    ui().ShowUpgradeTower();
    EXPECT_TRUE(Active("bgMaxLevelUpgradeTower"));
    EXPECT_FALSE(El("btnUpgradeTower")->activeSelf());
    ui().UpgradeTower();
    EXPECT_TRUE(log.Contains("stored level 9 is outside its table"));
    towers().castleDefence = nullptr;
    // A float level with no row of its own.
    PlayerPrefs::SetInt(V::ThemeCurrent, 3);
    PlayerPrefs::SetFloat(V::LevelSpikeCurrent, 2.5f);
    ui().UpgradeSpike();
    EXPECT_EQ(PlayerPrefs::GetFloat(V::LevelSpikeCurrent), 2.5f);
    EXPECT_TRUE(log.Contains("no price row"));
    // A pedestal weapon without rows opens no panel and sells nothing.
    auto* pedestal = fw::SceneManager::GetActiveScene().Find("ItemUnlockGun2", true)->GetComponent<fw::ItemUnlockGun>();
    pedestal->idGun = 99;
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 100000.0f);
    StepOn(pedestal->gameObject());
    EXPECT_FALSE(Active("UnlockGunPanel"));
    ui().UnlockGun();
    harness->Frames(2);
    EXPECT_TRUE(log.Contains("ItemUnlockGun99"));
    EXPECT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 100000.0f);
    // The odd levels are left in the store as they were, neither corrected nor raised, and the
    // full balance shows that none of the presses above charged coins.
    EXPECT_EQ(PlayerPrefs::GetInt(V::LevelDamageCurrent), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelTower_1"), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 100000.0f);
    EXPECT_TRUE(placements.empty());
}

} // namespace
