/*
 * Runs the shop panel inside a loaded game scene and checks three things against each other: the
 * stored preferences, the gem balance and the widgets on screen. A test writes the preferences
 * that loading must see before Play(), then opens the weapon tab with OpenInventory() and moves on
 * to the skins with SkinTab(). Buttons are pressed by element name and private state is read by
 * field path, so renaming either in the game breaks the tests. Frames are run between an action
 * and its check wherever the panel, a glide or a video needs time.
 */
#include "../HudFixture.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/Tables.h"
#include "game/player/GunController.h"
#include "game/ui/shop/InventoryManager.h"
#include "game/ui/shop/SortShopPopup.h"
#include "game/ui/shop/TryGun.h"

namespace {

using fw::InventoryManager;
using fw::PlayerPrefs;
using fw::SortShopPopup;
namespace V = fw::Variable;

// Status keys are the prefix followed by the decimal id. Weapon ids start at 1 and skin ids at 0,
// so slot 5 is weapon 6 but skin 5.
std::string GunKey(int id) { return std::string(V::GunId) + std::to_string(id); }
std::string SkinKey(int id) { return std::string(V::SkinId) + std::to_string(id); }

// The tests that walk through a table of cases call TearDown() and then SetUp() themselves for
// every case. That order keeps the calls paired, because the framework has already run SetUp()
// before the body and runs TearDown() after it.
class ShopTest : public HudTest {
protected:
    InventoryManager& inv() { return *InventoryManager::ins; }
    // ASSERT_NE can only stand in a void function, and on failure it leaves this helper alone, not
    // the test that called it.
    void OpenInventory() {
        ASSERT_NE(InventoryManager::ins, nullptr);
        ui().ShowInventory();
        harness->Frames(2);
    }
    // Waits a whole second instead of two frames, because this tab holds the carousel and its
    // glide has to come to rest before idSkin or the scroll position is read.
    void SkinTab() {
        ui().ShowSkinInvetory();
        harness->RunSeconds(1.0);
    }
    // Widgets of a slot share its index as a suffix, counted from 0: "LockPanel" and 5 give
    // "LockPanel5".
    bool Shown(const std::string& name, int slot) { return Active(name + std::to_string(slot)); }
    // Both ends of the id range count. A key that was never stored reads -1 and so matches none of
    // the statuses 0 to 4.
    int CountStatus(const char* prefix, int first, int last, int status) {
        int n = 0;
        for (int id = first; id <= last; ++id)
            n += PlayerPrefs::GetInt(std::string(prefix) + std::to_string(id), -1) == status;
        return n;
    }
};

// The table spells out the five statuses: 0 is selected, 1 owned, 2 locked, 3 for sale with a
// price and 4 to be had for a video. Each is tried on both tabs, ten runs in all.
TEST_F(ShopTest, SlotViewsFollowTheStatusOnBothTabs) {
    struct Case {
        int status;
        bool select, name, icon, lockPanel, lock, ads, price;
    };
    // Weapon slot 5 (weapon 6) and skin slot 5 (skin 5); a locked skin hides its icon, a weapon keeps it.
    const Case cases[] = {
        {0, true, true, true, false, false, false, false},  {1, false, true, true, false, false, false, false},
        {2, false, false, true, true, true, false, false},  {3, false, true, true, false, true, false, true},
        {4, false, true, true, false, true, true, false},
    };
    for (bool gun : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(gun ? "weapon" : "skin") + " status " + std::to_string(c.status));
            // A fresh world for each status, so that nothing stored or shown by the run before can
            // satisfy the checks.
            TearDown();
            SetUp();
            // Stored before Play() so that the panel finds the status on its first opening and
            // does not fall back to the table row.
            PlayerPrefs::SetInt(gun ? GunKey(6) : SkinKey(5), c.status);
            PlayerPrefs::SetFloat(V::GemCountPlaypref, 10.0f);
            Play();
            OpenInventory();
            if (!gun)
                SkinTab();
            EXPECT_EQ(Shown("selectItem", 5), c.select);
            EXPECT_EQ(Shown("nameItem", 5), c.name);
            EXPECT_EQ(Shown("itemIcon", 5), gun ? c.icon : c.status != 2);
            EXPECT_EQ(Shown("LockPanel", 5), c.lockPanel);
            EXPECT_EQ(Shown("Lock", 5), c.lock);
            EXPECT_EQ(Shown("AdsPanel", 5), c.ads);
            EXPECT_EQ(Shown("pricePanel", 5), c.price);
            // The slot's own record must agree with the widgets. Its id shows the offset between
            // the tabs: slot 5 holds weapon 6 or skin 5.
            auto field = std::string(gun ? "ItemGunInfo" : "ItemSkinInfo") + "[5].";
            EXPECT_EQ(fw::Inspect::ReadField(field + "status")->get<int>(), c.status);
            EXPECT_EQ(fw::Inspect::ReadField(field + "id")->get<int>(), gun ? 6 : 5);
            if (c.price) {
                EXPECT_EQ(TextOf("priceText5"), gun ? "80" : "100");
                // 10 gems do not cover it.
                EXPECT_TRUE(fw::Inspect::ReadField(field + "priceRed")->get<bool>());
            }
        }
    }
}

// Covers the three sources of a status: a missing key takes the row's value and stores it, an
// unknown value is logged and replaced by the row's, and a valid stored value wins over the row.
TEST_F(ShopTest, FirstOpeningStoresTableDefaultsAndBadStatusesAreReplaced) {
    PlayerPrefs::SetInt(GunKey(7), 9);
    // Capturing starts before Play(), so the message about the bad status is caught whether it
    // comes during loading or on opening.
    fw::LogCapture log;
    Play();
    OpenInventory();
    // Weapon 7's row says 3; the stored 9 is none.
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(7), -1), 3);
    EXPECT_TRUE(log.Contains("GunId7"));
    // Nothing was stored for these three, so the values come from their rows: weapon 1 starts
    // selected, weapon 2 locked and weapon 8 offered for a video.
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(1), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(2), -1), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(8), -1), 4);
    // Reopening reads the stored value, not the row.
    PlayerPrefs::SetInt(GunKey(9), 1);
    // Weapon 9 sits in slot 8. Its key was changed behind the panel's back, so only a fresh read
    // on opening can bring the 1 into the record.
    ui().ShowInventory();
    harness->Frames(2);
    EXPECT_EQ(fw::Inspect::ReadField("ItemGunInfo[8].status")->get<int>(), 1);
    SkinTab();
    EXPECT_EQ(PlayerPrefs::GetInt(SkinKey(0), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SkinKey(13), -1), 3);
    // The fourteen skins fill fourteen slots; the rest are hidden.
    EXPECT_TRUE(Active("itemBtn13"));
    EXPECT_FALSE(Active("itemBtn14"));
}

// The rule under test is that exactly one weapon and one skin hold status 0. Whichever way an item
// is gained, the one selected before must drop to 1.
TEST_F(ShopTest, PurchasesEquipsAndVideosLeaveOneSelectedOfEachKind) {
    // Makes the video end in its reward; the press on weapon 8 below relies on it.
    fw::ScenarioHooks::Get().adsMode = "reward";
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 1000.0f);
    Play();
    OpenInventory();
    ASSERT_TRUE(Press("itemBtn5")); // weapon 6 for 80 gems
    harness->Frames(2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 920.0f);
    // The balance is held twice, in the preferences and in GameManager, and a purchase has to
    // change both.
    EXPECT_FLOAT_EQ(fw::GameManager::ins->gemCurrent, 920.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunCurrent, 1), 6);
    // Weapon 1 was selected by default; after the purchase it is merely owned.
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(1), -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::UnlockWeaponAchievement, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::UnlockWeaponDaily, 0), 1);
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewGun")->get<int>(), 6);
    ASSERT_TRUE(Press("itemBtn7")); // weapon 8, free for a video
    // The weapon is handed over only after the video, hence seconds here where a purchase with
    // gems needs two frames.
    harness->RunSeconds(8.0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunCurrent, 1), 8);
    ASSERT_TRUE(Press("itemBtn0")); // weapon 1 again, owned
    harness->Frames(2);
    ASSERT_TRUE(Press("itemBtn9")); // weapon 10 bought: the tank shows with it only
    harness->Frames(2);
    EXPECT_TRUE(inv().ThowerTank->activeSelf());
    // Going back to weapon 1 must also hide the tank, which would otherwise stay on the preview of
    // a weapon that has none.
    ASSERT_TRUE(Press("itemBtn0"));
    harness->Frames(2);
    EXPECT_FALSE(inv().ThowerTank->activeSelf());
    EXPECT_EQ(CountStatus(V::GunId, 1, 20, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(1), -1), 0);

    SkinTab();
    ASSERT_TRUE(Press("itemBtn2")); // skin 2 for 40
    harness->RunSeconds(1.0);
    ASSERT_TRUE(Press("itemBtn9")); // skin 9 for 180: model 0 in a variant
    harness->RunSeconds(1.0);
    // previewSkin names the model and not the skin: skin 9 reads 0 here while idSkin reads 9. The
    // variant is told apart by previewMaterial, which must return to -1 once skin 2 is chosen
    // again.
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewSkin")->get<int>(), 0);
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewMaterial")->get<int>(), 1);
    EXPECT_EQ(fw::Inspect::ReadField("SortShopPopup.idSkin")->get<int>(), 9);
    ASSERT_TRUE(Press("itemBtn2"));
    harness->RunSeconds(1.0);
    EXPECT_EQ(PlayerPrefs::GetInt(V::SkinCurrent, 0), 2);
    EXPECT_EQ(CountStatus(V::SkinId, 0, 13, 0), 1);
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewMaterial")->get<int>(), -1);
    // The prices add up to 80 + 160 + 40 + 180 = 460, leaving 540. The video and the presses on
    // items already owned must cost nothing.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 1000.0f - 80 - 160 - 40 - 180);
}

// A press that cannot succeed must leave both status and gems alone. What differs is the answer: a
// locked weapon names the world that unlocks it, weapon 12 in slot 11 stays silent, and a price
// out of reach offers a video for gems.
TEST_F(ShopTest, ShortGemsAndLockedWeaponsAnswerWithANotice) {
    struct Case {
        int slot;
        int status; // stored before opening
        const char* notice;
        bool video;
        float grant;
    };
    const Case cases[] = {
        {1, 2, "Unlock in world 1", false, 0.0f},  {3, 2, "Unlock in world 1", false, 0.0f},
        {4, 2, "Unlock in world 2", false, 0.0f},  {10, 2, "Unlock in world 2", false, 0.0f},
        {11, 2, nullptr, false, 0.0f},             {19, 3, "Not enough gem", true, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Each case needs its own world, because a notice left open by the previous press would
        // make the visibility check meaningless.
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GunKey(c.slot + 1), c.status);
        PlayerPrefs::SetFloat(V::GemCountPlaypref, 20.0f);
        Play();
        OpenInventory();
        ASSERT_TRUE(Press("itemBtn" + std::to_string(c.slot)));
        EXPECT_EQ(Active("noticeShop"), c.notice != nullptr);
        if (c.notice) {
            EXPECT_EQ(TextOf("textNoticeShop"), c.notice);
        }
        // The claim button belongs to the shortage of gems only; a notice about a locked weapon
        // must not offer a video.
        EXPECT_EQ(Active("btnClaimNotice"), c.video);
        if (c.video) {
            EXPECT_EQ(ui().claimNoticeType, "gem");
            // At the forty percent that the next test checks, a grant of 180 belongs to a price of
            // 450.
            EXPECT_FLOAT_EQ(ui().claimNoticeAmount, c.grant);
        }
        EXPECT_EQ(PlayerPrefs::GetInt(GunKey(c.slot + 1), -1), c.status) << "the item stays as it was";
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 20.0f);
    }
    // Still in the world of the last case, where the notice said "Not enough gem", so the text
    // must really be replaced.
    ui().ShowDroneInvetory();
    EXPECT_EQ(TextOf("textNoticeShop"), "Coming Soon");
}

// Short of gems for skin 13 (350): the notice's video grants 140 and the skin stays for sale.
TEST_F(ShopTest, TheNoticeVideoGrantsFortyPercentOfThePrice) {
    fw::ScenarioHooks::Get().adsMode = "reward";
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 20.0f);
    Play();
    OpenInventory();
    SkinTab();
    ASSERT_TRUE(Press("itemBtn13"));
    ASSERT_TRUE(Press("btnClaimNotice"));
    harness->RunSeconds(8.0);
    // 20 + 0.4 x 350 = 160. That is still below the price, so the video pays gems but neither buys
    // nor equips the skin.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 160.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(SkinKey(13), -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(V::SkinCurrent, 0), 0);
}

// The first three cases check the texts for weapons with a row. Id 42 has none, and the panel must
// then show empty texts and no preview instead of failing.
TEST_F(ShopTest, WeaponFiguresAndMissingRows) {
    struct Case {
        int gun;
        int levelDamage; // -1 absent
        std::string name, damage, fireRate;
    };
    const Case cases[] = {
        {1, -1, "Assault Rifle", "50", "24"},
        {9, -1, "Sniper", "240", "28"},
        {10, 2, "Flamethrower", "30", "21"},
        {42, -1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::IdGunCurrent, c.gun);
        // For -1 the key is left unwritten, so the game's own fallback for a missing level is what
        // gets tested.
        if (c.levelDamage >= 0)
            PlayerPrefs::SetInt(V::LevelDamageCurrent, c.levelDamage);
        Play();
        // Set after Play(), because the controller belongs to the loaded scene, and before
        // opening, because the panel works out its figures then. With it at zero no bonus enters
        // the expected damage.
        fw::GunController::ins->damageAdd = 0.0f;
        OpenInventory();
        EXPECT_EQ(TextOf("infoGunName"), c.name);
        EXPECT_EQ(TextOf("infoGunDamage"), c.damage);
        EXPECT_EQ(TextOf("infoGunFireRate"), c.fireRate);
        // Ids up to 20 have a preview model; for 42 the field must read -1.
        EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewGun")->get<int>(), c.gun <= 20 ? c.gun : -1);
    }
    // Single precision: 0.15 - (r x 0.15 / 10 - 0.15), times 100.
    EXPECT_EQ(InventoryManager::FireRateFigure(3.0f), 25);
    // For r = 3 above, 0.045 - 0.15 = -0.105 and 0.15 + 0.105 = 0.255, so 25.5 is shown as 25.
    // Here the 53 is ten times 5.3.
    EXPECT_EQ(InventoryManager::DamageFigure(5.0f, 0.0f, 0.3f), 53);
}

TEST_F(ShopTest, AMissingRowLeavesItsSlotAndAStraySkinShowsSkinZero) {
    // A reference to the shared table and not a copy, so the erase below is seen by the panel and
    // by whatever runs later in the process.
    auto& rows = fw::ItemGunStats::listItemGunData;
    auto it = std::find_if(rows.begin(), rows.end(), [](const fw::ItemGunData& r) { return r.id == 7; });
    ASSERT_NE(it, rows.end());
    // Put back however the test ends: the table cache outlives it.
    struct PutBack {
        fw::ItemGunStats::List& rows;
        fw::ItemGunData row;
        // Index 6 is the place of id 7 in a list that starts at id 1. Inserting there keeps the
        // order of the rows.
        ~PutBack() { rows.insert(rows.begin() + 6, row); }
    } putBack{rows, *it};
    // Must follow the construction of putBack, which copies the row through the iterator; the
    // erase makes that iterator invalid.
    rows.erase(it);
    fw::LogCapture log;
    Play();
    OpenInventory();
    EXPECT_TRUE(log.Contains("no row 7"));
    // Slot 6 was never filled; its neighbours were.
    EXPECT_EQ(fw::Inspect::ReadField("ItemGunInfo[6].id")->get<int>(), 0);
    // Slots go by id and not by place in the list. After the erase row 8 has moved up to index 6,
    // yet it must still fill slot 7.
    EXPECT_EQ(fw::Inspect::ReadField("ItemGunInfo[7].id")->get<int>(), 8);
    EXPECT_EQ(fw::Inspect::ReadField("ItemGunInfo[5].id")->get<int>(), 6);
    EXPECT_EQ(PlayerPrefs::GetInt(GunKey(7), -1), -1) << "nothing stored for a weapon without a row";

    // A stored skin without a row or model: skin 0's preview, no description.
    PlayerPrefs::SetInt(V::SkinCurrent, 42);
    SkinTab();
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewSkin")->get<int>(), 0);
    EXPECT_EQ(fw::Inspect::ReadField("InventoryManager.previewMaterial")->get<int>(), -1);
    EXPECT_EQ(TextOf("textInfoSkin"), "");
}

// A weapon chosen in the panel during a loan must be the one kept when the loan ends.
TEST_F(ShopTest, AChoiceInThePanelEndsALoan) {
    PlayerPrefs::SetFloat(V::GemCountPlaypref, 500.0f);
    Play();
    // IdGunTry works as a flag and not as an id: it reads 1 while weapon 15 is on loan and -1 once
    // the loan is over.
    fw::GunController::ins->TryGun(15);
    harness->Frames(2);
    ASSERT_EQ(PlayerPrefs::GetInt(V::IdGunTry, -1), 1);
    OpenInventory();
    ASSERT_TRUE(Press("itemBtn5")); // buys weapon 6
    harness->Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunTry, -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunCurrent, 1), 6);
    // The stage end calls for the loan to expire although the purchase has already ended it. This
    // second end must not bring back the weapon held before the loan.
    fw::GunController::ins->ExpiredTryGun();
    harness->Frames(2);
    EXPECT_EQ(fw::GunController::ins->indexOfGun, 6) << "the stage end keeps the weapon the panel shows selected";
}

// Fourteen skins rest at k / 13 of the scroll range. So 0.96 x 13 = 12.48 belongs to item 12,
// while 0.97 x 13 = 12.61 belongs to item 13.
TEST_F(ShopTest, CarouselSnapsBoundsAndBuyButton) {
    struct Snap {
        float at;
        int k;
    };
    // Halfway between two items goes to the later; 12/13 stays on 12.
    for (Snap s : {Snap{0.0f, 0}, Snap{0.5f, 7}, Snap{12.0f / 13.0f, 12}, Snap{0.96f, 12}, Snap{0.97f, 13},
                   Snap{1.0f, 13}})
        EXPECT_EQ(SortShopPopup::NearestItem(s.at), s.k) << s.at;
    // An item is at full size at x = 5050 and at half size 15 units further on.
    EXPECT_FLOAT_EQ(fw::CharacterShop::ScaleAt(5050.0f), 1.0f);
    EXPECT_FLOAT_EQ(fw::CharacterShop::ScaleAt(5065.0f), 0.5f);

    PlayerPrefs::SetFloat(V::GemCountPlaypref, 50.0f);
    Play();
    OpenInventory();
    SkinTab();
    auto idSkin = [] { return fw::Inspect::ReadField("SortShopPopup.idSkin")->get<int>(); };
    ASSERT_EQ(idSkin(), 0);
    // Skin 0 is the first, so the left button must neither wrap round to 13 nor go below 0.
    ASSERT_TRUE(Press("btnLeft"));
    harness->RunSeconds(1.0);
    EXPECT_EQ(idSkin(), 0);
    ASSERT_TRUE(Press("btnRight"));
    harness->RunSeconds(1.0);
    EXPECT_EQ(idSkin(), 1);
    // Skin 1 is for sale at 30.
    EXPECT_TRUE(Active("btnBuy"));
    EXPECT_EQ(TextOf("textPrice"), "30");
    SortShopPopup::Ins->SwipeToSelectSkin(13);
    harness->RunSeconds(1.0);
    // Index 14 is one past the last skin. The request has to be ignored and leave the carousel on
    // 13.
    SortShopPopup::Ins->SwipeToSelectSkin(14);
    harness->RunSeconds(1.0);
    EXPECT_EQ(idSkin(), 13);
    // Every item of the carousel stays within the reach of its scale rule.
    for (auto* item : SortShopPopup::Ins->items)
        EXPECT_LT(std::fabs(item->transform().position().x - fw::CharacterShop::kCentreX), fw::CharacterShop::kReach);
    // A key never written reads 1: no buy button, even for a skin on sale in the table.
    PlayerPrefs::DeleteKey(SkinKey(4));
    SortShopPopup::Ins->SwipeToSelectSkin(4);
    harness->RunSeconds(1.0);
    EXPECT_FALSE(Active("btnBuy"));
    // A drag released near 12/13 rests on 12.
    auto* scroll = SortShopPopup::Ins->scroll;
    // Moves the list directly and then raises the event that ends a drag, which starts the snap.
    // (12/13 + 0.01) x 13 = 12.13, so item 12 is the nearest.
    scroll->SetHorizontalNormalizedPosition(12.0f / 13.0f + 0.01f);
    scroll->onMovementEnd.Invoke();
    harness->RunSeconds(1.0);
    EXPECT_EQ(idSkin(), 12);
    // Bought from the carousel: skin 1 for 30 of the 50 gems.
    SortShopPopup::Ins->SwipeToSelectSkin(1);
    harness->RunSeconds(1.0);
    ASSERT_TRUE(Press("btnBuy"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(V::GemCountPlaypref), 20.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::SkinCurrent, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(SkinKey(0), -1), 1);
    EXPECT_FALSE(Active("btnBuy"));
    // The deleted key of skin 4 does not disturb the count, since it cannot read as 0 here.
    EXPECT_EQ(CountStatus(V::SkinId, 0, 13, 0), 1);
    fw::Inspect::Call("SortShopPopup.TouchBack");
    EXPECT_FALSE(Active("ShopPopup"));
    fw::Inspect::Call("SortShopPopup.OpenShopPopup");
    EXPECT_EQ(fw::Inspect::ReadField("SortShopPopup.currMenuBarType")->get<int>(), 2);
}

// The scene reloaded while the carousel glides: the old popup's glide ends with it, the new one starts at skin 0.
TEST_F(ShopTest, ASceneReloadedMidSwipe) {
    Play();
    OpenInventory();
    SkinTab();
    SortShopPopup::Ins->SwipeToSelectSkin(5);
    // Five frames are far less than the second allowed for a glide elsewhere, so the reload falls
    // in the middle of it.
    harness->Frames(5);
    ASSERT_TRUE(harness->Load("GamePlay"));
    // Time enough for a glide that outlived its popup to move the new list and show up in idSkin.
    harness->RunSeconds(1.0);
    ASSERT_NE(SortShopPopup::Ins, nullptr);
    EXPECT_EQ(fw::Inspect::ReadField("SortShopPopup.idSkin")->get<int>(), 0);
    OpenInventory();
    SkinTab();
    EXPECT_EQ(fw::Inspect::ReadField("SortShopPopup.idSkin")->get<int>(), 0);
    EXPECT_NEAR(SortShopPopup::Ins->scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
}

// Weapon 1 is never offered, hence the range from 2 to 20. The id is random, so only its bounds
// can be checked.
TEST_F(ShopTest, TryOfferPicksAWeaponNotOwnedAndRunsDown) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 3);
    Play();
    ui().StartStage();
    harness->Frames(2);
    ASSERT_TRUE(Active("tryGunPanel"));
    int gun = fw::Inspect::ReadField("TryGun.randomGun")->get<int>();
    EXPECT_GE(gun, 2);
    EXPECT_LE(gun, 20);
    auto* bar = dynamic_cast<fw::Image*>(El("slideImg"));
    float before = bar->fillAmount();
    harness->Frames(10);
    // The bar loses a fixed step per frame, so ten frames take exactly ten steps apart from
    // rounding.
    EXPECT_NEAR(before - bar->fillAmount(), 10 * fw::TryGun::kBarStep, 1e-5f);
    harness->Frames(500);
    EXPECT_FALSE(Active("tryGunPanel")) << "the bar ran out";
}

TEST_F(ShopTest, TryOfferClosesWhenEveryWeaponIsOwned) {
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 3);
    // Weapon 7 is the selected one and must count as owned just like those with 1. Weapon 1 is
    // left out because the offer does not draw it.
    for (int id = 2; id <= 20; ++id)
        PlayerPrefs::SetInt(GunKey(id), id == 7 ? 0 : 1);
    fw::LogCapture log;
    Play();
    ui().StartStage();
    harness->Frames(3);
    EXPECT_FALSE(Active("tryGunPanel"));
    EXPECT_TRUE(log.Contains("no gun try"));
}

TEST_F(ShopTest, TheTryVideoLendsTheWeapon) {
    fw::ScenarioHooks::Get().adsMode = "reward";
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 3);
    Play();
    ui().StartStage();
    harness->Frames(2);
    // Read before the press, since the choice is random and the loan is compared with it once the
    // panel has closed.
    int gun = fw::Inspect::ReadField("TryGun.randomGun")->get<int>();
    ASSERT_TRUE(Press("btnTry"));
    harness->RunSeconds(6.0);
    EXPECT_FALSE(Active("tryGunPanel"));
    EXPECT_EQ(fw::GunController::ins->indexOfGun, gun);
    EXPECT_EQ(PlayerPrefs::GetInt(V::IdGunTry, -1), 1);
}

} // namespace
