/*
 * Holds analytics events back until a dependency check succeeds, and counts what is sent. Start
 * runs the injected check or the local one, and a good answer lets OnDependencies set isInit,
 * start remote configuration and run the day and retention checks. LogEvent and the level reports
 * send nothing before that, while checkpoints and impressions call Send directly and are not held
 * back. The counts live outside the component, so scenario hooks can read or clear them without an
 * instance.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/data/Config.h"
#include "game/services/RemoteConfig.h"
#include "game/testing/ScenarioHooks.h"

#include <map>

namespace fw {
namespace {

constexpr const char* kAvailable = "Available";

// Built on first use and shared by the static methods; it outlives each component.
std::map<std::string, int>& Counts() {
    static std::map<std::string, int> counts;
    return counts;
}

// The save database is the backend; it has nothing to install, so it is available
// as soon as it is asked, on a later frame like any backend's answer.
Task<std::string> LocalDependencies() {
    TaskCompletionSource<std::string> source;
    // The task is handed out unfinished, and the lambda's copy of the source completes it when the
    // main queue runs.
    MainQueue::Post([source]() mutable { source.SetResult(kAvailable); });
    return source.GetTask();
}

// Level 12 gives "12" and "level_12"; both are sent as text.
AnalyticsParams LevelParams(int level) {
    return {{"level", std::to_string(level)}, {"level_str", "level_" + std::to_string(level)}};
}

} // namespace

void AnalyticsManager::Awake() {
    // Returning here also keeps a second copy from resetting the remote configuration in the
    // middle of a run.
    if (instance && instance != this) {
        scene()->Destroy(gameObject());
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    // One facade per run, so its waking starts the run's remote configuration.
    RemoteConfig::Get().Reset();
    auto& hooks = ScenarioHooks::Get();
    hooks.eventCount = &AnalyticsManager::EventCount;
    hooks.resetEventCounts = &AnalyticsManager::ResetEventCounts;
}

void AnalyticsManager::Start() {
    // A copy that Awake turned away must not run the check a second time.
    if (instance != this) return;
    Task<std::string> check = checkDependencies ? checkDependencies() : LocalDependencies();
    // The answer may come after the component is destroyed; the Ref then tests false and the
    // answer is dropped.
    Ref<AnalyticsManager> self(this);
    check.OnComplete([self, check] {
        if (!self) return;
        // A failed check passes its error text as the status, which ends in the error branch of
        // OnDependencies.
        self->OnDependencies(check.Failed() ? check.Error() : check.Result());
    });
}

void AnalyticsManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // A scenario run after this one, in a scene without analytics, must be told so;
    // the reset stays, so the next run can clear what this one counted.
    ScenarioHooks::Get().eventCount = nullptr;
}

void AnalyticsManager::OnDependencies(const std::string& status) {
    if (status != kAvailable) {
        Log::Error("Could not resolve all analytics dependencies: " + status);
        return;
    }
    Log::Info("Enabling data collection.");
    // Set before the calls below, so an event logged through LogEvent while they run is let
    // through.
    isInit = true;
    RemoteConfig::Get().Init();
    Config::CheckNewDay();
    Config::CheckRetent();
}

// Does not look at isInit; callers that need the gate check it themselves.
void AnalyticsManager::Send(const std::string& name, const AnalyticsParams& params) {
    Analytics::Sink().LogEvent(name, params);
    ++Counts()[name];
}

// Events that come too early are neither queued nor counted.
void AnalyticsManager::LogEvent(const std::string& name, const AnalyticsParams& params) {
    if (isInit) Send(name, params);
}

AnalyticsParams AnalyticsManager::AdParams(int level, const std::string& placement) {
    return {{"level", std::to_string(level)},
            {"placement", placement},
            {"level_str", "level_" + std::to_string(level)}};
}

void AnalyticsManager::LogLevelStart(int level) {
    if (!isInit) return;
    // Level 99 sends "checkpoint_level_99" and "level_start"; from level 100 on only "level_start"
    // goes out.
    if (level < 100) Send("checkpoint_level_" + std::to_string(level), {});
    Send("level_start", LevelParams(level));
}

void AnalyticsManager::LogLevelWin(int level, int timeSecond) {
    // Progress is recorded even while analytics is not ready, since only the event is gated. The
    // best level only rises: winning level 5 with a best of 7 leaves 7.
    Config::SetCurrLevelComplete(level);
    LogEvent("level_win", {{"level", std::to_string(level)},
                           {"time", static_cast<int64_t>(timeSecond)},
                           {"level_str", "level_" + std::to_string(level)}});
    if (level > Config::GetLevelBest()) Config::SetLevelBest(level);
}

void AnalyticsManager::LogLevelLose(int level, int timeSecond) { LogLose(level, timeSecond); }

void AnalyticsManager::LogLevelReplay(int level, int timeSecond) { LogLose(level, timeSecond); }

void AnalyticsManager::LogLose(int level, int timeSecond) {
    // Comes before the isInit check so the failure is recorded even when nothing is sent, and
    // before the count is read for the event below. Replays come through here too and count as
    // losses.
    Config::SetLevelFailCount(level);
    if (!isInit) return;
    const auto time = static_cast<int64_t>(timeSecond);
    if (level < 100)
        Send("check_level_Lose_" + std::to_string(level),
             {{"time", time}, {"failcount", static_cast<int64_t>(Config::GetLevelFailCount(level))}});
    Send("level_lose", {{"level", std::to_string(level)}, {"time", time}, {"level_str", "level_" + std::to_string(level)}});
}

void AnalyticsManager::LogCheckPoint(int idCheckPoint) {
    const std::string id = std::to_string(idCheckPoint);
    // Single digits are padded, so 7 gives "checkpoint_07" and 12 gives "checkpoint_12". A
    // negative id gets no padding.
    Send((idCheckPoint >= 0 && idCheckPoint <= 9 ? "checkpoint_0" : "checkpoint_") + id, {});
}

// The user properties go straight to the sink: they do not wait for isInit and do not appear in
// the event counts.
void AnalyticsManager::LogUserPropertyTotalSpent(int total) {
    Analytics::Sink().SetUserProperty("total_spent", std::to_string(total));
}

void AnalyticsManager::LogUserPropertyTotalEarn(int total) {
    Analytics::Sink().SetUserProperty("total_earn", std::to_string(total));
}

void AnalyticsManager::LogUserPropertyTotalSpentGem(int total) {
    Analytics::Sink().SetUserProperty("total_spent_gem", std::to_string(total));
}

void AnalyticsManager::LogUserPropertyTotalEarnGem(int total) {
    Analytics::Sink().SetUserProperty("total_earn_gem", std::to_string(total));
}

void AnalyticsManager::LogUserPropertyTotalEarnHint(int total) {
    Analytics::Sink().SetUserProperty("total_earn_hint", std::to_string(total));
}

void AnalyticsManager::LogUserPropertyTotalSpentHint(int total, int /*valueNow*/, int pLevel) {
    // The event is dropped before isInit is set, but the property below is still written.
    LogEvent("use_hint", LevelParams(pLevel));
    Analytics::Sink().SetUserProperty("total_spent_hint", std::to_string(total));
}

// Needs no instance, so the mediation wrapper can report without a facade in the scene. Revenue is
// passed on unconverted and labelled as USD.
void AnalyticsManager::LogImpression(const AdImpression& impression) {
    Send(kImpressionEvent, {{"ad_platform", kAdPlatform},
                            {"ad_source", impression.adNetwork},
                            {"ad_unit_name", impression.adUnit},
                            {"currency", "USD"},
                            {"value", impression.revenue},
                            {"placement", impression.placement},
                            {"country_code", impression.countryCode},
                            {"ad_format", impression.instanceName}});
}

int AnalyticsManager::EventCount(const std::string& name) {
    // Uses find because operator[] would add an entry for each name asked about; a name not sent
    // since the last reset gives 0.
    auto it = Counts().find(name);
    return it == Counts().end() ? 0 : it->second;
}

void AnalyticsManager::ResetEventCounts() { Counts().clear(); }

} // namespace fw
