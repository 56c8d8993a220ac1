/*
 * Connects the game's flows to a rewarded-video provider through the mediation wrapper. Awake
 * builds the wrapper and fills the HUD's seam, Start settles the consent question, and InitStart
 * hands the app key and consent flag to the provider. Show requests go down through the wrapper,
 * while earned rewards and retry requests come back through the Owner callbacks and become
 * analytics events or timed routines. Awake has to run before the other methods, because they use
 * mediation_ without checking it.
 */
#include "game/services/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/data/Variable.h"
#include "game/services/AdsMediation.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalAdsProvider.h"
#include "game/services/PopupGDPR.h"
#include "game/services/Settings.h"
#include "game/services/TestAdsProvider.h"
#include "game/testing/ScenarioHooks.h"

namespace fw {
namespace {

// A mode set by a scenario wins over the settings. An unknown name is logged and then falls
// through to the sponsor provider, so the caller gets a provider in every case.
std::unique_ptr<AdsProvider> ChooseProvider(GameObject* owner) {
    const auto& scripted = ScenarioHooks::Get().adsMode;
    const std::string mode = scripted ? *scripted : Settings::AdsProvider();
    if (mode == "reward" || mode == "unavailable" || mode == "closed-early")
        return std::make_unique<TestAdsProvider>(mode);
    if (mode != "sponsor") Log::Error("unknown rewarded-video provider '" + mode + "', showing the sponsor screen");
    return std::make_unique<LocalAdsProvider>(owner);
}

} // namespace

AdsController::AdsController() = default;
AdsController::~AdsController() = default;

void AdsController::Awake() {
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    AdsMediation::Owner owner;
    // The callbacks capture this component, which owns the wrapper that stores them.
    owner.reloadVideoReward = [this](float time) { ReloadVideoReward(time); };
    owner.rewardVideoComplete = [this](const std::string& where) { RewardVideoComplete(where); };
    owner.initCompleted = [this] { isInit = true; };
    mediation_ = std::make_unique<AdsMediation>(ChooseProvider(gameObject()), std::move(owner));
    inspect_.Field("AdsController.isInit", [this] { return isInit; });
    // The HUD reaches the videos through its seam, so it builds without the services.
    GameSeams::Get().showRewardedVideo = [](std::function<void(bool)> onCompleted, const std::string& where) {
        // The instance is looked up at call time rather than captured, so a call made after the
        // controller is gone still answers false.
        if (instance)
            instance->ShowRewardedVideo(std::move(onCompleted), nullptr, where);
        else if (onCompleted)
            onCompleted(false);
    };
}

void AdsController::Start() {
    if (popupGDPR && PlayerPrefs::GetInt(Variable::ShowGDPR, 0) != 1) {
        // Stored before the answer: a player who quits without answering is not asked
        // again and counts as agreed.
        PlayerPrefs::SetInt(Variable::ShowGDPR, 1);
        PlayerPrefs::Save();
        popupGDPR->SetUp();
        return;
    }
    InitStart();
}

void AdsController::OnDestroy() {
    // Only the current instance clears the seam; a replaced one must leave its successor's state
    // alone.
    if (instance != this) return;
    instance = nullptr;
    GameSeams::Get().showRewardedVideo = nullptr;
}

void AdsController::InitStart() {
    // A second call would initialise the provider again and start both routines twice.
    if (started_) return;
    started_ = true;
    if (SplashObj) SplashObj->SetActive(true);
    mediation_->Setup(Settings::AdsAppKey(), PlayerPrefs::GetInt(Settings::AdsConsentKey(), 1) == 1);
    StartRoutine(FirstLoadCor());
    StartRoutine(NotificationCor());
}

Routine AdsController::FirstLoadCor() {
    co_await Wait(7.0);
    if (!Config::FIRST_LOAD_ADS_DONE) {
        Config::FIRST_LOAD_ADS_DONE = true;
        mediation_->LoadRewardedVideo();
    }
}

Routine AdsController::NotificationCor() {
    co_await NextFrame();
    co_await NextFrame();
    if (objNotification) objNotification->SetActive(true);
}

void AdsController::ShowRewardedVideo(std::function<void(bool)> pOnCompleted, std::function<void()> /*pOnClose*/,
                                      const std::string& pWhere) {
    // False means no video started and the callback has already been answered, so no show event is
    // logged. The event takes the wrapper's strWhere instead of pWhere, because an empty placement
    // has become "unknown" there.
    if (!mediation_->ShowRewardedVideo(std::move(pOnCompleted), pWhere)) return;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->LogEvent("rv_show",
                                             AnalyticsManager::AdParams(Config::currLevel, mediation_->strWhere));
}

bool AdsController::IsRewardedVideoAvailable(const std::string& /*where*/) const {
    return mediation_->IsRewardedVideoAvailable();
}

// The wrapper asks for this after a failed load and picks the delay. A third failure in a row
// passes 8, so the next load is asked for 8 real seconds later.
void AdsController::ReloadVideoReward(float time) { StartRoutine(ReloadVideoRewardCor(time)); }

Routine AdsController::ReloadVideoRewardCor(float time) {
    // Real time: a retry is about the network, not about the game's pace.
    co_await WaitRealtime(time);
    mediation_->LoadRewardedVideo();
}

void AdsController::OnApplicationPause(bool isPaused) { mediation_->OnApplicationPause(isPaused); }

// The wrapper calls this after the completion callback has run, so the level is read after the
// reward was handed out.
void AdsController::RewardVideoComplete(const std::string& pWhere) {
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->LogEvent("rewarded_video_show",
                                             AnalyticsManager::AdParams(Config::currLevel, pWhere));
}

} // namespace fw
