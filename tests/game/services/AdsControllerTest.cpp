/*
 * Takes rewarded videos through the ads facade from the request to the granted reward, with either
 * a test provider in a chosen mode or the built-in sponsor screen playing them. A test starts the
 * services, asks for a video and then runs frames, because the outcome arrives later through a
 * callback. The results are read from the collected outcomes, the preferences and the analytics
 * events. Tests that loop over modes call SetUp and TearDown themselves, so that one case does not
 * inherit the services and preferences of another.
 */
#include "ServicesFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/data/Config.h"
#include "game/data/Variable.h"
#include "game/services/AdsController.h"
#include "game/services/AdsDontDestroy.h"
#include "game/services/AdsMediation.h"
#include "game/services/BtnAds.h"
#include "game/services/PopupGDPR.h"
#include "game/services/SponsorScreen.h"
#include "game/services/TestAdsProvider.h"

using namespace fw;

namespace {

class AdsTest : public ServicesTest {
protected:
    AdsController& ads() { return *AdsController::instance; }
    // The reference cast throws std::bad_cast if another kind of provider is in place, so this is
    // for tests that start with a provider mode.
    TestAdsProvider& provider() { return dynamic_cast<TestAdsProvider&>(ads().mediation().provider()); }

    // Asks for a video and runs frames until its outcome has had time to arrive.
    std::vector<bool> Watch(const std::string& where, double seconds = 1.0) {
        // The callback writes into this local vector, so the given seconds have to cover the whole
        // video. Collecting a list instead of one flag also shows a callback that never came or
        // came twice.
        std::vector<bool> outcomes;
        ads().ShowRewardedVideo([&outcomes](bool e) { outcomes.push_back(e); }, nullptr, where);
        harness->RunSeconds(seconds);
        return outcomes;
    }
    static bool Press(const std::string& button) {
        // A hook that is not registered counts as a failed press, so callers can assert on the
        // result.
        auto& press = ScenarioHooks::Get().pressButton;
        return press && press(button);
    }
};

} // namespace

TEST_F(AdsTest, ProviderModesDecideTheOutcomeAndTheEvents) {
    // The three modes separate showing from earning: a video closed early sends rv_show but not
    // rewarded_video_show, and an unavailable one sends neither and still calls back with false.
    struct Case {
        const char* mode;
        std::vector<bool> outcomes;
        int rvShow;
        int rewarded;
    };
    for (const Case& c : {Case{"reward", {true}, 1, 1}, Case{"unavailable", {false}, 0, 0},
                          Case{"closed-early", {false}, 1, 0}}) {
        SCOPED_TRACE(c.mode);
        // GoogleTest has already run SetUp once before the body and runs TearDown once after it,
        // so both have to bear being called again.
        SetUp();
        Start(c.mode);
        EXPECT_TRUE(ads().isInit);
        EXPECT_TRUE(Config::FIRST_LOAD_ADS_DONE);
        EXPECT_EQ(Watch("revive"), c.outcomes);
        EXPECT_EQ(AnalyticsManager::EventCount("rv_show"), c.rvShow);
        EXPECT_EQ(AnalyticsManager::EventCount("rewarded_video_show"), c.rewarded);
        TearDown();
    }
}

TEST_F(AdsTest, AdEventsCarryTheStageAndPlacement) {
    Start("reward");
    // Set after the start and before the request, so the events must read the level when they are
    // sent.
    Config::currLevel = 9;
    ASSERT_EQ(Watch("revive"), std::vector<bool>{true});
    // The parameters are compared as an ordered list, so a change of order fails as well as a
    // change of value.
    const AnalyticsParams expected = {{"level", std::string("9")}, {"placement", std::string("revive")},
                                      {"level_str", std::string("level_9")}};
    for (const char* name : {"rv_show", "rewarded_video_show"}) {
        SCOPED_TRACE(name);
        auto* event = LastEvent(name);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->params, expected);
    }
    EXPECT_NE(LastEvent("ad_Impression_local"), nullptr);
}

TEST_F(AdsTest, WithAnalyticsUnavailableVideosStillPayAndNoEventIsSent) {
    // Replaced before Start, because the facade asks for this answer while it starts.
    AnalyticsManager::checkDependencies = [] { return Task<std::string>::FromResult("UnavailableOther"); };
    Start("reward");
    ASSERT_FALSE(AnalyticsManager::instance->isInit);
    BtnAds* button = SceneManager::PersistentScene().CreateObject("btn")->AddComponent<BtnAds>();
    button->type = "coin";
    button->amount = 40.0f;
    button->RewardVideo();
    harness->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::CointCountPlaypref), 40.0f);
    // The count follows events that were really sent, so a call dropped by the uninitialised
    // facade leaves it at 0.
    EXPECT_EQ(AnalyticsManager::EventCount("rv_show"), 0);
    EXPECT_EQ(LastEvent("rv_show"), nullptr);
    EXPECT_EQ(LastEvent("rewarded_video_show"), nullptr);
    EXPECT_NE(LastEvent("ad_Impression_local"), nullptr) << "the impression goes out uninitialised";
}

TEST_F(AdsTest, ConsentIsAskedOnceAndEitherAnswerStartsTheVideos) {
    struct Case {
        const char* button;
        int stored;
        bool consent;
    };
    for (const Case& c : {Case{"btnAgree", 1, true}, Case{"btnNoAgree", 2, false}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        Start("reward", true);
        // This flag is already set while the popup still waits, so it records that the question
        // was put and not that it was answered.
        EXPECT_EQ(PlayerPrefs::GetInt(Variable::ShowGDPR), 1);
        EXPECT_FALSE(ads().isInit) << "nothing starts before the answer";
        EXPECT_FALSE(Config::FIRST_LOAD_ADS_DONE);
        ASSERT_TRUE(Press(c.button));
        harness->Frames(5);
        // Agreement is stored as 1 and refusal as 2, which leaves the default 0 to mean that no
        // answer is stored.
        EXPECT_EQ(PlayerPrefs::GetInt(Variable::AdsConsent, 0), c.stored);
        EXPECT_EQ(provider().consent(), c.consent);
        EXPECT_TRUE(ads().isInit);
        EXPECT_EQ(Watch("revive"), std::vector<bool>{true});
        TearDown();
    }
}

TEST_F(AdsTest, ALaterStartSkipsThePopupAndReadsTheStoredAnswer) {
    PlayerPrefs::SetInt(Variable::ShowGDPR, 1);
    // A stored 2 is a refusal and has to reach the provider as consent false, without the popup
    // being opened.
    PlayerPrefs::SetInt(Variable::AdsConsent, 2);
    Start("reward", true);
    EXPECT_FALSE(ads().popupGDPR->panel->activeSelf());
    EXPECT_TRUE(ads().isInit);
    EXPECT_FALSE(provider().consent());
}

TEST_F(AdsTest, TheConsentKeyIsASetting) {
    // The setting holds the name of the key under which the answer is stored, so the default key
    // must stay absent.
    PlayerPrefs::SetString(Variable::SettingAdsConsentKey, "consent_v2");
    Start("reward", true);
    ASSERT_TRUE(Press("btnNoAgree"));
    EXPECT_EQ(PlayerPrefs::GetInt("consent_v2", 0), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(Variable::AdsConsent));
}

TEST_F(AdsTest, FailedLoadsAreRetriedUntilAVideoComes) {
    Start("unavailable");
    // Taken after Start, so the load made during the start-up is not counted below.
    const int before = provider().loads();
    // The first retry comes after 2 seconds and the second 4 seconds later. The extra half second
    // lets the second one land, well before a third that would wait 8 seconds more.
    harness->RunSeconds(2.0 + 4.0 + 0.5);
    EXPECT_EQ(provider().loads(), before + 2);
    // The failed first load and the two failed retries make 3 attempts.
    EXPECT_EQ(ads().mediation().rewardedRetryAttempt, 3);
}

TEST_F(AdsTest, TheSponsorScreenPaysOnlyWhenWatchedToTheEnd) {
    // Without a provider mode the sponsor screen plays the video.
    Start(std::nullopt);
    ASSERT_TRUE(ads().IsRewardedVideoAvailable("revive"));
    std::vector<bool> early;
    ads().ShowRewardedVideo([&](bool e) { early.push_back(e); }, nullptr, "revive");
    harness->Frames(2);
    EXPECT_TRUE(ScenarioHooks::Get().uiProperty("SponsorScreen", "active")->get<bool>());
    ASSERT_TRUE(Press("btnCloseSponsor"));
    harness->Frames(2);
    EXPECT_EQ(early, std::vector<bool>{false});
    EXPECT_FALSE(ScenarioHooks::Get().uiProperty("SponsorScreen", "active")->get<bool>());

    // The 6 seconds have to outlast the sponsor countdown, otherwise no outcome would have arrived
    // yet.
    EXPECT_EQ(Watch("revive", 6.0), std::vector<bool>{true});
    EXPECT_FALSE(ScenarioHooks::Get().uiProperty("SponsorScreen", "active")->get<bool>());
    // Two videos were shown but only the second was watched to the end, so the count is 1.
    EXPECT_EQ(AnalyticsManager::EventCount("rewarded_video_show"), 1);
}

TEST_F(AdsTest, TheSponsorCountdownStandsStillWhileTheGameIsInTheBackground) {
    Start(std::nullopt);
    std::vector<bool> outcomes;
    ads().ShowRewardedVideo([&](bool e) { outcomes.push_back(e); }, nullptr, "revive");
    harness->RunSeconds(2.0);
    ads().OnApplicationPause(true);
    // Twice the full countdown passes here, so a countdown that ran on during the pause would
    // surely have paid.
    harness->RunSeconds(SponsorScreen::kSeconds * 2.0);
    EXPECT_TRUE(outcomes.empty()) << "nothing is earned in the background";
    EXPECT_TRUE(ScenarioHooks::Get().uiProperty("SponsorScreen", "active")->get<bool>());
    ads().OnApplicationPause(false);
    // A suspended game comes back with one frame as long as its absence.
    Engine::Tick(60.0);
    // Two seconds were watched before the pause and one is held back, so the countdown stands
    // about a second before its end. Were kSeconds 5, this would run 2 more and reach 4, and the
    // 1.5 below would pass the end at 5.5. Had the long frame counted in full, the outcome would
    // already be there.
    harness->RunSeconds(SponsorScreen::kSeconds - 2.0 - 1.0);
    EXPECT_TRUE(outcomes.empty()) << "the countdown goes on from where it stood";
    harness->RunSeconds(1.5);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdsTest, KeptServicesAreMadeOnceAndSurviveALoad) {
    Start("reward");
    AdsController* first = AdsController::instance;
    CreateKeptServices();
    EXPECT_EQ(AdsController::instance, first);
    ASSERT_TRUE(harness->Load("GamePlay"));
    EXPECT_EQ(AdsController::instance, first);
    ASSERT_NE(AdsDontDestroy::instance, nullptr);
    // A video is played after the load to show that the kept facade still works, beyond its
    // pointer being unchanged.
    EXPECT_EQ(Watch("revive"), std::vector<bool>{true});
}

TEST_F(AdsTest, ASecondPersistentRewardComponentRemovesItself) {
    Start("reward");
    AdsDontDestroy* first = AdsDontDestroy::instance;
    GameObject* copy = SceneManager::GetActiveScene().CreateObject("copy");
    copy->AddComponent<AdsDontDestroy>();
    // The second component takes its whole object with it, which is why the object can no longer
    // be found by name.
    harness->Frames(1);
    EXPECT_EQ(AdsDontDestroy::instance, first);
    EXPECT_EQ(SceneManager::Find("copy"), nullptr);
}

TEST_F(AdsTest, RewardButtonsGrantTheirType) {
    // The shown lists hold what the HUD is told, which is the new total and not the amount: 10
    // coins plus 50 are announced as 60. An empty list means that the HUD is not called at all.
    struct Case {
        const char* type;
        float amount;
        float coins, gems;
        std::vector<float> coinShown, gemShown;
        bool fixAllHidden;
    };
    const std::vector<Case> cases = {
        {"coin", 50.0f, 60.0f, 5.0f, {60.0f}, {}, false},
        {"gem", 3.0f, 10.0f, 8.0f, {}, {8.0f}, false},
        {"fix door", 50.0f, 10.0f, 5.0f, {}, {}, true},
        {"spin", 50.0f, 10.0f, 5.0f, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 10.0f);
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, 5.0f);
        // Saved beforehand, so the last check of the loop speaks only of what Grant wrote and
        // shows that it saved its own changes.
        PlayerPrefs::Save();
        std::vector<float> coinShown, gemShown;
        std::optional<bool> fixAll;
        auto& seams = GameSeams::Get();
        seams.updateCoin = [&](float v) { coinShown.push_back(v); };
        seams.updateGem = [&](float v) { gemShown.push_back(v); };
        seams.showBtnFixAll = [&](bool show) { fixAll = show; };
        BtnAds::Grant(c.type, c.amount);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::CointCountPlaypref), c.coins);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::GemCountPlaypref), c.gems);
        EXPECT_EQ(coinShown, c.coinShown);
        EXPECT_EQ(gemShown, c.gemShown);
        // An unset value means the seam was not called, so only an explicit false counts as hiding
        // the button.
        EXPECT_EQ(fixAll == std::optional<bool>(false), c.fixAllHidden);
        EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
    }
}

TEST_F(AdsTest, TheRewardButtonPlaysAVideoNamedAfterItsType) {
    Start("reward");
    Canvas* canvas = SceneManager::PersistentScene().CreateObject("notice")->AddComponent<Canvas>();
    BtnAds* button = canvas->gameObject()->AddComponent<BtnAds>();
    // The button, type and amount are filled in before the first frame runs, so the component
    // finds them when it starts.
    button->btnAds = canvas->root().AddChild<Button>("btnAdsNotice");
    button->type = "gem";
    button->amount = 2.0f;
    harness->Frames(1);
    ASSERT_TRUE(Press("btnAdsNotice"));
    harness->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::GemCountPlaypref), 2.0f);
    ASSERT_NE(LastEvent("rv_show"), nullptr);
    // The parameters come in the order level, placement, level_str, so index 1 is the placement.
    EXPECT_EQ(std::get<std::string>(LastEvent("rv_show")->params[1].second), "reward gem");
}

TEST_F(AdsTest, AGunGrantOwnsTheNewGunAndFreesTheOldOne) {
    PlayerPrefs::SetInt(Variable::IdGunCurrent, 3);
    // For a gun the amount is the id of the gun and not a quantity.
    AdsDontDestroy::Grant("gun", 7.0f);
    // The new gun's key gets 0 and the former current gun's key gets 1. The default -1 tells a
    // missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::GunId + std::string("7"), -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::GunId + std::string("3"), -1), 1);
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

TEST_F(AdsTest, PersistentRewardsRunTheirActionOnlyWhenEarned) {
    for (const char* mode : {"reward", "closed-early"}) {
        SCOPED_TRACE(mode);
        SetUp();
        Start(mode);
        int actions = 0;
        // The coins and the action both depend on the video being earned, so a video closed early
        // leaves the counter and the purse at 0.
        AdsDontDestroy::instance->RewardVideo("coin", 25.0f, "reward coin random", [&] { ++actions; });
        harness->RunSeconds(1.0);
        const bool earned = std::string(mode) == "reward";
        EXPECT_EQ(actions, earned ? 1 : 0);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::CointCountPlaypref), earned ? 25.0f : 0.0f);
        TearDown();
    }
}

TEST_F(AdsTest, TheHudSeamPlaysVideosWhileTheFacadeLives) {
    Start("reward");
    auto& video = GameSeams::Get().showRewardedVideo;
    ASSERT_TRUE(video);
    std::vector<bool> outcomes;
    video([&](bool e) { outcomes.push_back(e); }, "revive");
    harness->RunSeconds(1.0);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(std::get<std::string>(LastEvent("rv_show")->params[1].second), "revive");
    // The seam has to be emptied when the facade goes, or the HUD would call into a destroyed
    // object.
    SceneManager::PersistentScene().Destroy(AdsController::instance->gameObject());
    harness->Frames(1);
    EXPECT_FALSE(GameSeams::Get().showRewardedVideo);
}
