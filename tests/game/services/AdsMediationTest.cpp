/*
 * Drives the mediation wrapper by hand, without engine or frames: the test calls the provider's
 * events in the order it wants and looks at what the wrapper did. A scripted provider records
 * loads and shown placements, while the owner callbacks and the video callback write into lists of
 * the fixture. Between them these show how one pending request is settled, how failed loads are
 * spaced and which impressions reach analytics.
 */
#include "game/services/AdsMediation.h"

#include "game/data/Config.h"
#include "game/services/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fw;

namespace {

// A provider the test drives by hand: it only records what the wrapper asks.
class ScriptedProvider : public AdsProvider {
public:
    void Init(const std::string&, Listener l) override { listener = std::move(l); }
    void SetConsent(bool c) override { consent = c; }
    // Loading only counts and never makes a video available; the test sets that flag itself.
    void LoadRewardedVideo() override { ++loads; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(const std::string& placement) override { shown.push_back(placement); }
    void OnApplicationPause(bool) override {}

    Listener listener;
    bool available = false;
    bool consent = true;
    int loads = 0;
    std::vector<std::string> shown;
};

class AdsMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::SetSink(&Analytics::Recorder());
        Analytics::Recorder().Clear();
        auto owned = std::make_unique<ScriptedProvider>();
        // The raw pointer is taken before ownership moves to the wrapper, and it stays valid as
        // long as the wrapper lives.
        provider = owned.get();
        AdsMediation::Owner owner;
        // The wanted delay is only noted and nothing is scheduled, so a test sees the waiting
        // times without waiting and must trigger the next failure itself.
        owner.reloadVideoReward = [this](float s) { delays.push_back(s); };
        owner.rewardVideoComplete = [this](const std::string& where) { completed.push_back(where); };
        mediation = std::make_unique<AdsMediation>(std::move(owned), std::move(owner));
        mediation->Setup("key", true);
    }
    void TearDown() override {
        // The sink and the Config flag are static and outlive the fixture, so they are put back
        // for the next test.
        Analytics::SetSink(nullptr);
        Analytics::Recorder().Clear();
        Config::FIRST_LOAD_ADS_DONE = false;
    }

    std::function<void(bool)> Recording() {
        return [this](bool earned) { outcomes.push_back(earned); };
    }

    ScriptedProvider* provider = nullptr;
    std::unique_ptr<AdsMediation> mediation;
    std::vector<float> delays;
    std::vector<std::string> completed;
    std::vector<bool> outcomes;
};

} // namespace

TEST_F(AdsMediationTest, NoVideoCallsBackFalseBeforeTheCallReturns) {
    EXPECT_FALSE(mediation->ShowRewardedVideo(Recording(), "revive"));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(provider->shown.empty());
    // No callback may stay pending after the refusal, or a later event could call it a second
    // time.
    EXPECT_FALSE(mediation->mOnRewardedAdCompleted);
}

TEST_F(AdsMediationTest, OutcomesReachThePendingCallbackExactlyOnce) {
    struct Case {
        const char* name;
        // The events are member pointers, so each case can play the same handlers in its own
        // order. A reward that comes after the close is ignored, yet the placement is still
        // reported once as completed, which is why outcomes and completed are compared apart.
        std::vector<void (AdsMediation::*)()> events;
        std::vector<bool> outcomes;
        std::vector<std::string> completed;
    };
    const std::vector<Case> cases = {
        {"reward then close", {&AdsMediation::OnRewarded, &AdsMediation::OnClosed}, {true}, {"revive"}},
        {"closed before the reward", {&AdsMediation::OnClosed, &AdsMediation::OnRewarded}, {false}, {"revive"}},
        {"show failed", {&AdsMediation::OnShowFailed, &AdsMediation::OnClosed}, {false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One wrapper serves all cases, so a callback left pending by one case would show up in
        // the next.
        outcomes.clear();
        completed.clear();
        provider->available = true;
        ASSERT_TRUE(mediation->ShowRewardedVideo(Recording(), "revive"));
        EXPECT_TRUE(outcomes.empty()) << "the outcome waits for the video";
        provider->available = false;
        // unique_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
        for (auto event : c.events) (mediation.get()->*event)();
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(completed, c.completed);
    }
}

TEST_F(AdsMediationTest, ASecondRequestReplacesThePendingOneAndTheFirstHearsFalse) {
    provider->available = true;
    std::vector<bool> first, second;
    mediation->ShowRewardedVideo([&](bool e) { first.push_back(e); }, "revive");
    mediation->ShowRewardedVideo([&](bool e) { second.push_back(e); }, "reward coin");
    // The reward belongs to the newer request alone; the first callback has been dropped and the
    // completed placement is the second one's.
    mediation->OnRewarded();
    mediation->OnClosed();
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(completed, std::vector<std::string>{"reward coin"});
}

TEST_F(AdsMediationTest, PlacementIsRememberedOrUnknown) {
    provider->available = true;
    mediation->ShowRewardedVideo(Recording(), "");
    EXPECT_EQ(mediation->strWhere, "unknown");
    // The provider has to receive the replacement name too, not the empty text.
    EXPECT_EQ(provider->shown, std::vector<std::string>{"unknown"});
}

TEST_F(AdsMediationTest, LoadFailuresBackOffAndAVideoResetsTheSequence) {
    for (int i = 0; i < 8; ++i) mediation->OnLoadFailed();
    // The wait doubles with each failure and stops growing at 64: the sixth failure gives 2 to the
    // power 6, and the seventh and eighth stay there.
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));
    mediation->OnAvailabilityChanged(true);
    EXPECT_EQ(mediation->rewardedRetryAttempt, 0);
    mediation->OnLoadFailed();
    EXPECT_EQ(delays.back(), 2.0f);
    // One failure has been counted since the reset, so the next wait is 4 if the loss leaves the
    // count alone and 2 if it clears it.
    mediation->OnAvailabilityChanged(false);
    mediation->OnLoadFailed();
    EXPECT_EQ(delays.back(), 4.0f) << "losing a video is no reset";
}

TEST_F(AdsMediationTest, InitLoadsAndClosingLoadsTheNextVideo) {
    mediation->OnInitCompleted();
    EXPECT_EQ(provider->loads, 1);
    EXPECT_FALSE(mediation->isFirstLoad);
    // Closing asks for the next video because none is available. The failed show below finds one
    // ready, so the load count stays at 2.
    mediation->OnClosed();
    EXPECT_EQ(provider->loads, 2);
    provider->available = true;
    mediation->OnShowFailed();
    EXPECT_EQ(provider->loads, 2) << "a video is still there";
}

TEST_F(AdsMediationTest, ImpressionsWithANetworkReachAnalytics) {
    // An impression with an empty network name is dropped. In the second one that name becomes
    // ad_source.
    mediation->OnImpression({"", "rewarded", 0.5, "revive", "VN", "rv"});
    EXPECT_TRUE(Analytics::Recorder().Of(AnalyticsRecorder::Kind::Event).empty());
    mediation->OnImpression({"house", "rewarded", 0.25, "revive", "VN", "rv"});
    auto events = Analytics::Recorder().Of(AnalyticsRecorder::Kind::Event);
    // The size is asserted first because events[0] is read next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_Impression_local");
    const AnalyticsParams expected = {{"ad_platform", std::string("local")}, {"ad_source", std::string("house")},
                                      {"ad_unit_name", std::string("rewarded")}, {"currency", std::string("USD")},
                                      {"value", 0.25},                          {"placement", std::string("revive")},
                                      {"country_code", std::string("VN")},       {"ad_format", std::string("rv")}};
    EXPECT_EQ(events[0].params, expected);
}
